#pragma once
// The ledger design of the session detail: one fleet session as a single sortable register.
// Every measure, span, root-span attribute, notable mark, incident and related session is a row
// with a kind, a key, a value and a severity; the worst row glows (and rings when critical).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Component.h"
#include "Skorvel/Models/MissionControl/FleetScreen/FleetScreenFigures.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

struct LedgerSessionDetailView {
  using Severity = ObservatoryThresholdSeverity;
  enum class SortColumn { kind, key, value, severity };
  // Declaration order is the kind's sort weight.
  enum class RowKind { kpi, span, attr, notable, incident, related };
  static std::string_view rawValue(RowKind kind);

  struct LedgerRow {
    std::string id;  // "KPI-1-TTFT": kind, order and key
    std::int64_t order = 0;
    RowKind kind = RowKind::kpi;
    std::string key;
    std::string value;
    Severity severity = Severity::nominal;
    std::function<void()> tapAction;  // related rows only
  };

  SessionSummary session;
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<NotableSession>> notable;
  std::shared_ptr<const std::vector<SessionSummary>> allSessions;
  std::function<void()> onClose;
  std::function<void(const SessionSummary&)> onSelectSession;

  struct State {
    SortColumn sortColumn = SortColumn::severity;
    bool sortAscending = false;
  };

  // The rows in build order, relative times measured against `now`.
  std::vector<LedgerRow> allRows(Date now) const;
  // A stable sort by the column; equal values keep build order in both directions.
  static std::vector<LedgerRow> sortedRows(std::vector<LedgerRow> rows, SortColumn column, bool ascending);
  // The first critical row in build order, else the first warning, else none.
  static std::optional<std::string> worstRowID(const std::vector<LedgerRow>& rows);
  // A click on a column header: the same column flips the direction, another starts ascending
  // (descending for severity).
  static void clickHeader(State& state, SortColumn column);

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
