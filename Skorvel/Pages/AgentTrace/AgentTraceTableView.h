#pragma once
// The agent trace as a table: row number, tree guides, kind icon and name, type word, duration,
// tokens and status, one row per span in tree order. A click reports the row's span; the highlight
// follows `selectedSpanID`.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Models/AgentTrace/AgentTraceTableRows.h"

namespace skorvel {

struct AgentTraceTableView {
  std::shared_ptr<const AgentTraceTableRows> rows;
  std::optional<std::string> selectedSpanID;
  std::function<void(const zolva::tracekit::TelemetrySpan&)> onSelectSpan;
  // Each new request scrolls the selected row into view (the keys moved the selection).
  platform::ui::ScrollProxy scroll;
  std::uint64_t revealRequest = 0;

  static double spanWidth(double availableWidth);
  static const char* typeWord(FlowNodeKind::Case kind);
  static const char* statusLabel(FlowNodeStatus status);
  static std::string tokenText(const AgentTraceTableRowModel& row);
  static std::string accessibilityLabel(const AgentTraceTableRowModel& row);

  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
