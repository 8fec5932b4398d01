/*
 * Exercises CompactText, a string value that keeps short text inline and longer text on the heap,
 * and StaticText, a view of text that outlives it. The CompactText tests build, copy, move, join,
 * compare, hash and print values and hold the results against std::string. Two of them loop over
 * samples(), so the same checks run on both sides of kInlineCapacity. The StaticText test checks
 * the opposite ownership rule: it shares the characters it was given instead of copying them.
 */
#include "Skorvel/Models/Dashboard/Session/CompactText.h"
#include "Skorvel/Models/Dashboard/Session/StaticText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace skorvel {
namespace {

// Lengths around the inline limit, so both storages and the step between them are covered.
std::vector<std::string> samples() {
  std::vector<std::string> texts{"", "a", "0123456789abcdef-memory-span"};
  // The braces need one element type for the deduced initializer_list, hence the explicit
  // std::size_t on 200, which would otherwise be an int.
  for (std::size_t n : {CompactText::kInlineCapacity - 1, CompactText::kInlineCapacity,
                        CompactText::kInlineCapacity + 1, std::size_t{200}}) {
    std::string text;
    // The letters cycle, so index 26 is 'a' again. Neighbouring characters differ, which makes a
    // shifted or dropped character visible where a run of one letter would hide it.
    for (std::size_t i = 0; i < n; ++i) text.push_back(static_cast<char>('a' + i % 26));
    texts.push_back(text);
  }
  return texts;
}

TEST(CompactTextTest, KeepsEveryTextExactly) {
  for (const auto& text : samples()) {
    SCOPED_TRACE(text.size());
    const CompactText fromString(text);
    const CompactText fromView{std::string_view(text)};
    const CompactText fromChars(text.c_str());
    for (const auto* t : {&fromString, &fromView, &fromChars}) {
      EXPECT_EQ(t->view(), text);
      EXPECT_EQ(t->size(), text.size());
      EXPECT_EQ(t->empty(), text.empty());
      EXPECT_EQ(t->str(), text);
      EXPECT_TRUE(*t == text);
      EXPECT_TRUE(*t == std::string_view(text));
      EXPECT_TRUE(*t == text.c_str());
    }
  }
}

TEST(CompactTextTest, JoinsTwoPieces) {
  EXPECT_EQ(CompactText("0123456789abcdef", "-load-span"), "0123456789abcdef-load-span");
  // The head alone fills the inline capacity exactly, so adding five characters forces the joined
  // text past the limit. The storage must be chosen from the sum of both lengths, not from either
  // piece.
  const std::string longHead(CompactText::kInlineCapacity, 'x');
  EXPECT_EQ(CompactText(longHead, "-tail").view(), longHead + "-tail");
  EXPECT_EQ(CompactText("", ""), "");
}

TEST(CompactTextTest, CopiesAndMovesLeaveIndependentValues) {
  for (const auto& text : samples()) {
    SCOPED_TRACE(text.size());
    CompactText original(text);
    CompactText copy(original);
    CompactText assigned("before");
    assigned = original;
    EXPECT_EQ(copy, original);
    EXPECT_EQ(assigned, text);
    // Every copy owns its own characters, inline or on the heap.
    EXPECT_NE(copy.data(), original.data());
    // From here on copy is moved from and is not read again; only the receiving object has a
    // promised value.
    CompactText moved(std::move(copy));
    EXPECT_EQ(moved, text);
    // The target already holds 300 characters, so the assignment has to replace a longer value,
    // not just fill an empty one.
    CompactText moveAssigned(std::string(300, 'z'));
    moveAssigned = std::move(moved);
    EXPECT_EQ(moveAssigned, text);
    assigned = *&assigned;  // self-assignment keeps the text
    EXPECT_EQ(assigned, text);
    EXPECT_EQ(original, text);
  }
}

TEST(CompactTextTest, OrdersHashesAndPrintsLikeItsText) {
  EXPECT_LT(CompactText("abc"), CompactText("abd"));
  // Order is by characters, not by length: sixty 'a's still sort before a single "b".
  EXPECT_LT(CompactText(std::string(60, 'a')), CompactText("b"));
  EXPECT_NE(CompactText("abc"), CompactText("abcd"));
  const std::unordered_set<CompactText> set{CompactText("x"), CompactText(std::string(60, 'y'))};
  // The key looked up is a new object with its own characters, so it is found only if hash and
  // equality depend on the text and not on its address.
  EXPECT_TRUE(set.contains(CompactText(std::string(60, 'y'))));
  EXPECT_EQ(CompactText("id") + "-suffix", "id-suffix");
  EXPECT_EQ("prefix-" + CompactText("id"), "prefix-id");
  std::ostringstream out;
  out << CompactText("printed");
  EXPECT_EQ(out.str(), "printed");
}

TEST(StaticTextTest, ViewsItsLastingText) {
  static constexpr std::string_view kLabel = "task_vm_info phys_footprint";
  const StaticText fromLiteral("task_vm_info phys_footprint");
  const StaticText fromConstant = StaticText::of(kLabel);
  EXPECT_EQ(fromLiteral, fromConstant);
  EXPECT_EQ(fromConstant.view().data(), kLabel.data());  // shared, not copied
  EXPECT_EQ(fromLiteral, "task_vm_info phys_footprint");
  EXPECT_EQ(fromLiteral, std::string("task_vm_info phys_footprint"));
  EXPECT_EQ(fromLiteral.str(), std::string(kLabel));
  EXPECT_EQ(fromLiteral.size(), kLabel.size());
  EXPECT_NE(fromLiteral, StaticText("mach_absolute_time"));
  // A default-constructed StaticText must act as empty text, equal to "", without having been
  // given anything to view.
  EXPECT_TRUE(StaticText().empty());
  EXPECT_EQ(StaticText(), "");
  std::ostringstream out;
  out << StaticText("Memory Pressure");
  EXPECT_EQ(out.str(), "Memory Pressure");
}

}  // namespace
}  // namespace skorvel
