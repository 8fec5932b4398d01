/*
 * Turns the tracked filter and sort choices into the rows to show. The row functions read the
 * choices, drop the sessions that fail a filter, then sort the positions of those left, so the
 * sessions themselves are not moved. Time and the notable ids come in as arguments, which keeps
 * the result a matter of the arguments and the choices alone. Changes to the choices made here go
 * through toggleRuntime, cycleSort and reset.
 */
#include "Skorvel/Models/MissionControl/FleetScreen/PulseSessionsModel.h"

#include <algorithm>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Models/MissionControl/Fleet/FleetRuntime.h"

namespace skorvel {

namespace pf = platform::foundation;

std::string_view PulseSessionsModel::rawValue(ErrorState state) {
  switch (state) {
    case ErrorState::any: return "any";
    case ErrorState::withErrors: return "withErrors";
    case ErrorState::clean: return "clean";
  }
  return "any";
}

std::string_view PulseSessionsModel::rawValue(TimeWindow window) {
  switch (window) {
    case TimeWindow::m5: return "m5";
    case TimeWindow::h1: return "h1";
    case TimeWindow::h24: return "h24";
    case TimeWindow::all: return "all";
  }
  return "all";
}

std::string_view PulseSessionsModel::rawValue(SortKey key) {
  switch (key) {
    case SortKey::timestamp: return "timestamp";
    case SortKey::spans: return "spans";
    case SortKey::ttft: return "ttft";
    case SortKey::e2e: return "e2e";
    case SortKey::age: return "age";
    case SortKey::errors: return "errors";
  }
  return "timestamp";
}

std::optional<double> PulseSessionsModel::windowLength(TimeWindow window) {
  switch (window) {
    case TimeWindow::m5: return 300.0;
    case TimeWindow::h1: return 3600.0;
    case TimeWindow::h24: return 86400.0;
    case TimeWindow::all: return std::nullopt;
  }
  // Only a value outside the enumeration gets here; it is treated like `all`, without a limit.
  return std::nullopt;
}

namespace {

bool isLineBreak(char32_t cp) {
  return cp == U'\n' || cp == U'\r' || cp == U'\v' || cp == U'\f' || cp == 0x85 || cp == 0x2028 || cp == 0x2029;
}

bool isHorizontalSpace(char32_t cp) { return pf::isWhitespaceOrNewline(cp) && !isLineBreak(cp); }

}  // namespace

// The result is a view into `text`, which must outlive it. With "  a b  " the first loop stops at
// 2 and the second leaves `end` at 5, giving "a b"; a text of blanks alone leaves both at its size
// and gives an empty view.
std::string_view PulseSessionsModel::trimmedQuery(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t pos = start;
    auto cp = pf::decodeUtf8(text, pos);
    if (!cp || !isHorizontalSpace(*cp)) break;
    start = pos;
  }
  // From the front, remember where the last non-space character ends.
  std::size_t end = start;
  for (std::size_t pos = start; pos < text.size();) {
    std::size_t at = pos;
    auto cp = pf::decodeUtf8(text, pos);
    // A byte that does not decode counts as text and is kept. Going on from `at + 1` moves the
    // loop forward whatever the failed decode did to `pos`.
    if (!cp) {
      pos = at + 1;
      end = pos;
      continue;
    }
    if (!isHorizontalSpace(*cp)) end = pos;
  }
  return text.substr(start, end - start);
}

// Only the first dash cuts: "ab-12-34" gives "12-34", and an id whose first dash is its last
// character gives an empty text.
std::string PulseSessionsModel::shortID(std::string_view id) {
  if (auto dash = id.find('-'); dash != std::string_view::npos) return std::string(id.substr(dash + 1));
  return std::string(pf::prefixGraphemes(id, 8));
}

// One matching field is enough. The query is compared as given, so callers trim it first; by id
// only the short form is searched, not the part before the dash.
bool PulseSessionsModel::matchesQuery(const SessionSummary& session, std::string_view query) {
  if (query.empty()) return true;
  auto has = [&](std::string_view candidate) { return pf::containsCaseInsensitive(candidate, query); };
  if (has(session.deviceName) || has(fleetRuntimeRawValue(session.runtime)) || has(fleetRuntimeTitle(session.runtime)) ||
      has(session.trace.displayName()) || has(shortID(session.id())))
    return true;
  // The prompt offers the model too.
  return session.modelName && has(pf::trimWhitespace(*session.modelName));
}

