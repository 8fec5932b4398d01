#pragma once
// What the Linear Split shows, as plain functions: the list order, the selected session and its
// keyboard moves, short ids, duration and age texts, the decorative timeline bars, and the
// incidents and runtime aggregate of one session.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel::linearsplit {

using platform::foundation::Date;

// Most errors first, then the newest; a stable sort.
std::vector<SessionSummary> orderedSessions(const std::vector<SessionSummary>& sessions);
// The stored id's session, else the first; none for an empty list.
const SessionSummary* selectedSession(const std::vector<SessionSummary>& ordered, const std::optional<std::string>& selectedID);
// The id a step of -1 or +1 selects, clamped to the list (no wrap-around); none for an empty list.
std::optional<std::string> movedSelection(const std::vector<SessionSummary>& ordered,
                                          const std::optional<std::string>& selectedID, int step);

// The id without dashes, its first 8 characters in lower case; "trace" when nothing is left.
std::string shortID(std::string_view id);
// "12 total · 6 with errors".
std::string headerSubtitle(const std::vector<SessionSummary>& sessions);

// Milliseconds: "—" at or below 0, "850" below 1000, else "1.23s".
std::string formatMs(double milliseconds);
// Milliseconds: "—" at or below 0, "850ms" below 1000, else "1.2s".
std::string formatMsShort(double milliseconds);
// "59s ago", "1m ago", "1h ago", "3d ago"; the future reads "0s ago".
std::string relativeTimestamp(Date date, Date now);

// 6 bars without spans, else 5 to 8 from the id's hash.
std::size_t barCount(const SessionSummary& session);
// Width factors in 0.4...2.0 from a generator seeded with the 32-bit FNV-1a hash of `seed`.
std::vector<double> buildBars(std::string_view seed, std::size_t count);
// Bar widths that fill `width` with 4-point gaps, none narrower than 4.
std::vector<double> barWidths(const std::vector<double>& factors, double width);
// The opacity of a bar that is not the error bar: 0.35 on the first to 0.9 on the last.
double barOpacity(std::size_t index, std::size_t total);

// The incidents that name the session (description or id); every incident when none does and the
// session has errors.
std::vector<Incident> incidentsFor(const SessionSummary& session, const MissionControlMetrics& metrics);
std::optional<RuntimeStats> runtimeAggregate(const SessionSummary& session, const MissionControlMetrics& metrics);

}  // namespace skorvel::linearsplit
