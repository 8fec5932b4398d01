#pragma once
// The event stream's table pieces: the category chips, the column header and one event row,
// on one shared column grid.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/TraceWorkspace/TraceWorkspaceEventItems.h"

namespace skorvel {

// What the table's texts want: each column's widest (the TYPE badge with its padding); 0 unknown.
struct TraceWorkspaceEventTextWidths {
  double type = 0, event = 0, source = 0, attribute = 0;
  static constexpr double maximumEvent = 320, maximumSource = 240, maximumAttribute = 320;
  static TraceWorkspaceEventTextWidths of(std::span<const TraceWorkspaceEventItem> items);
  friend bool operator==(const TraceWorkspaceEventTextWidths&, const TraceWorkspaceEventTextWidths&) = default;
};

// Widths of the fixed columns; EVENT takes the rest. SOURCE and ATTRIBUTE widen to their widest
// texts where EVENT keeps its own (or 200 points); in a narrower panel TYPE narrows to its badges,
// then SOURCE and ATTRIBUTE to their texts, then ATTRIBUTE drops (0), then SOURCE gives way down
// to 80, so that identifiers are cut (in the middle) only where the panel cannot hold them. Where
// EVENT would still get less than its minimum, TYPE steps aside (0), then SOURCE.
struct TraceWorkspaceEventColumns {
  double time = 64, type = 128, source = 160, attribute = 190, symbol = 24;
  static constexpr double minimumEvent = 64;
  static TraceWorkspaceEventColumns fitting(double panelWidth, const TraceWorkspaceEventTextWidths& wanted = {});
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
