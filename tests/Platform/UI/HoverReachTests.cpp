// Hover reaches every view under the pointer, not only the innermost: a row's tint and the card
// around it both hear the pointer. Moving from one row to the next delivers the exit first.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

namespace platform::ui {
namespace {

using test::Harness;

TEST(HoverReach, NestedViewsBothHearThePointerAndExitsComeFirst) {
  test::ensureApplication();
  std::vector<std::string> events;
  std::optional<Point> cardPointer;
  auto row = [&](const char* name) {
    return Text(name).frame(200, 40).onHover([&events, name](bool inside) { events.push_back(std::string(inside ? "enter " : "exit ") + name); });
  };
  auto card = VStack(HAlign::leading, 0, {row("a"), row("b")}).padding(10).onContinuousHover([&](std::optional<Point> p) {
    cardPointer = p;
  });
  Harness h(VStack({card, Spacer()}).frame(400, 300), {400, 300});

  h.hover(h.findText("a").frame().center());
  EXPECT_EQ(events, (std::vector<std::string>{"enter a"}));
  ASSERT_TRUE(cardPointer.has_value());  // the card's spotlight follows the same pointer

  events.clear();
  h.hover(h.findText("b").frame().center());
  EXPECT_EQ(events, (std::vector<std::string>{"exit a", "enter b"}));
  EXPECT_TRUE(cardPointer.has_value());

  events.clear();
  h.hover({390, 290});
  EXPECT_EQ(events, (std::vector<std::string>{"exit b"}));
  EXPECT_FALSE(cardPointer.has_value());
}

}  // namespace
}  // namespace platform::ui