bool PulseSessionsModel::hasActiveFilter() const {
  return !trimmedQuery(searchText.get()).empty() || !runtimeSelection.get().empty() ||
         errorState.get() != ErrorState::any || timeWindow.get() != TimeWindow::all || notableOnly.get();
}

void PulseSessionsModel::toggleRuntime(TraceRuntimeFilter runtime) {
  runtimeSelection.mutate([&](std::set<TraceRuntimeFilter>& s) {
    // erase returns how many entries it removed, so 0 means the runtime was not selected and is
    // now added.
    if (!s.erase(runtime)) s.insert(runtime);
  });
}

void PulseSessionsModel::cycleSort(SortKey key) {
  if (sortKey.peek() != key) {
    sortKey = key;
    sortDirection = SortDirection::descending;
  } else if (sortDirection.peek() == SortDirection::descending) {
    sortDirection = SortDirection::ascending;
  } else {
    // When the current key is `timestamp` already, this is simply its descending state, so that
    // key alternates between two states where the others have a third step.
    sortKey = SortKey::timestamp;
    sortDirection = SortDirection::descending;
  }
}

void PulseSessionsModel::reset() {
  searchText = std::string();
  runtimeSelection = std::set<TraceRuntimeFilter>();
  errorState = ErrorState::any;
  timeWindow = TimeWindow::all;
  notableOnly = false;
}

std::vector<std::size_t> PulseSessionsModel::filteredSortedIndices(std::span<const SessionSummary> sessions,
                                                                   const std::set<std::string>& notableIDs,
                                                                   Date now) const {
  const std::string_view query = trimmedQuery(searchText.get());
  const auto& runtimes = runtimeSelection.get();
  const ErrorState errors = errorState.get();
  const std::optional<double> window = windowLength(timeWindow.get());
  const bool onlyNotable = notableOnly.get();
  const SortKey key = sortKey.get();
  const bool ascending = sortDirection.get() == SortDirection::ascending;

  std::vector<std::size_t> kept;
  kept.reserve(sessions.size());
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    const SessionSummary& s = sessions[i];
    if (!matchesQuery(s, query)) continue;
    // An empty selection means no restriction, not that no runtime is allowed.
    if (!runtimes.empty() && !runtimes.contains(s.runtime)) continue;
    if (errors == ErrorState::withErrors && s.errorCount < 1) continue;
    if (errors == ErrorState::clean && s.errorCount != 0) continue;
    // The limit itself is inside: with `h1` an age of 3600 s stays and 3601 s goes. A timestamp
    // later than `now` has a negative age and passes.
    if (window && !(now - s.timestamp <= *window)) continue;
    if (onlyNotable && !notableIDs.contains(s.id())) continue;
    kept.push_back(i);
  }

  auto ordered = [ascending](auto a, auto b) { return ascending ? a < b : a > b; };
  // Absent figures go last in both directions: 0.2, none, 0.1 becomes 0.2, 0.1, none descending
  // and 0.1, 0.2, none ascending. Testing `a` first makes two absent figures equal, as the strict
  // ordering needed by the sort demands.
  auto optionalFirst = [ascending](const std::optional<double>& a, const std::optional<double>& b) {
    if (!a) return false;
    if (!b) return true;
    return ascending ? *a < *b : *a > *b;
  };
  auto before = [&](std::size_t l, std::size_t r) {
    const SessionSummary& a = sessions[l];
    const SessionSummary& b = sessions[r];
    switch (key) {
      case SortKey::timestamp:
      // Age compares timestamps too, so descending puts the newest session first under either key.
      case SortKey::age: return ordered(a.timestamp, b.timestamp);
      case SortKey::spans: return ordered(a.spanCount, b.spanCount);
      case SortKey::errors: return ordered(a.errorCount, b.errorCount);
      case SortKey::ttft: return optionalFirst(a.ttft, b.ttft);
      case SortKey::e2e: return optionalFirst(a.e2e, b.e2e);
    }
    return false;
  };
  // `kept` starts in the order of `sessions`, and equal rows compare false both ways, so ties keep
  // that order whichever direction is chosen.
  std::stable_sort(kept.begin(), kept.end(), before);
  return kept;
}

std::vector<SessionSummary> PulseSessionsModel::filteredSorted(std::span<const SessionSummary> sessions,
                                                               const std::set<std::string>& notableIDs, Date now) const {
  std::vector<SessionSummary> rows;
  for (std::size_t i : filteredSortedIndices(sessions, notableIDs, now)) rows.push_back(sessions[i]);
  return rows;
}

}  // namespace skorvel
