// Selectable text: drag, double and triple click select; Command-C copies to the pasteboard.
#include <gtest/gtest.h>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

// 22 characters: trace_id takes 0 to 7, a space is at 8, 4bf92f35 takes 9 to 16, a space is at 17
// and span takes 18 to 21. The tests below use these indices.
const std::string kLine = "trace_id 4bf92f35 span";

View area(int* clicks = nullptr) {
  // The button's counter may be null, in which case a press counts nothing. A counter that is
  // passed in must outlive the view.
  return VStack(HAlign::leading, 8, {Text(kLine).font(Font::monospaced(12)),
                                     Button("Act", [clicks] { if (clicks) ++*clicks; })})
      .textSelection(true)
      .padding(10);
}

// The x of character `i` of the monospaced line (all characters have one advance).
double xOf(Harness& h, size_t i) {
  Rect f = h.findText(kLine).frame();
  // Gives the character's left edge, and for i = 22 the right end of the text. It holds only while
  // the frame is exactly as wide as the line.
  return f.x + f.width * double(i) / double(kLine.size());
}

std::string copied(Harness& h) {
  // The marker is written first, so a copy that takes nothing leaves it in place and can be told
  // from a copy of any text.
  h.host().setPasteboard("<nothing>");
  h.key(KeyEquivalent('c'), EventModifiers::command);
  return h.host().pasteboard();
}

TEST(TextSelection, DragSelectsAndCommandCCopies) {
  Harness h(area(), {400, 120});
  double y = h.findText(kLine).frame().midY();
  // One point past the left edges of characters 9 and 17, so the nearest boundaries are 9 and 17
  // and the selection is the eight characters between them.
  h.drag({xOf(h, 9) + 1, y}, {xOf(h, 17) + 1, y});
  EXPECT_EQ(copied(h), "4bf92f35");
}

struct ClickCase {
  const char* name;
  size_t at;
  int clicks;
  std::string expected;
};

TEST(TextSelection, ClicksTable) {
  const ClickCase cases[] = {
      {"double click takes the word", 11, 2, "4bf92f35"},
      {"underscores belong to words", 2, 2, "trace_id"},
      {"double click on a space takes the space", 8, 2, " "},
      {"triple click takes the whole text", 3, 3, kLine},
      {"single click selects nothing", 3, 1, "<nothing>"},
  };
  for (const auto& c : cases) {
    // A new harness for each case, so neither a selection nor a click count carries over from the
    // case before.
    Harness h(area(), {400, 120});
    Rect f = h.findText(kLine).frame();
    h.click({xOf(h, c.at) + f.width / double(kLine.size()) / 4, f.midY()}, c.clicks);  // nearest boundary: before `at`
    EXPECT_EQ(copied(h), c.expected) << c.name;
  }
}

TEST(TextSelection, CommandASelectsAllAndEscapeClears) {
  Harness h(area(), {400, 120});
  Rect f = h.findText(kLine).frame();
  // A single click selects nothing, but it gives the area the focus it needs to receive the keys
  // that follow.
  h.click({f.x + 2, f.midY()});
  EXPECT_TRUE(h.key(KeyEquivalent('a'), EventModifiers::control));
  EXPECT_EQ(copied(h), kLine);
  EXPECT_TRUE(h.key(KeyEquivalent::escape));
  EXPECT_EQ(copied(h), "<nothing>");
}

TEST(TextSelection, ButtonsInsideStillWorkAndPlainTextIsNotSelectable) {
  int clicks = 0;
  Harness h(VStack({area(&clicks), Text("plain words here")}), {400, 200});
  ASSERT_TRUE(h.press("Act"));
  EXPECT_EQ(clicks, 1);
  Rect p = h.findText("plain words here").frame();
  // The same double click takes a word inside the area; this text stands beside it, outside the
  // reach of textSelection(true), so the marker stays.
  h.click({p.x + 4, p.midY()}, 2);
  EXPECT_EQ(copied(h), "<nothing>");
}

TEST(TextSelection, ClickingElsewhereEndsTheSelection) {
  Harness h(VStack({area(), TextField("Other", Binding<std::string>::constant("x"))}), {400, 200});
  Rect f = h.findText(kLine).frame();
  // Selects 4bf92f35 first, so that there is a selection for the click in the field to end.
  h.click({xOf(h, 11), f.midY()}, 2);
  h.click(h.find(test::role::textField).frame().center());
  h.host().setPasteboard("<nothing>");
  h.key(KeyEquivalent('c'), EventModifiers::command);
  EXPECT_EQ(h.host().pasteboard(), "<nothing>");
}

TEST(TextSelection, AnUnfocusedAreaLeavesKeysToTheContent) {
  int keys = 0;
  Harness h(HStack({area(), Text("pane").onKeyPress([&](const KeyPress&) {
                                         ++keys;
                                         return KeyResult::handled;
                                       })}),
            {500, 120});
  // Nothing has been clicked, so the area has no focus and the key reaches the pane's handler,
  // whose handled result makes key return true.
  EXPECT_TRUE(h.key(KeyEquivalent('j')));
  EXPECT_EQ(keys, 1);
}

}  // namespace
