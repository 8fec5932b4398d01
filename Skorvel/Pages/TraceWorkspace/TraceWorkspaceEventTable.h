#pragma once
// The event stream's table pieces: the category chips, the column header and one event row,
// on one shared column grid.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/TraceWorkspace/TraceWorkspaceEventItems.h"

namespace skorvel {

// Widths of the fixed columns; EVENT takes the rest. In a narrow panel SOURCE and ATTRIBUTE give
// up width (down to 80 each) before EVENT drops below 200, so event names stay readable.
struct TraceWorkspaceEventColumns {
  double time = 64, type = 128, source = 160, attribute = 190, symbol = 24;
  static TraceWorkspaceEventColumns fitting(double panelWidth);
  friend bool operator==(const TraceWorkspaceEventColumns&, const TraceWorkspaceEventColumns&) = default;
};

struct TraceWorkspaceEventFilterBar {
  std::vector<TraceWorkspaceEventCategoryCount> categories;
  platform::ui::Binding<std::optional<EventCategory>> selectedCategory;
  std::int64_t totalCount = 0;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct TraceWorkspaceEventTableHeader {
  TraceWorkspaceEventColumns columns;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct TraceWorkspaceEventRow {
  TraceWorkspaceEventItem event;
  // What holds the event's texts (its list) while the row lives.
  std::shared_ptr<const void> texts;
  bool isSelected = false;
  std::function<void()> action;
  TraceWorkspaceEventColumns columns;
  static constexpr double height = 44;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
