/*
 * Turns finished eval items into verdicts by comparing them with an earlier run. evaluate pairs a
 * result with the baseline result of the same item id, passes both to evaluateViolations, settles
 * the item status and moves the result into the returned Evaluation. A second pass then sums the
 * aggregate from those stored results, so item statuses must be final before it starts.
 * latestPassingBaseline is a separate step whose result a caller can hand in as baselineRun.
 */
#include "Skorvel/Evals/EvalGateEngine.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "Platform/Foundation/Uuid.h"

namespace skorvel {

// Keeps a pointer to the best run while scanning and copies that run on return. An absent runtime
// is a value of its own here: it matches runs without a runtime, not runs of every runtime.
std::optional<EvalRun> EvalGateEngine::latestPassingBaseline(const std::vector<EvalRun>& runs,
                                                             const std::string& evalSetID, EvalRunMode mode,
                                                             std::optional<TraceRuntimeFilter> runtime) {
  // Points into runs, so a run is not copied each time a newer one turns up.
  const EvalRun* best = nullptr;
  for (const auto& run : runs) {
    if (run.evalSetID != evalSetID || run.mode != mode || run.runtime != runtime) continue;
    if (run.status != EvalRunStatus::passed || !run.completedAt) continue;
    // Strictly newer only, so the first of equal dates wins.
    if (!best || run.sortDate() > best->sortDate()) best = &run;
  }
  if (!best) return std::nullopt;
  return *best;
}

// Band values index the letter table, lowest first. A baseline of 5 with a drop of 2 gives 3, "B";
// a result below zero is held at "F" and one above 6 at "S+", which keeps the index inside the
// table.
std::string EvalGateEngine::minimumTierString(EvalTierBand baseline, std::int64_t maxDrop) {
  static constexpr const char* letters[] = {"F", "D", "C", "B", "A", "S", "S+"};
  const std::int64_t value = baseline.value - maxDrop;
  if (value < 0) return "F";
  return letters[std::min<std::int64_t>(value, 6)];
}

std::vector<EvalGateViolation> EvalGateEngine::evaluateViolations(const EvalRunItemResult& current,
                                                                  const EvalRunItemResult* baseline,
                                                                  const EvalGateConfig& config,
                                                                  bool requiresCitations) {
  std::vector<EvalGateViolation> out;
  auto add = [&](EvalViolationType type, EvalViolationSeverity severity, std::string message, std::string actual,
                 std::string expected) {
    // The trailing true marks the violation as blocking, so even the medium token increase fails
    // its item.
    out.push_back({platform::foundation::makeUuid(), type, severity, std::move(message), std::move(actual),
                   std::move(expected), true});
  };
  if (baseline) {
    const EvalTierBand baseBand = EvalTierBand::fromTier(baseline->responseQuality.tier());
    // Positive when the current tier is worse; an improvement is negative and cannot exceed a
    // limit of zero or more. With a limit of 2, a drop of 2 passes and 3 is reported.
    const std::int64_t drop = baseBand.value - EvalTierBand::fromTier(current.responseQuality.tier()).value;
    if (drop > config.maxTierDropBands) {
      add(EvalViolationType::tierDrop, EvalViolationSeverity::high,
          fmt::format("Tier dropped by {} bands versus baseline.", drop), std::string(current.responseQuality.tier()),
          ">= " + minimumTierString(baseBand, config.maxTierDropBands));
    }
    if (config.failOnNewHighSeverityIssue) {
      auto highIDs = [](const PromptResponseQualityReport& report) {
        std::set<std::string> ids;
        for (const auto& issue : report.issues) {
          if (issue.severity == PromptResponseIssueSeverity::high) ids.insert(issue.id);
        }
        return ids;
      };
      const auto before = highIDs(baseline->responseQuality);
      std::vector<std::string> fresh;
      for (const auto& id : highIDs(current.responseQuality)) {
        // An issue the baseline already had at a lower severity counts as new once it turns high,
        // because the baseline set holds high ones alone.
        if (!before.contains(id)) fresh.push_back(id);  // std::set keeps them sorted
      }
      if (!fresh.empty()) {
        add(EvalViolationType::newHighIssue, EvalViolationSeverity::high,
            fmt::format("Detected {} new high-severity quality issue(s).", fresh.size()), fmt::format("{}", fmt::join(fresh, ", ")),
            "No new high-severity issues");
      }
    }
    // A baseline below one token counts as 1 to avoid dividing by zero. From 100 to 120 tokens is
    // 20.0%, which a limit of 20 still allows; 121 is reported.
    const double base = baseline->metrics.totalTokens < 1 ? 1.0 : static_cast<double>(baseline->metrics.totalTokens);
    const double increase = (static_cast<double>(current.metrics.totalTokens) - base) / base * 100.0;
    if (increase > config.maxTokenIncreasePercent) {
      add(EvalViolationType::tokenIncrease, EvalViolationSeverity::medium,
          fmt::format("Token estimate increased by {:.1f}%.", increase), fmt::format("{:.1f}%", increase),
          fmt::format("<= {:.1f}%", config.maxTokenIncreasePercent));
    }
  }
  // Needs no baseline, so a first run can fail here too.
  if (requiresCitations && config.failOnCitationBreach) {
    bool breach = !current.metrics.citationDetected;
    if (!breach) {
      // The metric can report a citation while the quality report still lists it as missing;
      // either sign is enough for a breach.
      breach = std::any_of(current.responseQuality.issues.begin(), current.responseQuality.issues.end(),
                           [](const PromptResponseIssue& issue) { return issue.id == "missing-citations"; });
    }
    if (breach) {
      add(EvalViolationType::citationBreach, EvalViolationSeverity::high,
          "Response does not include citation signals for a citation-required eval item.", "missing",
          "at least one citation or source link");
    }
  }
  return out;
}

EvalGateEngine::Evaluation EvalGateEngine::evaluate(const EvalSet& evalSet, std::vector<EvalRunItemResult> itemResults,
                                                    const std::optional<EvalRun>& baselineRun,
                                                    bool hadExecutionErrors) {
  // A stored baseline with repeated item ids: the first result of each id serves.
  std::unordered_map<std::string, const EvalRunItemResult*> baselineByItem;
  if (baselineRun) {
    // The map holds pointers into baselineRun, which outlives this call; try_emplace leaves an id
    // that is already present untouched.
    for (const auto& result : baselineRun->items) baselineByItem.try_emplace(result.itemID, &result);
  }
  Evaluation evaluation;
  std::int64_t currentTokens = 0;
  std::int64_t baselineTokens = 0;
  for (auto& result : itemResults) {
    const auto found = baselineByItem.find(result.itemID);
    const EvalRunItemResult* baseline = found == baselineByItem.end() ? nullptr : found->second;
    currentTokens += result.metrics.totalTokens;
    if (baseline) baselineTokens += baseline->metrics.totalTokens;
    bool requiresCitations = false;
    // An item id that the set does not contain leaves requiresCitations false.
    for (const auto& item : evalSet.items) {
      if (item.id == result.itemID) {
        requiresCitations = item.requiresCitations;
        break;
      }
    }
    for (auto& violation : evaluateViolations(result, baseline, evalSet.gateConfig, requiresCitations)) {
      // Appended, so violations already on the result stay and count towards its status.
      result.gateViolations.push_back(std::move(violation));
    }
    const bool blocked = std::any_of(result.gateViolations.begin(), result.gateViolations.end(),
                                     [](const EvalGateViolation& v) { return v.blocking; });
    // An execution error outranks blocking violations, though those stay listed and still enter
    // the totals below.
    result.status = result.executionError ? EvalItemStatus::error : (blocked ? EvalItemStatus::failed : EvalItemStatus::passed);
    evaluation.results.push_back(std::move(result));
  }

  auto& a = evaluation.aggregate;
  double scoreSum = 0;
  for (const auto& result : evaluation.results) {
    ++a.totalItems;
    if (result.status == EvalItemStatus::passed) ++a.passedItems;
    if (result.status == EvalItemStatus::failed) ++a.failedItems;
    if (result.status == EvalItemStatus::error) ++a.errorItems;
    scoreSum += static_cast<double>(result.responseQuality.score);
    for (const auto& v : result.gateViolations) {
      if (v.blocking) ++a.blockingViolations;
      if (v.severity == EvalViolationSeverity::high) ++a.highViolations;
    }
  }
  // No items give a mean of 0 instead of a division by zero.
  a.meanScore = a.totalItems == 0 ? 0.0 : scoreSum / static_cast<double>(a.totalItems);
  // The mean is rounded to the nearest whole score before the tier lookup, so 89.5 is looked up as
  // 90.
  a.overallTier = std::string(PromptResponseQualityReport::tierForScore(std::llround(a.meanScore)));
  // Without baseline tokens the percentage stays unset, which differs from a change of 0%.
  if (baselineTokens >= 1) {
    a.tokenDeltaPercent = (static_cast<double>(currentTokens) - static_cast<double>(baselineTokens)) /
                          static_cast<double>(baselineTokens) * 100.0;
  }
  // Execution errors reported by the caller win: the run is then partial even with blocking
  // violations. An empty run without errors passes.
  evaluation.status = hadExecutionErrors ? EvalRunStatus::partial
                                         : (a.blockingViolations > 0 ? EvalRunStatus::failed : EvalRunStatus::passed);
  return evaluation;
}

}  // namespace skorvel
