#pragma once
// The texts and colours the Flywheel screens show for flywheel values: scores, deltas, counts with
// plurals, run and case durations, status and outcome labels, and a case's source.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Color.h"
#include "Skorvel/Components/StatusIndicators.h"
#include "Skorvel/Models/Flywheel/FlywheelEvalSetRecords.h"
#include "Skorvel/Models/Flywheel/FlywheelEnumerations.h"

namespace skorvel::flywheeltext {

// "%.2f", or "--" when absent.
std::string score(std::optional<double> value);
// "+0.25" above zero, "-0.25" below, "0.00" at zero; the sign follows the unrounded value.
std::string delta(double value);
platform::ui::Color deltaColor(double value, platform::ui::Color positive);
// "3 cases", "1 regression": the noun gets an "s" unless the count is exactly 1.
std::string counted(std::int64_t count, std::string_view noun);
// A run's length: "59.9s", "2m 5s", "1h 2m"; "--" when it ends before it starts.
std::string runDuration(platform::foundation::Date start, platform::foundation::Date end);
// A case's length: "842ms" below one second, else "1.5s".
std::string caseDuration(double milliseconds);
// The first `count` characters (grapheme clusters), never a cut through one.
std::string firstCharacters(std::string_view text, std::size_t count);
// "trace:…", "issue:…", "cluster:…" (12 characters of the id), the note, or "manual entry".
std::string sourceText(const EvalCaseProvenance& provenance);
std::string upper(std::string_view text);

// Medium date and short time in the user's time zone: "Dec 17, 2026 at 11:31 AM".
std::string mediumDateTime(platform::foundation::Date date);
// "2m ago", relative to now.
std::string relative(platform::foundation::Date date);

StatusDot::Status dotStatus(ReplayRunStatus status);
std::string runStatusLabel(ReplayRunStatus status);  // "Completed With Regressions"
platform::ui::Color outcomeColor(CaseOutcome outcome);
platform::ui::Color severityColor(RegressionSeverity severity);
std::string remediationStatusLabel(RemediationStatus status);  // "In Progress"
platform::ui::Color remediationStatusColor(RemediationStatus status);

}  // namespace skorvel::flywheeltext
