#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::atlaspress {

namespace {

const std::string kDash = "\u2014";

std::string formatted(const char* format, double value) {
  if (!std::isfinite(value)) return kDash;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Whole milliseconds of a duration in seconds, halves away from zero.
std::string roundedMilliseconds(std::optional<double> seconds) {
  if (!seconds || !std::isfinite(*seconds * 1000)) return kDash;
  return formatted("%.0f", std::round(*seconds * 1000));
}

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string runtimeName(const RuntimeStats& stats) { return std::string(TraceRuntimeFilters::title(stats.runtime)); }

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

}  // namespace

std::string filedDelta(Date date, Date now) {
  const double age = now - date;
  if (!std::isfinite(age) || age < 60) return "MOMENTS AGO";
  if (age < 3600) return formatted("%.0f", std::floor(age / 60)) + " MINUTES AGO";
  return formatted("%.0f", std::floor(age / 3600)) + " HOURS AGO";
}

std::string msString(std::optional<double> seconds) {
  const std::string figure = roundedMilliseconds(seconds);
  return figure == kDash ? figure : figure + "ms";
}

std::string percentText(double fraction, const char* format) { return formatted(format, fraction * 100); }

std::string subMastheadText(const MissionControlMetrics& m) {
  return std::to_string(m.errorCount) + " ERRORS \u00b7 " + std::to_string(m.totalTraces) + " TRACES \u00b7 " +
         std::to_string(m.fleetCoverage.reportingDevices) + " OF " + std::to_string(m.fleetCoverage.deployedDevices) +
         " DEVICES REPORTING";
}

std::string editionText(const MissionControlMetrics& m) {
  return "VOL \u00b7 I  \u00b7  EDITION " + std::to_string(m.totalTraces);
}

Incident quietIncident(Date now) {
  return {"inc-quiet", Incident::IncidentSeverity::warning, "Fleet steady \u00b7 no active incidents", "Fleet", now};
}

Incident chooseLeadIncident(const MissionControlMetrics& m, Date now) {
  const auto& incidents = m.activeIncidents;
  auto critical = std::find_if(incidents.begin(), incidents.end(),
                               [](const Incident& i) { return i.severity == Incident::IncidentSeverity::critical; });
  if (critical != incidents.end()) return *critical;
  if (!incidents.empty()) return incidents.front();
  return quietIncident(now);
}

std::optional<RuntimeStats> chooseLeadRuntime(const MissionControlMetrics& m) {
  std::optional<RuntimeStats> lead;
  for (const auto& stats : m.runtimeBreakdown)
    if (!lead || stats.errorRate > lead->errorRate) lead = stats;
  return lead;
}

std::optional<NotableSession> chooseLeadNotable(const std::vector<NotableSession>& notable) {
  auto error = std::find_if(notable.begin(), notable.end(),
                            [](const NotableSession& n) { return n.reason.kind == NotableReason::Kind::error; });
  if (error != notable.end()) return *error;
  if (!notable.empty()) return notable.front();
  return std::nullopt;
}

std::optional<Incident> secondaryIncident(const MissionControlMetrics& m, const Incident& lead) {
  for (const auto& incident : m.activeIncidents)
    if (incident.id != lead.id) return incident;
  return std::nullopt;
}

std::string filedLabel(const Incident& lead) {
  return lead.severity == Incident::IncidentSeverity::critical ? "FILED \u00b7 CRITICAL" : "FILED \u00b7 ADVISORY";
}

std::string headline(const Incident& lead) {
  std::string text = lead.description;
  if (lead.severity == Incident::IncidentSeverity::critical) text = replaceAll(std::move(text), kDash, "on");
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

std::string bylineText(const Incident& lead, const std::optional<RuntimeStats>& runtime, Date now) {
  // Without a lead runtime the desk files for the fleet as a whole (not "FLEET FLEET").
  std::string text = "FILED " + filedDelta(lead.timeAgo, now) + " \u00b7 ";
  if (runtime) text += upper(runtimeName(*runtime)) + " ";
  return text + "FLEET";
}

std::string ledeParagraph(const MissionControlMetrics& m) {
  const auto deployed = m.fleetCoverage.deployedDevices;
  const auto reporting = m.fleetCoverage.reportingDevices;
  const long long share = deployed < 1 ? 0 : static_cast<long long>(static_cast<double>(reporting) / deployed * 100);
  return "Of " + std::to_string(deployed) + " deployed devices, " + std::to_string(reporting) + " \u2014 " +
         std::to_string(share) +
         " percent \u2014 telegraphed in across the last reporting window. The wire ran loudest from a single bench "
         "of nodes.";
}

std::string bodyParagraphOne(const MissionControlMetrics& m, const std::optional<RuntimeStats>& runtime,
                             const std::optional<NotableSession>& notable) {
  return "Engineers tracing " + (runtime ? runtimeName(*runtime) : std::string("the runtime")) + " flagged " +
         (notable ? notable->deviceName : std::string("the affected bench")) +
         " at the heart of the disturbance. Peak resident memory crested at " + formatted("%.2f", m.peakMemoryMB / 1024) +
         " gigabytes, with " + std::to_string(m.thermalEventCount) +
         " thermal events logged before throttling restored nominal cadence. The console held the line.";
}

std::string bodyParagraphTwo(const MissionControlMetrics& m, const std::optional<RuntimeStats>& runtime) {
  return "Fleet-wide first-token latency held at " + roundedMilliseconds(m.ttftP50) +
         " milliseconds median; end-to-end at " + roundedMilliseconds(m.e2eP50) + ". The error band closed at " +
         percentText(m.errorRate, "%.2f") + " percent across all channels, with " +
         (runtime ? runtimeName(*runtime) : std::string("the lead runtime")) + " carrying " +
         (runtime ? percentText(runtime->errorRate, "%.2f") : kDash) + " percent on its own ledger.";
}

std::string pullQuoteText(const Incident& secondary) { return "\u201C" + secondary.description + "\u201D"; }

std::string errorCategoryLabel(ErrorCategory category) {
  switch (category) {
    case ErrorCategory::inferenceTimeout: return "Inference timeout";
    case ErrorCategory::modelLoadFail: return "Model load failure";
    case ErrorCategory::oomCrash: return "Out-of-memory crash";
    case ErrorCategory::toolCallFailure: return "Tool-call failure";
    case ErrorCategory::safetyBlock: return "Safety block";
  }
  return "";
}

std::vector<DigestRow> digestRows(const MissionControlMetrics& m) {
  // The map yields categories in declaration order, so the stable sort settles ties in that order.
  std::vector<std::pair<ErrorCategory, std::int64_t>> pairs;
  for (const auto& [category, count] : m.errorBreakdown) pairs.emplace_back(category, std::max<std::int64_t>(count, 0));
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  const double total = static_cast<double>(std::max<std::int64_t>(m.errorCount, 1));
  std::vector<DigestRow> rows;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    char rank[24];
    std::snprintf(rank, sizeof rank, "%02zu", i + 1);
    rows.push_back({rank, pairs[i].first, errorCategoryLabel(pairs[i].first), pairs[i].second,
                    formatted("%.0f%%", static_cast<double>(pairs[i].second) / total * 100)});
  }
  return rows;
}

}  // namespace skorvel::atlaspress
