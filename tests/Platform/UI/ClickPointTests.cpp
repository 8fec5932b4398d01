// Where a click on a named element lands: the first one in reading order that a click reaches,
// covered ones skipped, texts trimmed, labels counting.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/UI.h"

namespace platform::ui {
namespace {

TEST(ClickPoint, TheFirstReachableNamedElement) {
  test::ensureApplication();
  int first = 0, second = 0;
  View covered = ZStack({Button("Go", [&] { ++first; }).frame(100, 40),
                         Color_(Color::black()).frame(120, 60)});  // drawn over the first "Go"
  View root = VStack(20, {covered, Button("Go", [&] { ++second; }).frame(100, 40),
                          Text("  Padded  "), Image("star").accessibilityLabel("Favourite"),
                          Text("Behind").overlay(Color_(Color::clear()).allowsHitTesting(false))})
                  .frame(400, 400, Alignment::top());
  test::Harness h(root, {400, 400});

  auto go = clickPointOf(h.host(), "Go");
  ASSERT_TRUE(go);
  EXPECT_NEAR(go->y, h.findAllText("Go").at(1).frame().center().y, 0.5);
  h.click(*go);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  EXPECT_TRUE(clickPointOf(h.host(), "Padded"));
  EXPECT_TRUE(clickPointOf(h.host(), " Padded "));
  EXPECT_TRUE(clickPointOf(h.host(), "Favourite"));
  EXPECT_TRUE(clickPointOf(h.host(), "Behind"));  // what lets clicks through covers nothing
  EXPECT_FALSE(clickPointOf(h.host(), "Stop"));
  EXPECT_FALSE(clickPointOf(h.host(), "go"));
}

}  // namespace
}  // namespace platform::ui
