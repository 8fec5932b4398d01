#include <gtest/gtest.h>

#include "Skorvel/Services/Inspector/TraceEventList.h"
#include "Skorvel/Services/Inspector/TreeReplayController.h"

namespace skorvel {
namespace {

TEST(EventCategory, RawValuesAndOrder) {
  EXPECT_EQ(EventCategories::fromRawValue("lifecycle"), EventCategory::lifecycle);
  EXPECT_EQ(EventCategories::fromRawValue("Lifecycle"), std::nullopt);
  EXPECT_EQ(EventCategories::allCases.size(), 6u);
  EXPECT_EQ(EventCategories::allCases.back(), EventCategory::uncategorized);
}

TEST(ClassifiedEvent, IdentityAndUniqueRows) {
  ClassifiedEvent e;
  e.spanID = "00f067aa0ba902b7";
  e.name = "zolva.first_token";
  e.timestamp = 1.5;
  EXPECT_EQ(e.id(), "00f067aa0ba902b7-1.5-zolva.first_token");
  const auto rows = uniqueRowIDs({e, e});
  EXPECT_EQ(rows[0], e.id());
  EXPECT_NE(rows[1], rows[0]);
}

TEST(TraceEventListViewModel, HoldsItsState) {
  TraceEventListViewModel vm;
  vm.selectedCategory = EventCategory::hardware;
  vm.currentTraceId = std::string("t");
  EXPECT_EQ(vm.selectedCategory.peek(), EventCategory::hardware);
  EXPECT_TRUE(vm.allEvents.peek().empty());
  EXPECT_EQ(vm.telemetryFocusFilters.peek(), TraceTelemetryFocus::Filters{});
}

TEST(TreeReplayController, Speeds) {
  using S = TreeReplayController::ReplaySpeeds;
  EXPECT_EQ(S::fromRawValue(2.0), TreeReplayController::ReplaySpeed::double_);
  EXPECT_EQ(S::fromRawValue(3.0), std::nullopt);
  EXPECT_EQ(S::allCases.size(), 5u);
  EXPECT_EQ(S::rawValue(S::allCases.front()), 0.5);
  EXPECT_EQ(S::rawValue(S::allCases.back()), 10.0);
  TreeReplayController c;
  EXPECT_FALSE(c.isActive.peek());
  EXPECT_EQ(c.speed.peek(), TreeReplayController::ReplaySpeed::normal);
}

}  // namespace
}  // namespace skorvel
