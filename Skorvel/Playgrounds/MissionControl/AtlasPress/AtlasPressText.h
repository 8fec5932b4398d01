#pragma once
// The Atlas Press page's texts and choices, as plain functions of the fleet and the clock: relative
// filing times, millisecond figures, the lead story's incident, runtime and notable session, and the
// error digest's ranking.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel::atlaspress {

using platform::foundation::Date;

// "MOMENTS AGO" under a minute (and for future dates), "n MINUTES AGO" under an hour, else
// "n HOURS AGO"; the counts are truncated.
std::string filedDelta(Date date, Date now);
// Seconds as whole milliseconds, halves away from zero: 0.25 gives "250ms"; "—" when not finite.
std::string msString(std::optional<double> seconds);
// "%.2f%%" of a fraction times 100, "—" when not finite.
std::string percentText(double fraction, const char* format);

// "14 ERRORS · 512 TRACES · 147 OF 200 DEVICES REPORTING".
std::string subMastheadText(const MissionControlMetrics& metrics);
// "VOL · I  ·  EDITION 512".
std::string editionText(const MissionControlMetrics& metrics);

// The quiet fleet's stand-in when no incident is open.
Incident quietIncident(Date now);
// The first critical incident, else the first, else the quiet one.
Incident chooseLeadIncident(const MissionControlMetrics& metrics, Date now);
// The highest error rate, the earlier of equal ones.
std::optional<RuntimeStats> chooseLeadRuntime(const MissionControlMetrics& metrics);
// The first notable session with an error reason, else the first.
std::optional<NotableSession> chooseLeadNotable(const std::vector<NotableSession>& notable);
// The first incident whose id differs from the lead's.
std::optional<Incident> secondaryIncident(const MissionControlMetrics& metrics, const Incident& lead);

std::string filedLabel(const Incident& lead);
std::string headline(const Incident& lead);
std::string bylineText(const Incident& lead, const std::optional<RuntimeStats>& runtime, Date now);
std::string ledeParagraph(const MissionControlMetrics& metrics);
std::string bodyParagraphOne(const MissionControlMetrics& metrics, const std::optional<RuntimeStats>& runtime,
                             const std::optional<NotableSession>& notable);
std::string bodyParagraphTwo(const MissionControlMetrics& metrics, const std::optional<RuntimeStats>& runtime);
std::string pullQuoteText(const Incident& secondary);

struct DigestRow {
  std::string rank;   // "01"
  ErrorCategory category;
  std::string label;  // "Out-of-memory crash"
  std::int64_t count = 0;  // never below 0
  std::string share;  // "80%"
};
// Every category of the breakdown, largest count first; ties in category order.
std::vector<DigestRow> digestRows(const MissionControlMetrics& metrics);
std::string errorCategoryLabel(ErrorCategory category);

}  // namespace skorvel::atlaspress
