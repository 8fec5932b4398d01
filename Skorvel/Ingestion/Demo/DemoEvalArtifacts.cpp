/*
 * Fabricates a linked evaluation history from a list of traces. Work runs one way: templates and
 * traces give sets, sets give snapshots, and runs and queue jobs come last because they cite set
 * and snapshot ids. Ids are built from fixed names, so they repeat from call to call, and times
 * are subtracted from the one `now` passed in. Item outcomes are scripted by position, while the
 * quality readings come from the analyzer.
 */
#include "Skorvel/Ingestion/Demo/DemoEvalArtifacts.h"

#include <algorithm>
#include <map>
#include <set>

#include <fmt/format.h>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Evals/EvalRunner.h"
#include "Skorvel/Insights/PromptResponseQualityAnalyzer.h"
#include "Skorvel/Services/TraceRuntimeClassifier.h"

namespace skorvel {
namespace {

namespace tk = zolva::tracekit;

// The templates fill this by position, and several neighbouring fields are strings, so reordering
// fields would still compile while mixing up their values.
struct SetTemplate {
  std::string id, name, details;
  std::vector<std::string> labels;
  TraceRuntimeFilter runtime;
  EvalRunMode mode;
  std::string model, tag;
  EvalGateConfig gate;
};

// A template's place in this list is its `k` below, which sets its time offsets, its first trace
// and its run outcomes. Moving an entry therefore moves the scripted error run (k = 1) and the
// larger token deltas (k = 2) to another set.
const std::vector<SetTemplate>& templates() {
  static const std::vector<SetTemplate> all = {
      {"demo-release-gate", "Demo Release Gate", "Replay checks tied to the ZolvaViewer demo trace corpus.",
       {"Citation coverage", "Tool route accuracy", "Latency budget", "Runtime pin stability"},
       TraceRuntimeFilter::coreML, EvalRunMode::replay, "llama-3.2-3b-coreml", "release", {2, true, true, 20}},
      {"demo-safety-citations", "Safety + Citations",
       "Demo grounding and policy checks across Field Copilot and Support Desk sessions.",
       {"Grounded final answer", "Policy refusal quality", "Evidence trace links"},
       TraceRuntimeFilter::foundationModels, EvalRunMode::replay, "apple-foundation-language", "safety",
       {1, true, true, 18}},
      {"demo-latency-budget", "Latency Budget",
       "Demo TTFT, token throughput, and thermal budget regressions for on-device inference.",
       {"TTFT below target", "Thermal stays nominal", "Token budget regression"}, TraceRuntimeFilter::mlx,
       EvalRunMode::replay, "qwen2.5-coder-7b-mlx", "latency", {2, true, false, 12}},
      {"demo-live-regression", "Live Regression Watch",
       "Demo live smoke checks for gateway and local runtime changes before release promotion.",
       {"Gateway route selection", "Tool timeout recovery", "Streaming completion integrity"},
       TraceRuntimeFilter::ollama, EvalRunMode::live, "llama3.1:8b", "live", {2, true, true, 25}},
  };
  return all;
}

constexpr const char* kBaselineResponse =
    "The response is acceptable when it cites trace evidence, explains runtime behavior, and keeps token and latency "
    "budgets within the configured gate.";
// The failing and passing texts go through the response analyzer in makeResult, so rewording them
// can change the quality readings. Status and citation flags are set by hand and do not follow the
// wording.
constexpr const char* kFailingResponse = "The response is missing supporting evidence and cites stale workspace policy.";
constexpr const char* kPassingResponse =
    "The response is grounded in the selected trace and explains the runtime behavior clearly.";

// Each bound belongs to the higher tier. The latest runs' 0.73 gives B and 0.58 gives C.
std::string tierFor(double score) {
  if (score >= 0.92) return "S";
  if (score >= 0.85) return "A";
  if (score >= 0.72) return "B";
  return "C";
}

// Needs at least one trace, since the trace index is taken modulo their count; `make` returns
// early on an empty list.
EvalSet makeSet(const SetTemplate& t, int k, const std::vector<tk::Trace>& traces, EvalDate now) {
  EvalSet set;
  set.id = t.id;
  set.name = t.name;
  set.details = t.details;
  set.createdAt = now - (7200 + 600 * k);
  set.updatedAt = now - (90 + 120 * k);
  const std::size_t c = traces.size();
  for (std::size_t d = 0; d < t.labels.size(); ++d) {
    // Each set starts one trace further on and wraps round. With 4 traces, set k = 3 takes traces
    // 3, 0 and 1; with a single trace every item shares it.
    const tk::Trace& trace = traces[(static_cast<std::size_t>(k) + d) % c];
    const TraceRuntimeFilter runtime = TraceRuntimeClassifier::classify(trace).runtime;
    EvalItem item;
    item.id = fmt::format("{}-case-{}", t.id, d + 1);
    item.sourceTraceID = trace.id();
    item.label = t.labels[d] + " \u00B7 " + trace.displayName();
    item.requestBody = "Evaluate " + platform::foundation::lowercased(t.labels[d]) +
                       " for the captured ZolvaViewer demo trace " + trace.displayName() +
                       ". Include release risk, trace evidence, runtime behavior, and any gating concern.";
    item.responseBodyBaseline = std::string(kBaselineResponse);
    // Only the second item of the latency set, the thermal check, goes without citations. The test
    // is by tag and position, so reordering that set's labels would exempt another check.
    item.requiresCitations = !(t.tag == "latency" && d == 1);
    item.tags = {"demo", t.tag, std::string(TraceRuntimeFilters::shortName(runtime))};
    item.createdAt = now - (1600 + 240 * k + 45 * static_cast<double>(d));
    // The runtime is pinned to what the trace itself is classified as, while the model comes from
    // the template. The item's runtime can thus differ from the set's default runtime.
    item.pinnedRuntime = runtime;
    item.pinnedModel = t.model;
    // Live sets only prefer their pin; replay sets require it.
    item.pinStrictness = t.mode == EvalRunMode::live ? EvalPinStrictness::preferred : EvalPinStrictness::required;
    set.items.push_back(std::move(item));
  }
  set.defaultRuntime = t.runtime;
  set.defaultRunMode = t.mode;
  set.gateConfig = t.gate;
  set.defaultPinnedRuntime = t.runtime;
  set.defaultPinnedModel = t.model;
  return set;
}

// Copies each item's request, baseline and pins under a new "snapshot-" id, keeping the item's own
// id beside it so the two can be matched.
EvalReplaySnapshot makeEvalSnapshot(const std::string& id, const EvalSet& set, EvalDate createdAt) {
  EvalReplaySnapshot s;
  s.id = id;
  s.evalSetID = set.id;
  s.name = set.name + " snapshot";
  s.createdAt = createdAt;
  s.itemCount = static_cast<std::int64_t>(set.items.size());
  for (const auto& item : set.items) {
    s.items.push_back({"snapshot-" + item.id, item.id, item.label, item.requestBody, item.responseBodyBaseline,
                       item.requiresCitations, item.pinnedRuntime, item.pinnedModel, item.pinStrictness});
  }
  s.analyzerVersion = std::string(EvalRunner::analyzerVersion);
  s.tokenizerVersion = "demo";
  s.normalizationVersion = "demo";
  s.localeIdentifier = EvalRunner::currentLocaleIdentifier();
  // The digest joins the set id with two gate limits, and the cast drops any fraction of the
  // percentage. Changes to other gate settings leave it the same.
  s.gateConfigDigest = fmt::format("{}-{}-{}", set.id, set.gateConfig.maxTierDropBands,
                                   static_cast<std::int64_t>(set.gateConfig.maxTokenIncreasePercent));
  return s;
}

// `a` is the item's position and only raises the request token estimate, by 40 per step: 820, 860,
// 900. When both flags are set, erroring wins, so an item gets one status and at most one
// violation.
EvalRunItemResult makeResult(const EvalItem& item, std::size_t a, bool failing, bool erroring, const std::string& runID) {
  EvalRunItemResult r;
  const bool bad = failing || erroring;
  r.id = "result-" + runID + "-" + item.id;
  r.itemID = item.id;
  r.label = item.label;
  r.requestBody = item.requestBody;
  r.responseBody = bad ? kFailingResponse : kPassingResponse;
  r.requestQuality = PromptResponseQualityAnalyzer::analyzeRequest(item.requestBody);
  r.responseQuality = PromptResponseQualityAnalyzer::analyzeResponse(r.responseBody, item.requestBody);
  r.metrics.requestTokenEstimate = 820 + 40 * static_cast<std::int64_t>(a);
  r.metrics.responseTokenEstimate = bad ? 420 : 360;
  r.metrics.totalTokens = bad ? 1240 : 1180;
  r.metrics.durationMs = bad ? 1420.0 : 740.0;
  r.metrics.citationDetected = !bad;
  r.metrics.highIssueCount = bad ? 1 : 0;
  if (erroring) {
    r.gateViolations.push_back({"runtime-" + item.id, EvalViolationType::pinUnavailable, EvalViolationSeverity::high,
                                "Pinned runtime unavailable", "Runtime returned an execution error",
                                "Pinned runtime completes replay", true});
    r.status = EvalItemStatus::error;
    r.executionError = "Replay failed because the pinned runtime could not reproduce the trace envelope.";
    r.pinWarning = "Pinned runtime missing in demo deployment";
  } else if (failing) {
    r.gateViolations.push_back({"citation-" + item.id, EvalViolationType::citationBreach, EvalViolationSeverity::high,
                                "Citation evidence missing", "0 supporting trace links",
                                "At least one trace-backed citation", true});
    r.status = EvalItemStatus::failed;
  } else {
    r.status = EvalItemStatus::passed;
  }
  r.resolvedRuntime = item.pinnedRuntime;
  r.resolvedModel = item.pinnedModel;
  r.pinResolutionSource = EvalPinResolutionSource::itemPin;
  return r;
}

// Status and score are taken as given, not worked out from the items, so the caller must keep them
// in line with the failed and error indices. Indices are positions in `set.items`; one past the
// end matches nothing.
EvalRun makeEvalRun(const std::string& id, const EvalSet& set, EvalRunStatus status, double score, EvalDate startedAt,
                    std::optional<EvalDate> completedAt, EvalRunMode mode, const std::optional<std::string>& snapshotID,
                    const std::set<std::size_t>& failedIndices, std::optional<std::size_t> errorIndex,
                    double tokenDeltaPercent, const std::optional<std::string>& baselineRunID) {
  EvalRun run;
  run.id = id;
  run.evalSetID = set.id;
  run.startedAt = startedAt;
  run.completedAt = completedAt;
  run.mode = mode;
  run.runtime = set.defaultRuntime;
  run.status = status;
  run.snapshotID = snapshotID;
  run.deterministicReplay = mode == EvalRunMode::replay;
  run.baselineRunID = baselineRunID;
  run.baselineSelectionRunID = baselineRunID;
  for (std::size_t a = 0; a < set.items.size(); ++a) {
    const bool erroring = errorIndex && *errorIndex == a;
    run.items.push_back(makeResult(set.items[a], a, failedIndices.contains(a), erroring, id));
  }
  // Counted from the finished results, so this has to follow the item loop. The latest run of k =
  // 1 has 3 items, one failed and one in error: 1 passed, 2 blocking and 2 high violations.
  auto& g = run.aggregate;
  g.totalItems = static_cast<std::int64_t>(run.items.size());
  for (const auto& r : run.items) {
    if (r.status == EvalItemStatus::failed) ++g.failedItems;
    if (r.status == EvalItemStatus::error) ++g.errorItems;
    for (const auto& v : r.gateViolations) {
      if (v.blocking) ++g.blockingViolations;
      if (v.severity == EvalViolationSeverity::high) ++g.highViolations;
    }
  }
  g.passedItems = g.totalItems - g.failedItems - g.errorItems;
  g.meanScore = score;
  g.overallTier = tierFor(score);
  g.tokenDeltaPercent = tokenDeltaPercent;
  return run;
}

}  // namespace

EvalArtifacts DemoEvalArtifacts::make(const std::vector<tk::Trace>& traces, EvalDate now) {
  // Besides giving an empty result, this guards the modulo by trace count in makeSet.
  if (traces.empty()) return EvalArtifacts::empty();
  EvalArtifacts artifacts;
  const auto& all = templates();
  for (std::size_t k = 0; k < all.size(); ++k) artifacts.sets.push_back(makeSet(all[k], static_cast<int>(k), traces, now));

  std::map<std::string, std::string> snapshotOfSet;
  // Counts snapshots, not sets. The two agree while the replay sets come first in the templates.
  int j = 0;
  for (const auto& set : artifacts.sets) {
    if (set.defaultRunMode != EvalRunMode::replay) continue;
    // The offsets keep the story in order: for k = 0 the items date from 1600 s or more before
    // `now`, the snapshot from 1400 s and the oldest run from 1180 s.
    artifacts.snapshots.push_back(makeEvalSnapshot("demo-snapshot-" + set.id, set, now - (1400 + 220 * j)));
    snapshotOfSet[set.id] = artifacts.snapshots.back().id;
    ++j;
  }
  // The live set has no snapshot, so its runs carry none.
  auto snapshotFor = [&](const std::string& setID) -> std::optional<std::string> {
    auto found = snapshotOfSet.find(setID);
    if (found == snapshotOfSet.end()) return std::nullopt;
    return found->second;
  };

  std::vector<EvalRun> runs;
  for (std::size_t kk = 0; kk < artifacts.sets.size(); ++kk) {
    const auto& set = artifacts.sets[kk];
    const int k = static_cast<int>(kk);
    // At least 1, so that the modulo below also holds for a set without items.
    const std::size_t n = std::max<std::size_t>(set.items.size(), 1);
    const std::size_t f = kk % n;
    // Named ahead of its run because the latest and warning runs, pushed first, cite it as their
    // baseline.
    const std::string green = "demo-run-" + set.id + "-green";
    const auto snapshot = snapshotFor(set.id);
    const auto mode = set.defaultRunMode;
    // The failed item shifts with the set: k = 0 fails item 0 of 4, while k = 1 fails item 1 of 3
    // and puts item (1 + 1) % 3 = 2 in error.
    runs.push_back(makeEvalRun("demo-run-" + set.id + "-latest", set, k == 1 ? EvalRunStatus::error : EvalRunStatus::failed,
                               k == 1 ? 0.58 : 0.73 + 0.02 * k, now - (160 + 110 * k), now - (130 + 110 * k), mode,
                               snapshot, {f}, k == 1 ? std::optional<std::size_t>((f + 1) % n) : std::nullopt,
                               k == 2 ? 31 : 18, green));
    // Fails the item after the one the latest run fails, wrapping at the end: for k = 2, (2 + 1) %
    // 3 = 0.
    runs.push_back(makeEvalRun("demo-run-" + set.id + "-warning", set, EvalRunStatus::partial, 0.82 + 0.015 * k,
                               now - (620 + 160 * k), now - (590 + 160 * k), mode, snapshot, {(f + 1) % n}, std::nullopt,
                               k == 2 ? 16 : 11, green));
    // The baseline itself: no failures and no baseline of its own. Its score drops 0.02 per set,
    // from 0.96 to 0.90 over four sets, so the 0.88 floor would matter only with more.
    runs.push_back(makeEvalRun(green, set, EvalRunStatus::passed, std::max(0.96 - 0.02 * k, 0.88), now - (1180 + 220 * k),
                               now - (1150 + 220 * k), mode, snapshot, {}, std::nullopt, k + 3, std::nullopt));
  }
  // Newest first; runs with equal dates keep the order they were pushed in.
  std::stable_sort(runs.begin(), runs.end(), [](const EvalRun& a, const EvalRun& b) { return a.sortDate() > b.sortDate(); });
  artifacts.runs = std::move(runs);

  const std::size_t jobCount = std::min<std::size_t>(3, artifacts.sets.size());
  for (std::size_t q = 0; q < jobCount; ++q) {
    const auto& set = artifacts.sets[q];
    EvalQueuedJob job;
    job.id = "demo-queue-" + set.id;
    job.evalSetID = set.id;
    job.evalSetName = set.name;
    job.mode = set.defaultRunMode;
    job.runtime = set.defaultRuntime;
    job.snapshotID = snapshotFor(set.id);
    job.deterministicReplay = set.defaultRunMode == EvalRunMode::replay;
    // Only the second job is under way: queued 80 + 45 = 125 s before `now` and started 36 s
    // before it. The pending ones have no start time.
    job.status = q == 1 ? EvalQueueJobStatus::running : EvalQueueJobStatus::pending;
    job.queuedAt = now - (80 + 45 * static_cast<double>(q));
    if (q == 1) job.startedAt = now - 36;
    artifacts.queueJobs.push_back(std::move(job));
  }
  return artifacts;
}

}  // namespace skorvel
