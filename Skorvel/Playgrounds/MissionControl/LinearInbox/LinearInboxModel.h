#pragma once
// What the Linear Inbox shows, as plain functions: the severity order, the row's model label, age,
// severity pill and latency texts, and the spoken row summary.
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel::linearinbox {

using platform::foundation::Date;

// More errors first, then the later timestamp; a stable sort, nothing filtered out.
std::vector<SessionSummary> severityOrder(const std::vector<SessionSummary>& sessions);
// The row that shows as selected: the stored id's row (none when it has left the list), else the first.
std::optional<std::string> highlightedSessionID(const std::vector<SessionSummary>& sorted,
                                                const std::optional<std::string>& selected);

// The first root span's name, else the first ordered span's, else the runtime's title in lower case.
std::string modelLabel(const SessionSummary& session);
// "59s", "1m", "1h", "1d"; the future is "0s".
std::string ageString(Date timestamp, Date now);

enum class Tone { faint, ghost, muted, plain, warning, error };
struct SeverityLook {
  std::string text;  // "OK", "!", "!!"
  Tone tone = Tone::faint;
  std::string accessibilityLabel;  // "No errors", "3 errors"
};
SeverityLook severityPill(std::int64_t errorCount);

struct LatencyLook {
  std::string text;  // "—", "1.18s", "500ms"
  Tone tone = Tone::ghost;
  std::string accessibilityLabel;  // "No latency", "Latency 420 milliseconds"
};
LatencyLook latencyLabel(std::optional<double> seconds);

// 1.0 gives "1.00s", 0.142 gives "142ms"; "—" when absent or not finite.
std::string formatSeconds(std::optional<double> seconds);
// "Jorvan's iPhone 15 Pro on CoreML, 42 spans, 0 errors".
std::string accessibilitySummary(const SessionSummary& session);
// The symbol of a device class: "iphone", "ipad", "laptopcomputer", "desktopcomputer", "questionmark.circle".
std::string deviceSymbol(DeviceClass deviceClass);

}  // namespace skorvel::linearinbox
