/*
 * Checks the small value types of the fleet model: enums and their raw strings, equality and
 * hashing of roster entries, the empty trend series, and the text for millisecond figures. Raw
 * strings must match exactly, including case, and an unknown one gives nullopt. Figures that
 * cannot be shown as a whole number become a dash.
 */
#include "Skorvel/Models/MissionControl/Fleet/MissionControlFleetFeed.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

namespace skorvel {
namespace {

TEST(FleetModelEnumsTest, RawValuesAreExact) {
  EXPECT_EQ(errorCategoryFromRaw("oomCrash"), ErrorCategory::oomCrash);
  EXPECT_EQ(errorCategoryFromRaw("OOMCrash"), std::nullopt);
  EXPECT_EQ(errorCategoryFromRaw("oom"), std::nullopt);
  EXPECT_EQ(deviceClassFromRaw("iphone"), std::nullopt);
  EXPECT_EQ(deviceClassFromRaw("iPhone"), DeviceClass::iPhone);
  EXPECT_EQ(rawValue(DeviceClass::macBook), "macBook");
  ASSERT_EQ(std::size(kAllMissionControlLayouts), 2u);
  EXPECT_EQ(kAllMissionControlLayouts[0], MissionControlLayout::zones);
  EXPECT_EQ(kAllMissionControlLayouts[1], MissionControlLayout::bento);
  EXPECT_EQ(missionControlLayoutFromRaw("bento"), MissionControlLayout::bento);
  EXPECT_EQ(missionControlLayoutFromRaw("Zones"), std::nullopt);
  ASSERT_EQ(std::size(kAllErrorCategories), 5u);
  EXPECT_EQ(rawValue(kAllErrorCategories[0]), "inferenceTimeout");
  EXPECT_EQ(rawValue(kAllErrorCategories[4]), "safetyBlock");
}

TEST(FleetModelRosterTest, AbsentAndEmptyDiffer) {
  const MissionControlDeviceRosterEntry absent{"a", "b", std::nullopt};
  const MissionControlDeviceRosterEntry empty{"a", "b", std::string()};
  EXPECT_NE(absent, empty);
  EXPECT_EQ(MissionControlDeviceRosterEntry{}, MissionControlDeviceRosterEntry{});
  // Three inserts leave two entries: the repeated one is dropped, while a missing last field and
  // an empty one stay distinct.
  std::unordered_set<MissionControlDeviceRosterEntry> set{absent, empty, absent};
  EXPECT_EQ(set.size(), 2u);
  // Equal entries must have equal hashes, or an unordered_set could hold the same entry twice.
  EXPECT_EQ(std::hash<MissionControlDeviceRosterEntry>{}(absent),
            std::hash<MissionControlDeviceRosterEntry>{}(MissionControlDeviceRosterEntry{"a", "b", std::nullopt}));
}

TEST(FleetModelTrendSeriesTest, EmptyEqualsThreeEmptyLists) {
  EXPECT_EQ(MissionControlTrendSeries::empty, (MissionControlTrendSeries{{}, {}, {}}));
  EXPECT_NE(MissionControlTrendSeries::empty, (MissionControlTrendSeries{{1}, {2}, {3}}));
}

TEST(FleetNumberTextTest, WholeMillisecondsIsChecked) {
  EXPECT_EQ(MissionControlNumberText::wholeMilliseconds(18.2), "18");
  // Halves round away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3.
  EXPECT_EQ(MissionControlNumberText::wholeMilliseconds(2.5), "3");
  EXPECT_EQ(MissionControlNumberText::wholeMilliseconds(-2.5), "-3");
  EXPECT_EQ(MissionControlNumberText::wholeMilliseconds(std::nan("")), "—");
  EXPECT_EQ(MissionControlNumberText::wholeMilliseconds(INFINITY), "—");
  // A 64-bit integer ends near 9.22e18 in either direction. Converting a double beyond that is
  // undefined behaviour in C++, so the range has to be tested before the conversion.
  EXPECT_EQ(MissionControlNumberText::wholeMilliseconds(1e19), "—");
  EXPECT_EQ(MissionControlNumberText::wholeMilliseconds(-9.3e18), "—");
  // The input is in seconds: 0.0345 is 34.5 ms, which rounds up to 35.
  EXPECT_EQ(MissionControlNumberText::formatTTFT(0.0345), "35ms");
  EXPECT_EQ(MissionControlNumberText::formatTTFT(std::nullopt), "—");
  EXPECT_EQ(MissionControlNumberText::formatTTFT(1e300), "—");
}

}  // namespace
}  // namespace skorvel
