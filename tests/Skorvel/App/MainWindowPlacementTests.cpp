/*
 * Checks the pure geometry that chooses the main window's default frame and repairs a saved one,
 * and the test for whether a saved frame exists at all.
 */
#include <gtest/gtest.h>

#include "Platform/Services/DefaultsStore.h"
#include "Skorvel/App/MainWindowPlacement.h"

using namespace skorvel;

namespace {

// The default is the visible size less 48, at most 1680 by 982: 1440 by 875 gives 1392 by 827.
// Where that would fall below 960 by 600, as with 1000 by 640, the whole visible size is used. An
// empty screen gives the largest default.
TEST(MainWindowPlacementTest, DefaultSizeTable) {
  const std::pair<PlacementSize, PlacementSize> cases[] = {
      {{2560, 1415}, {1680, 982}}, {{1440, 875}, {1392, 827}}, {{1000, 640}, {1000, 640}},
      {{900, 500}, {900, 500}},    {{0, 0}, {1680, 982}},      {{1008, 648}, {960, 600}}};
  for (const auto& [screen, expected] : cases) {
    PlacementRect v{0, 0, screen.width, screen.height};
    EXPECT_EQ(MainWindowPlacement::defaultContentSize(v), expected) << screen.width << "x" << screen.height;
  }
  // Centred within the visible area, whose own origin counts: y is 25 + 216.5 = 241.5.
  PlacementRect frame = MainWindowPlacement::defaultContentFrame({0, 25, 2560, 1415});
  EXPECT_EQ(frame, (PlacementRect{440, 25 + (1415 - 982) / 2.0, 1680, 982}));
}

// The size is settled before the position. Once grown to 1680 wide, the frame can start no further
// right than 880.
TEST(MainWindowPlacementTest, SmallSavedFrameGrowsToTheDefault) {
  PlacementRect v{0, 0, 2560, 1415};
  PlacementRect fitted = MainWindowPlacement::fittedFrame({2000, 1000, 1000, 700}, v);
  EXPECT_EQ(fitted.width, 1680);
  EXPECT_EQ(fitted.height, 982);
  EXPECT_EQ(fitted.x, 2560 - 1680);
  EXPECT_EQ(fitted.y, 1415 - 982);
}

TEST(MainWindowPlacementTest, WideSavedFrameShrinksAndMovesLeft) {
  PlacementRect v{100, 0, 1440, 875};
  // The width stops at the visible 1440, not at the default 1392, while the low height of 800
  // grows to its default of 827.
  PlacementRect fitted = MainWindowPlacement::fittedFrame({50, 10, 3000, 800}, v);
  EXPECT_EQ(fitted.width, 1440);
  EXPECT_EQ(fitted.x, 100);
  EXPECT_EQ(fitted.height, 827);
}

TEST(MainWindowPlacementTest, FrameOnAMissingScreenIsPulledBack) {
  PlacementRect v{0, 0, 1920, 1080};
  // Both sides already exceed the default, so the size is kept and only the origin moves.
  PlacementRect fitted = MainWindowPlacement::fittedFrame({4000, 2000, 1700, 1000}, v);
  EXPECT_EQ(fitted, (PlacementRect{1920 - 1700, 1080 - 1000, 1700, 1000}));
}

TEST(MainWindowPlacementTest, DegenerateScreenLeavesTheFrame) {
  PlacementRect f{5, 6, 7, 8};
  EXPECT_EQ(MainWindowPlacement::fittedFrame(f, {0, 0, 0, 900}), f);
  EXPECT_EQ(MainWindowPlacement::fittedFrame(f, {0, 0, 900, -1}), f);
}

TEST(MainWindowPlacementTest, SavedFrameNeedsPersistedNonBlankText) {
  platform::services::UserDefaults defaults(std::make_unique<platform::services::InMemoryDefaultsStore>());
  const std::string id = "com.zolva.Skorvel";
  EXPECT_FALSE(MainWindowPlacement::hasSavedFrame(defaults, id));
  defaults.registerDefaults({{MainWindowPlacement::savedFrameKey, std::string("0 0 10 10")}});
  EXPECT_FALSE(MainWindowPlacement::hasSavedFrame(defaults, id));  // registered values do not count
  defaults.set(MainWindowPlacement::savedFrameKey, "   ");
  EXPECT_FALSE(MainWindowPlacement::hasSavedFrame(defaults, id));
  defaults.set(MainWindowPlacement::savedFrameKey, platform::services::DefaultsValue(std::int64_t{3}));
  EXPECT_FALSE(MainWindowPlacement::hasSavedFrame(defaults, id));
  defaults.set(MainWindowPlacement::savedFrameKey, "10 20 1680 982");
  EXPECT_TRUE(MainWindowPlacement::hasSavedFrame(defaults, id));
  // The valid text is still stored here, so the missing identifier alone makes the answer false.
  EXPECT_FALSE(MainWindowPlacement::hasSavedFrame(defaults, std::nullopt));
}

}  // namespace
