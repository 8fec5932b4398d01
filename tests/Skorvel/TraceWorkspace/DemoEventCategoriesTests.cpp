#include <gtest/gtest.h>

#include "Skorvel/Ingestion/Demo/ZolvaViewerDemoData.h"
#include "Skorvel/Models/TraceWorkspace/TraceWorkspaceEventItems.h"

namespace {

using namespace skorvel;

// The demo's stream markers (message start, content delta, message stop) are lifecycle rows.
TEST(DemoEventCategories, EveryDemoEventIsALifecycleRow) {
  const auto data = ZolvaViewerDemoData::make(800'000'000.0);
  ASSERT_EQ(data.traces.size(), 4u);
  std::size_t rows = 0;
  for (const auto& trace : data.traces) {
    for (const auto& item : TraceWorkspaceEventItem::makeItems(trace)) {
      EXPECT_EQ(item.category, EventCategory::lifecycle) << trace.id() << " " << item.name;
      ++rows;
    }
  }
  EXPECT_EQ(rows, 45u);
}

}  // namespace
