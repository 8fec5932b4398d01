#pragma once

// One finished run as a self-contained zip: a folder "SkorvelEvalReport-<UUID>" holding
// "manifest.json", "eval-set.json", "eval-run.json", "baseline.json" (only with a baseline) and
// "report.md". The folder is built in the temporary directory and always removed afterwards.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Skorvel/Evals/EvalModels.h"

namespace skorvel {

struct EvalExportError {
  std::string description;
};

class EvalReportBundle {
 public:
  EvalReportBundle() = delete;

  struct ViolationSummaryRow {
    EvalViolationType type;
    EvalViolationSeverity severity;
    std::int64_t count = 0;
    friend bool operator==(const ViolationSummaryRow&, const ViolationSummaryRow&) = default;
  };

  // "eval-report-<trimmed name with '/', ':' and ' ' as '-', or 'eval'>-<first 8 of run id>.zip".
  static std::string suggestedFilename(const EvalSet& evalSet, const EvalRun& run);
  static std::string makeMarkdownReport(const EvalSet& evalSet, const EvalRun& run,
                                        const std::optional<EvalRun>& baseline, EvalDate exportedAt);
  static std::vector<ViolationSummaryRow> summarizeViolations(const std::vector<EvalRunItemResult>& items);
  static std::optional<std::string> durationText(const EvalRun& run);

  // Blocks; `temporaryDirectory` defaults to the user's temporary folder.
  static std::expected<void, EvalExportError> writeBundleNow(
      const EvalSet& evalSet, const EvalRun& run, const std::optional<EvalRun>& baseline,
      const std::filesystem::path& destination, const std::string& appVersion,
      const std::optional<std::filesystem::path>& temporaryDirectory = std::nullopt);
  // On the worker pool; the calling task waits.
  static platform::concurrency::Task<std::expected<void, EvalExportError>> writeBundle(
      EvalSet evalSet, EvalRun run, std::optional<EvalRun> baseline, std::filesystem::path destination,
      std::string appVersion);
};

}  // namespace skorvel
