// The span stream categories: their order and exact, upper-case text values.
#include <gtest/gtest.h>

#include <unordered_set>

#include "Skorvel/Models/SpanInspector/SpanStreamCategory.h"

namespace skorvel {
namespace {

// Checks the categories in both directions, from value to text and back.
TEST(SpanStreamCategory, CasesReadBackFromTheirExactUpperCaseText) {
  using C = SpanStreamCategory;
  // Row order matters, as each row is compared with the list at the same index. The embedding case
  // reads and writes "EMBED".
  const std::pair<const char*, C> expected[] = {
      {"INFERENCE", C::inference}, {"TOOL", C::tool}, {"AGENT", C::agent}, {"EMBED", C::embedding}, {"SAFETY", C::safety}};
  ASSERT_EQ(allSpanStreamCategories.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(allSpanStreamCategories[i], expected[i].second);
    EXPECT_EQ(rawValue(expected[i].second), expected[i].first);
    EXPECT_EQ(spanStreamCategoryFromRawValue(expected[i].first), expected[i].second);
  }
  // Parsing neither trims nor folds case, and the longer "EMBEDDING" is refused too.
  for (const char* text : {"inference", "Tool", "EMBEDDING", "embed", " AGENT", "SAFETY ", ""})
    EXPECT_FALSE(spanStreamCategoryFromRawValue(text)) << text;
  // A set drops duplicates, so equal sizes prove that no category is listed twice.
  const std::unordered_set<C> distinct(allSpanStreamCategories.begin(), allSpanStreamCategories.end());
  EXPECT_EQ(distinct.size(), allSpanStreamCategories.size());
}

}  // namespace
}  // namespace skorvel
