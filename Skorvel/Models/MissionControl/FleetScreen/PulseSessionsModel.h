#pragma once
// The filter and sort choices of the fleet screen's session list, and the rows they leave: search
// text, runtimes, error state, time window and notable-only, then one stable sort. One instance
// per fleet screen, shared by its filter bar, register and keyboard navigation; main thread only.
#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Observable.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

class PulseSessionsModel final : public platform::ui::Observable {
 public:
  enum class ErrorState { any, withErrors, clean };
  static constexpr ErrorState allErrorStates[] = {ErrorState::any, ErrorState::withErrors, ErrorState::clean};
  enum class TimeWindow { m5, h1, h24, all };
  static constexpr TimeWindow allTimeWindows[] = {TimeWindow::m5, TimeWindow::h1, TimeWindow::h24, TimeWindow::all};
  enum class SortKey { timestamp, spans, ttft, e2e, age, errors };
  enum class SortDirection { ascending, descending };

  static std::string_view rawValue(ErrorState state);
  static std::string_view rawValue(TimeWindow window);
  static std::string_view rawValue(SortKey key);
  // Seconds a window reaches back; none for `all`.
  static std::optional<double> windowLength(TimeWindow window);

  platform::ui::Tracked<std::string> searchText{std::string()};
  platform::ui::Tracked<std::set<TraceRuntimeFilter>> runtimeSelection;
  platform::ui::Tracked<ErrorState> errorState{ErrorState::any};
  platform::ui::Tracked<TimeWindow> timeWindow{TimeWindow::all};
  platform::ui::Tracked<bool> notableOnly{false};
  platform::ui::Tracked<SortKey> sortKey{SortKey::timestamp};
  platform::ui::Tracked<SortDirection> sortDirection{SortDirection::descending};

  // Any filter set; the sort never counts. Blank search text is no filter.
  bool hasActiveFilter() const;
  // Adds or removes the runtime; always notifies.
  void toggleRuntime(TraceRuntimeFilter runtime);
  // A new key sorts descending, the current key turns ascending, then back to newest first.
  void cycleSort(SortKey key);
  // Clears every filter and keeps the sort.
  void reset();

  // The sessions that pass every filter, stably sorted. Reads the model, changes nothing.
  std::vector<SessionSummary> filteredSorted(std::span<const SessionSummary> sessions,
                                             const std::set<std::string>& notableIDs, Date now) const;
  // The same rows as positions into `sessions`, for callers that only look the rows up.
  std::vector<std::size_t> filteredSortedIndices(std::span<const SessionSummary> sessions,
                                                 const std::set<std::string>& notableIDs, Date now) const;

  // The search text without leading and trailing horizontal white space (line breaks stay).
  static std::string_view trimmedQuery(std::string_view text);
  // The part of a trace id after its first "-", or its first 8 characters without one.
  static std::string shortID(std::string_view id);
  static bool matchesQuery(const SessionSummary& session, std::string_view query);
};

}  // namespace skorvel
