// The records' optional texts: short ones in place, longer ones shared by copies; both forms read
// and compare like an optional string, and a decoded list reuses the previous record's values.
#include "Skorvel/Models/Intelligence/SharedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Skorvel/Models/Intelligence/IntelligenceWireFormat.h"

namespace skorvel {
namespace {

TEST(SharedTextTest, EveryLengthReadsBackAndComparesLikeAnOptionalString) {
  const std::vector<std::optional<std::string>> texts = {
      std::nullopt, "", "a", "iOS", std::string(14, 'x'), std::string(15, 'x'), "billing.lookup -> summarize",
      std::string(14, 'y'), std::string("nul\0inside", 10)};
  for (const auto& a : texts) {
    const SharedText text(a);
    EXPECT_EQ(text.has_value(), a.has_value());
    EXPECT_EQ(text.optional(), a);
    EXPECT_EQ(text.value_or("-"), a.value_or("-"));
    EXPECT_EQ(text == std::nullopt, !a);
    for (const auto& b : texts) EXPECT_EQ(text == SharedText(b), a == b) << text << " / " << SharedText(b);
  }
  EXPECT_THROW(SharedText().value(), std::bad_optional_access);
}

TEST(SharedTextTest, CopiesAndMovesKeepTheTextAndLeaveTheSourceUsable) {
  for (const std::string& value : {std::string("proj_1"), std::string(40, 'z')}) {
    SharedText original(value);
    SharedText copy = original;
    SharedText assigned;
    assigned = copy;
    assigned = *&assigned;  // to itself
    EXPECT_EQ(copy, value);
    EXPECT_EQ(assigned, value);
    SharedText moved = std::move(copy);
    EXPECT_EQ(moved, value);
    EXPECT_FALSE(copy.has_value());  // NOLINT(bugprone-use-after-move): moved-from is absent
    copy = "again";
    EXPECT_EQ(copy, "again");
    original = std::nullopt;
    EXPECT_EQ(assigned, value);  // its own reference
    moved = std::move(assigned);
    EXPECT_EQ(moved, value);
  }
}

TEST(SharedTextTest, DecodedMembersKeepEachRecordsOwnValues) {
  auto record = [](const char* project, const char* tool) {
    return std::string(R"({"cluster_id":"c1","workspace_id":"W","joined_at":"2025-01-31T09:30:00Z","project_id":")") +
           project + R"(","tool_path":")" + tool + R"("})";
  };
  const std::string longTool = "billing.lookup -> summarize";
  auto members = intelligencewire::decodeMembersBody(
      R"({"members":[)" + record("p1", longTool.c_str()) + "," + record("p1", longTool.c_str()) + "," +
      record("p2", "a -> b") + "," + record("", longTool.c_str()) + "]}");
  ASSERT_TRUE(members);
  ASSERT_EQ(members->size(), 4u);
  const std::vector<std::pair<SharedText, SharedText>> expected = {
      {"p1", longTool}, {"p1", longTool}, {"p2", "a -> b"}, {std::nullopt, longTool}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ((*members)[i].projectID, expected[i].first) << i;
    EXPECT_EQ((*members)[i].toolPath, expected[i].second) << i;
  }
}

}  // namespace
}  // namespace skorvel
