#pragma once

// The rows of the agent trace table: every span of the tree (built from Trace::orderedSpans, so
// equal start times come in end-time order), in pre-order, never collapsed. Rows point into the
// trace, which the row list keeps alive; the tree guides of all rows share one flag array.

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "Skorvel/FlowGraph/FlowNodeKind.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

// A row's node id (16 lower-case hex digits of the span id) kept inline: a table of 100,000 rows
// makes no strings for them.
struct AgentTraceTableRowID {
  char digits[16] = {};
  std::string_view view() const { return {digits, sizeof digits}; }
  std::string text() const { return std::string(view()); }
  friend bool operator==(const AgentTraceTableRowID& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const AgentTraceTableRowID& a, const AgentTraceTableRowID& b) { return a.view() == b.view(); }
  friend std::ostream& operator<<(std::ostream& out, const AgentTraceTableRowID& id) { return out << id.view(); }
};

struct AgentTraceTableRowModel {
  // Guide columns kept per row; deeper rows keep the innermost ones.
  static constexpr std::size_t maxContinuationColumns = 128;

  AgentTraceTableRowID id;
  std::int64_t rowNumber = 0;
  const zolva::tracekit::TelemetrySpan* span = nullptr;
  std::int64_t depth = 0;
  std::uint32_t continuationBegin = 0;  // into AgentTraceTableRows::continuations
  std::uint32_t continuationCount = 0;
  bool hasChildren = false;
  bool isLastSibling = false;
  FlowNodeKind::Case kind = FlowNodeKind::Case::generic;  // all the table shows of the kind
  FlowNodeStatus status = FlowNodeStatus::completed;  // error, completed or running
  double duration = 0;                                // end - start, not clamped
  std::int64_t inputTokens = 0;
  std::int64_t outputTokens = 0;
  bool tokensReported = false;  // the span carries an input or output count (0 included)

  const std::string& spanName() const { return span->name; }
  // The token column's figure; saturates instead of overflowing.
  std::int64_t totalTokens() const;
};

struct AgentTraceTableRows {
  std::optional<zolva::tracekit::Trace> trace;  // keeps the rows' spans alive
  std::vector<AgentTraceTableRowModel> rows;
  std::vector<char> continuations;

  bool empty() const { return rows.empty(); }
  std::size_t size() const { return rows.size(); }
  const AgentTraceTableRowModel& operator[](std::size_t i) const { return rows[i]; }
  // One flag per level below the root on the row's path: that level's node has later siblings.
  std::span<const char> ancestorContinuations(const AgentTraceTableRowModel& row) const {
    return std::span<const char>(continuations).subspan(row.continuationBegin, row.continuationCount);
  }

  static AgentTraceTableRows make(const zolva::tracekit::Trace& trace);
};

}  // namespace skorvel
