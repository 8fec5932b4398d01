#include <gtest/gtest.h>

#include "Skorvel/App/SettingsEnums.h"
#include "Skorvel/AppState/TraceListEnums.h"

namespace {

using namespace skorvel;

TEST(WorkspaceEnums, RawValuesRoundTripAndUnknownsGiveNothing) {
  for (auto o : allTraceSortOrders) EXPECT_EQ(traceSortOrderFromRawValue(rawValue(o)), o);
  EXPECT_FALSE(traceSortOrderFromRawValue("newestFirst").has_value());
  EXPECT_EQ(traceSortOrderFromRawValue("Longest First"), TraceSortOrder::durationDesc);

  for (auto m : allTraceViewModes) EXPECT_EQ(traceViewModeFromRawValue(rawValue(m)), m);
  EXPECT_EQ(rawValue(TraceViewMode::traceTree), "Tree");
  EXPECT_FALSE(traceViewModeFromRawValue("events").has_value());

  EXPECT_EQ(traceTreePresentationModeFromRawValue("outline"), TraceTreePresentationMode::outline);
  EXPECT_FALSE(traceTreePresentationModeFromRawValue("Outline").has_value());

  for (auto s : allTraceWorkspaceSurfaces) EXPECT_EQ(traceWorkspaceSurfaceFromRawValue(rawValue(s)), s);
  EXPECT_FALSE(traceWorkspaceSurfaceFromRawValue("Timeline").has_value());
}

TEST(WorkspaceEnums, SurfaceTitlesAndSymbolsInSwitcherOrder) {
  const std::vector<std::pair<std::string_view, std::string_view>> expected{
      {"Tree", "point.3.connected.trianglepath.dotted"},
      {"Timeline", "clock.arrow.2.circlepath"},
      {"Events", "list.dash"},
      {"Agent Trace", "point.3.filled.connected.trianglepath.dotted"},
      {"Diagnostics", "stethoscope"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(title(allTraceWorkspaceSurfaces[i]), expected[i].first);
    EXPECT_EQ(systemImage(allTraceWorkspaceSurfaces[i]), expected[i].second);
  }
}

}  // namespace
