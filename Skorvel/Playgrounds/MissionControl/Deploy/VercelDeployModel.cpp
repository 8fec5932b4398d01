#include "Skorvel/Playgrounds/MissionControl/Deploy/VercelDeployModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "Platform/Foundation/NumberText.h"

namespace skorvel::deploy {

using platform::foundation::checkedInt64;

namespace {

const std::string kDeployDash = "\u2014";

std::string deployFormatted(const char* format, double value) {
  if (!std::isfinite(value)) return kDeployDash;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

std::string_view label(DeployStatus status) {
  switch (status) {
    case DeployStatus::ready: return "READY";
    case DeployStatus::building: return "BUILDING";
    case DeployStatus::error: return "ERROR";
    case DeployStatus::canceled: return "CANCELED";
  }
  return "";
}

std::string_view meaning(DeployStatus status) {
  switch (status) {
    case DeployStatus::ready: return "no errors";
    case DeployStatus::building: return "in-flight";
    case DeployStatus::error: return "3+ errors";
    case DeployStatus::canceled: return "aborted";
  }
  return "";
}

DeployStatus deployStatus(const SessionSummary& session, Date now) {
  if (session.errorCount >= 3) return DeployStatus::error;
  if (session.errorCount >= 1) return DeployStatus::building;
  return session.timestamp - now >= -120 ? DeployStatus::building : DeployStatus::ready;
}

std::vector<const SessionSummary*> sortedSessions(const std::vector<SessionSummary>& sessions) {
  std::vector<const SessionSummary*> order;
  order.reserve(sessions.size());
  for (const auto& s : sessions) order.push_back(&s);
  std::stable_sort(order.begin(), order.end(), [](const SessionSummary* a, const SessionSummary* b) { return a->timestamp > b->timestamp; });
  return order;
}

std::string deployID(std::string_view traceID) {
  std::string compact;
  for (char c : traceID) {
    if (c == '-') continue;
    compact.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (compact.size() == 7) break;
  }
  if (compact.size() <= 6) return compact;
  return compact.substr(0, 4) + "-" + compact.substr(4, 3);
}

bool isPreview(std::string_view deviceName) {
  std::string lower(deviceName);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view word : {"simulator", "qa", "ci", "remote"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

std::string timeAgoLabel(Date time, Date now) {
  const double s = time - now;
  if (std::isnan(s)) return kDeployDash;
  if (s > 0) return "0s ago";
  const double a = -s;
  const auto whole = [](double v, const char* unit) {
    const auto n = checkedInt64(v);
    return n ? std::to_string(*n) + unit : kDeployDash;
  };
  if (s > -60) return whole(a, "s ago");
  if (s > -3600) return whole(a / 60, "m ago");
  if (s > -86400) return whole(a / 3600, "h ago");
  return whole(a / 86400, "d ago");
}

std::string millisecondsText(std::optional<double> seconds) {
  if (!seconds) return kDeployDash;
  return deployFormatted("%.0f ms", *seconds * 1000);
}

std::string errorRateText(double rate) { return deployFormatted("%.2f%%", rate * 100); }
std::string errorRateDeltaText(double delta) { return deployFormatted("%+.2fpt", delta * 100); }
std::string latencyDeltaText(double delta) { return deployFormatted("%+.0f ms", delta * 1000); }

std::string coverageText(const FleetCoverage& coverage) {
  const double percent = coverage.deployedDevices >= 1
                             ? static_cast<double>(coverage.reportingDevices) / static_cast<double>(coverage.deployedDevices) * 100
                             : 0;
  return deployFormatted("%.0f%%", percent);
}

DeltaTone deltaTone(double delta, bool positiveIsGood) {
  if (delta == 0) return DeltaTone::faint;
  return (delta > 0) == positiveIsGood ? DeltaTone::good : DeltaTone::bad;
}

}  // namespace skorvel::deploy
