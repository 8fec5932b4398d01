#include "Skorvel/Pages/Flywheel/FlywheelTexts.h"

#include <cmath>
#include <cstdio>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel::flywheeltext {

namespace pf = platform::foundation;
namespace ui = platform::ui;

namespace {

std::string printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string score(std::optional<double> value) { return value ? printed("%.2f", *value) : "--"; }

std::string delta(double value) { return value > 0 ? printed("+%.2f", value) : printed("%.2f", value); }

ui::Color deltaColor(double value, ui::Color positive) {
  if (value > 0) return positive;
  if (value < 0) return Zolva::Color::error;
  return Zolva::Color::textMuted;
}

std::string counted(std::int64_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string runDuration(pf::Date start, pf::Date end) {
  const double seconds = end - start;
  if (!std::isfinite(seconds) || seconds < 0) return "--";
  if (seconds < 60) return printed("%.1fs", seconds);
  const auto whole = static_cast<std::int64_t>(seconds);
  if (seconds < 3600) return std::to_string(whole / 60) + "m " + std::to_string(whole % 60) + "s";
  return std::to_string(whole / 3600) + "h " + std::to_string(whole % 3600 / 60) + "m";
}

std::string caseDuration(double milliseconds) {
  if (milliseconds < 1000) return printed("%.0fms", milliseconds);
  return printed("%.1fs", milliseconds / 1000);
}

std::string firstCharacters(std::string_view text, std::size_t count) {
  return std::string(pf::prefixGraphemes(text, count));
}

std::string sourceText(const EvalCaseProvenance& p) {
  if (p.sourceTraceID) return "trace:" + firstCharacters(*p.sourceTraceID, 12);
  if (p.sourceIssueID) return "issue:" + firstCharacters(*p.sourceIssueID, 12);
  if (p.sourceClusterID) return "cluster:" + firstCharacters(*p.sourceClusterID, 12);
  if (p.note && !p.note->empty()) return *p.note;
  return "manual entry";
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

std::string mediumDateTime(pf::Date date) {
  return pf::formatDate(date, "MMM d, y 'at' h:mm a", pf::hostTimeZoneID(), "en_US");
}

std::string relative(pf::Date date) { return pf::formatRelative(date, pf::currentDate()); }

StatusDot::Status dotStatus(ReplayRunStatus status) {
  switch (status) {
    case ReplayRunStatus::queued: return StatusDot::Status::pending;
    case ReplayRunStatus::running: return StatusDot::Status::running;
    case ReplayRunStatus::succeeded: return StatusDot::Status::completed;
    case ReplayRunStatus::completedWithRegressions:
    case ReplayRunStatus::completedWithFailures:
    case ReplayRunStatus::failed: return StatusDot::Status::error;
  }
  return StatusDot::Status::error;
}

std::string runStatusLabel(ReplayRunStatus status) {
  switch (status) {
    case ReplayRunStatus::queued: return "Queued";
    case ReplayRunStatus::running: return "Running";
    case ReplayRunStatus::succeeded: return "Succeeded";
    case ReplayRunStatus::completedWithRegressions: return "Completed With Regressions";
    case ReplayRunStatus::completedWithFailures: return "Completed With Failures";
    case ReplayRunStatus::failed: return "Failed";
  }
  return "Failed";
}

ui::Color outcomeColor(CaseOutcome outcome) {
  switch (outcome) {
    case CaseOutcome::improved: return Zolva::Color::success;
    case CaseOutcome::regressed: return Zolva::Color::error;
    case CaseOutcome::equivalent: return Zolva::Color::textMuted;
    case CaseOutcome::error: return Zolva::Color::warning;
    case CaseOutcome::skipped: return Zolva::Color::textFaint;
  }
  return Zolva::Color::textFaint;
}

ui::Color severityColor(RegressionSeverity severity) {
  switch (severity) {
    case RegressionSeverity::blocking: return Zolva::Color::error;
    case RegressionSeverity::high: return Zolva::Color::nodeTool;
    case RegressionSeverity::medium: return Zolva::Color::warning;
    case RegressionSeverity::low: return Zolva::Color::textMuted;
  }
  return Zolva::Color::error;
}

std::string remediationStatusLabel(RemediationStatus status) {
  switch (status) {
    case RemediationStatus::open: return "Open";
    case RemediationStatus::inProgress: return "In Progress";
    case RemediationStatus::validating: return "Validating";
    case RemediationStatus::closed: return "Closed";
  }
  return "Open";
}

ui::Color remediationStatusColor(RemediationStatus status) {
  switch (status) {
    case RemediationStatus::open: return Zolva::Color::error;
    case RemediationStatus::inProgress:
    case RemediationStatus::validating: return Zolva::Color::warning;
    case RemediationStatus::closed: return Zolva::Color::nodeSafety;
  }
  return Zolva::Color::error;
}

}  // namespace skorvel::flywheeltext
