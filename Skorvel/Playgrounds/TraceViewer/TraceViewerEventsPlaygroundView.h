#pragma once
// The trace viewer playground's screen: top bar and icon rail around the trace list, an event
// stream panel (header with metric tiles, category pills, one row per sample event) and the span
// detail panel. Clicking an event selects it and its source span, and the detail panel shows the
// span's events tab. Everything runs over one state with the sample backing.
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

namespace skorvel {

// The fixed widths of the stream table's columns; the event name takes the rest.
struct TraceViewerEventsGrid {
  double time = 64;
  double type = 128;
  double source = 160;
  double attribute = 190;
  double action = 24;
  // A narrow table keeps the event name readable: source and attribute give way (down to
  // their minimums) before the name goes below `minimumEvent`.
  static constexpr double minimumEvent = 140, minimumSource = 100, minimumAttribute = 120;
  // The space between a row's columns and the row's inset at each side.
  static constexpr double spacing = 12, padding = 18;
  // The widths for a table `width` points wide.
  TraceViewerEventsGrid fitted(double width) const;
  friend bool operator==(const TraceViewerEventsGrid&, const TraceViewerEventsGrid&) = default;
};

struct TraceViewerEventsStreamPanel {
  TraceViewerPlaygroundState* state = nullptr;
  platform::ui::Binding<std::optional<std::string>> selectedEventId;
  TraceViewerEventsGrid columns;
  platform::ui::View body(platform::ui::Context& ctx) const;
  // The table laid out for a panel `width` points wide.
  platform::ui::View table(double width) const;
};

struct TraceViewerEventsPlaygroundView {
  // Left empty, the view makes its own state over the sample data (as the playground does);
  // tests hand one in to read it.
  std::shared_ptr<TraceViewerPlaygroundState> sharedState;

  struct State {
    std::shared_ptr<TraceViewerPlaygroundState> state;
    std::optional<std::string> selectedEventId;
  };
  State makeState() const;
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
  bool operator==(const TraceViewerEventsPlaygroundView&) const = default;
};

// The event first selected: "evt-token-stall", else the first event, else none.
std::optional<std::string> initialTraceViewerEventId();

}  // namespace skorvel
