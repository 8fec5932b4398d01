#pragma once
// The event stream's table pieces: the category chips, the column header and one event row,
// on one shared column grid.
#include <functional>
#include <optional>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/TraceWorkspace/Model/TraceWorkspaceEventItems.h"

namespace skorvel {

struct TraceWorkspaceEventFilterBar {
  std::vector<TraceWorkspaceEventCategoryCount> categories;
  platform::ui::Binding<std::optional<EventCategory>> selectedCategory;
  std::int64_t totalCount = 0;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct TraceWorkspaceEventTableHeader {
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct TraceWorkspaceEventRow {
  TraceWorkspaceEventItem event;
  bool isSelected = false;
  std::function<void()> action;
  static constexpr double height = 44;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
