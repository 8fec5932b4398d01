/*
 * Plays an evaluation set through item by item and turns the outcomes into one EvalRun. For each
 * item, run picks the request text, resolves runtime and model, takes the response from storage or
 * the gateway, and scores it; the collected results then pass through EvalGateEngine, whose output
 * fills the run. makeReplaySnapshot stamps a snapshot with versions, locale and gate digest, and
 * deterministicMismatchReasons later compares those same stamps, so the two must change together.
 * run is static and works only on its request and the HTTP client it is given.
 */
#include "Skorvel/Evals/EvalRunner.h"

#include <chrono>
#include <limits>
#include <cstdlib>
#include <map>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Foundation/Uuid.h"
#include "Skorvel/Evals/EvalGateEngine.h"
#include "Skorvel/Insights/PromptResponseQualityAnalyzer.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
namespace pf = platform::foundation;

// Adds token counts without signed overflow, which would be undefined. Overflow needs two operands
// of the same sign, so a positive a means the sum was too large and gives the maximum, otherwise
// it was too small and gives 0. A negative sum also becomes 0: 5 and -8 give 0.
std::int64_t saturatingSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return a > 0 ? std::numeric_limits<std::int64_t>::max() : 0;
  return sum < 0 ? 0 : sum;
}

std::int64_t highIssues(const PromptResponseQualityReport& report) {
  std::int64_t n = 0;
  for (const auto& issue : report.issues) n += issue.severity == PromptResponseIssueSeverity::high ? 1 : 0;
  return n;
}

// Builds the violations that the runner raises itself, before the gate engine sees the item. They
// always have high severity and a fresh id.
EvalGateViolation runnerViolation(EvalViolationType type, std::string message, std::string actual, std::string expected) {
  return {pf::makeUuid(), type, EvalViolationSeverity::high, std::move(message), std::move(actual), std::move(expected), true};
}

}  // namespace

EvalRunner::EvalRunner(platform::services::HttpClient* http)
    : http_(http), queue_(std::make_shared<pc::SerialQueue>("skorvel.eval-runner")) {}

// The request moves into the task, but the client is passed by reference and stays referenced by
// the coroutine until the run ends. It must therefore outlive the run, not just this call.
pc::TaskHandle<EvalRun> EvalRunner::start(EvalRunRequest request) const {
  auto& http = http_ ? *http_ : platform::services::HttpClient::shared();
  return pc::spawn(*queue_, run(http, std::move(request)));
}

// Snapshots store this text and compare it literally, so a change to the format or field order
// makes existing snapshots report a gate mismatch. The percentage is rounded to two decimals:
// 20.001 and 20.004 both read "20.00" and count as equal.
std::string EvalRunner::gateDigest(const EvalGateConfig& config) {
  return fmt::format("{}|{}|{}|{:.2f}", config.maxTierDropBands, config.failOnNewHighSeverityIssue ? 1 : 0,
                     config.failOnCitationBreach ? 1 : 0, config.maxTokenIncreasePercent);
}

bool EvalRunner::responseContainsCitationSignals(std::string_view text) {
  const std::string lower = pf::lowercased(text);
  // The text is lowercased before the search, so the signals must be lowercase too. "source:"
  // isn't contained in "sources:", which is why both are listed.
  for (std::string_view signal : {"http://", "https://", "source:", "sources:", "citation", "according to"}) {
    if (lower.find(signal) != std::string::npos) return true;
  }
  return false;
}

// The first variable that is set and not empty decides, even if it names the C locale and a later
// one names a language. The encoding and modifier are cut off: "de_DE.UTF-8" gives "de_DE", while
// "C.UTF-8" is cut to "C" and gives "en_US_POSIX".
std::string EvalRunner::currentLocaleIdentifier() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string id(value);
    if (auto cut = id.find_first_of(".@"); cut != std::string::npos) id.resize(cut);
    if (id.empty() || id == "C" || id == "POSIX") return "en_US_POSIX";
    return id;
  }
  return "en_US_POSIX";
}

EvalReplaySnapshot EvalRunner::makeReplaySnapshot(const EvalSet& evalSet, const std::optional<std::string>& name) {
  const EvalDate now = pf::currentDate();
  EvalReplaySnapshot snapshot;
  snapshot.id = pf::makeUuid();
  snapshot.evalSetID = evalSet.id;
  snapshot.name = evalNormalizedNonEmpty(name).value_or("Snapshot \u2022 " + evalLocalMinuteText(now));
  snapshot.createdAt = now;
  snapshot.itemCount = static_cast<std::int64_t>(evalSet.items.size());
  // Copies request, baseline response and pins out of each item, so later edits to the set don't
  // change what the snapshot holds. The item's id is kept because run uses it to match the copy to
  // the item.
  for (const auto& item : evalSet.items) {
    snapshot.items.push_back({pf::makeUuid(), item.id, item.label, item.requestBody, item.responseBodyBaseline,
                              item.requiresCitations, item.pinnedRuntime, item.pinnedModel, item.pinStrictness});
  }
  snapshot.analyzerVersion = std::string(analyzerVersion);
  snapshot.tokenizerVersion = std::string(tokenizerVersion);
  snapshot.normalizationVersion = std::string(normalizationVersion);
  snapshot.localeIdentifier = currentLocaleIdentifier();
  snapshot.gateConfigDigest = gateDigest(evalSet.gateConfig);
  return snapshot;
}

// An empty result means either that no check was asked for or that everything matches; run treats
// both alike. Without a snapshot there is nothing to compare, so that is the sole reason returned.
std::vector<std::string> EvalRunner::deterministicMismatchReasons(const std::optional<EvalReplaySnapshot>& snapshot,
                                                                  const EvalSet& evalSet, bool deterministicReplay) {
  if (!deterministicReplay) return {};
  if (!snapshot) return {"snapshot_missing"};
  std::vector<std::string> reasons;
  if (snapshot->analyzerVersion != analyzerVersion) reasons.emplace_back("analyzer_version");
  if (snapshot->tokenizerVersion != tokenizerVersion) reasons.emplace_back("tokenizer_version");
  if (snapshot->normalizationVersion != normalizationVersion) reasons.emplace_back("normalization_version");
  if (snapshot->localeIdentifier != currentLocaleIdentifier()) reasons.emplace_back("locale_identifier");
  // Compares with the set's present policy, so editing the gate settings after taking the snapshot
  // is reported as a mismatch.
  if (snapshot->gateConfigDigest != gateDigest(evalSet.gateConfig)) reasons.emplace_back("gate_config");
  return reasons;
}

// Resolves runtime and model separately. The runtime comes from the item's pin, then the set's
// pinned default, then the requested runtime, the set's default runtime and finally the gateway.
// The model comes from the item's pin, the set's pinned default, the request body, then the
// gateway default, and stays empty if none names one. A blocking error makes run skip execution; a
// warning is only recorded.
EvalRunner::ResolvedTarget EvalRunner::resolveExecutionTarget(const EvalItem& item, const EvalSet& evalSet,
                                                              std::optional<TraceRuntimeFilter> requestedRuntime,
                                                              std::string_view requestBody,
                                                              const std::optional<EvalModelCatalog>& availableModels,
                                                              const std::optional<std::string>& gatewayDefaultModel) {
  ResolvedTarget target;
  const TraceRuntimeFilter requested =
      requestedRuntime.value_or(evalSet.defaultRuntime.value_or(TraceRuntimeFilter::openClawGateway));
  EvalPinResolutionSource runtimeSource = EvalPinResolutionSource::fallback;
  TraceRuntimeFilter runtime = requested;
  if (item.pinnedRuntime) {
    runtime = *item.pinnedRuntime;
    runtimeSource = EvalPinResolutionSource::itemPin;
  } else if (evalSet.defaultPinnedRuntime) {
    runtime = *evalSet.defaultPinnedRuntime;
    runtimeSource = EvalPinResolutionSource::setDefault;
  }
  target.runtime = runtime;
  if (runtime != TraceRuntimeFilter::openClawGateway) {
    const std::string message = fmt::format("Pinned runtime '{}' is unavailable for live gateway evals.",
                                            TraceRuntimeFilters::title(runtime));
    // Only a required pin on the item itself blocks. A runtime from the set or the request falls
    // back to the gateway with a warning, even when the item's strictness is required.
    if (item.pinStrictness == EvalPinStrictness::required && runtimeSource == EvalPinResolutionSource::itemPin) {
      target.blockingError = message;
    } else {
      target.warning = message + " Falling back to OpenClaw Gateway runtime.";
      target.runtime = TraceRuntimeFilter::openClawGateway;
    }
  }

  EvalPinResolutionSource modelSource = EvalPinResolutionSource::none;
  const auto itemModel = evalNormalizedNonEmpty(item.pinnedModel);
  if (itemModel) {
    target.model = itemModel;
    modelSource = EvalPinResolutionSource::itemPin;
  } else if (auto setModel = evalNormalizedNonEmpty(evalSet.defaultPinnedModel)) {
    target.model = setModel;
    modelSource = EvalPinResolutionSource::setDefault;
  } else if (auto requestModel = EvalGateway::extractModelFromRequestBody(requestBody)) {
    target.model = requestModel;
    modelSource = EvalPinResolutionSource::requestPayload;
  } else if (auto fallbackModel = evalNormalizedNonEmpty(gatewayDefaultModel)) {
    target.model = fallbackModel;
    modelSource = EvalPinResolutionSource::fallback;
  }
  // Applies only to a required model pinned on the item, and only when a catalog is at hand. In
  // replay run passes none, so the check is skipped there. If the runtime already blocked, this
  // message replaces the earlier one.
  if (item.pinStrictness == EvalPinStrictness::required && itemModel && availableModels &&
      !EvalGateway::modelIsAvailable(*itemModel, *availableModels)) {
    target.blockingError = fmt::format("Pinned model '{}' is not available on the configured gateway.", *itemModel);
  }
  // The model's origin takes precedence. An item with a pinned runtime whose model was read from
  // the request body reports requestPayload; the runtime's origin shows only when no model was
  // found.
  target.source = modelSource == EvalPinResolutionSource::none ? runtimeSource : modelSource;
  return target;
}

pc::Task<EvalRun> EvalRunner::run(platform::services::HttpClient& http, EvalRunRequest request) {
  const EvalSet& set = request.evalSet;
  EvalRun run;
  run.startedAt = pf::currentDate();
  run.id = pf::makeUuid();

  // The map points into request.snapshot and set refers to request.evalSet, so request must stay
  // unmoved and unchanged until the loop is done. If an item id occurs twice in the snapshot,
  // try_emplace keeps the first.
  std::map<std::string, const EvalReplaySnapshotItem*> snapshotItems;
  if (request.snapshot) {
    for (const auto& item : request.snapshot->items) snapshotItems.try_emplace(item.itemID, &item);
  }
  const auto reasons = deterministicMismatchReasons(request.snapshot, set, request.deterministicReplay);
  std::set<std::string> requiredModels;
  for (const auto& item : set.items) {
    if (auto model = evalNormalizedNonEmpty(item.pinnedModel)) requiredModels.insert(*model);
  }
  std::optional<EvalModelCatalog> catalog;
  if (request.mode == EvalRunMode::live) {
    catalog = co_await EvalGateway::fetchModelCatalogIfNeeded(http, request.gateway, requiredModels);
  }

  bool hadExecutionErrors = false;
  std::vector<EvalRunItemResult> results;
  for (const auto& item : set.items) {
    const auto found = snapshotItems.find(item.id);
    const EvalReplaySnapshotItem* frozen = found == snapshotItems.end() ? nullptr : found->second;
    const bool live = request.mode == EvalRunMode::live;
    // Live runs send the item's present request. Replay prefers the snapshot's copy and uses the
    // item's own text when the snapshot has no entry for it.
    const std::string requestText = evalTrimmed(live || !frozen ? item.requestBody : frozen->requestBody);
    std::string stored;
    // A snapshot entry without a response falls back to the item's present baseline; with neither,
    // the stored response stays empty and is scored as such.
    if (frozen && frozen->responseBodyBaseline) {
      stored = evalTrimmed(*frozen->responseBodyBaseline);
    } else if (item.responseBodyBaseline) {
      stored = evalTrimmed(*item.responseBodyBaseline);
    }
    const auto target =
        resolveExecutionTarget(item, set, request.runtime, requestText, catalog, request.gateway.defaultModel);

    EvalRunItemResult result;
    result.id = pf::makeUuid();
    result.itemID = item.id;
    result.label = item.label;
    result.requestBody = requestText;
    std::optional<EvalLiveResult> liveResult;
    if (target.blockingError) {
      hadExecutionErrors = true;
      result.executionError = target.blockingError;
      result.status = EvalItemStatus::error;
      result.gateViolations.push_back(
          runnerViolation(EvalViolationType::pinUnavailable, *target.blockingError, "unavailable", "available"));
    } else if (live) {
      const auto began = std::chrono::steady_clock::now();
      auto outcome = co_await EvalGateway::executeLive(http, requestText, request.gateway, target.model);
      // Measured before the outcome is checked, so failed calls get a duration too. The steady
      // clock keeps changes to the system time out of the figure.
      const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - began;
      result.metrics.durationMs = elapsed.count();
      if (outcome) {
        liveResult = *outcome;
        result.responseBody = outcome->responseBody;
      } else {
        hadExecutionErrors = true;
        result.executionError = outcome.error().errorDescription();
        result.status = EvalItemStatus::error;
      }
    } else {
      result.responseBody = stored;
      // The reasons were worked out once for the whole run, so every replayed item that isn't
      // blocked gets the same violation. The stored response is kept and still scored, and no
      // executionError is set.
      if (request.deterministicReplay && !reasons.empty()) {
        hadExecutionErrors = true;
        result.gateViolations.push_back(runnerViolation(
            EvalViolationType::determinismMismatch,
            fmt::format("Deterministic replay mismatch: {}", fmt::join(reasons, "; ")),
            fmt::format("{}", fmt::join(reasons, " | ")),
            "Snapshot metadata matches analyzer/tokenizer/locale configuration"));
      }
    }
    // Scoring also runs for items that were blocked or failed, so their results still carry
    // quality reports and metrics.
    result.requestQuality = PromptResponseQualityAnalyzer::analyzeRequest(requestText);
    result.responseQuality = PromptResponseQualityAnalyzer::analyzeResponse(result.responseBody, requestText);
    // Each side falls back to the word count on its own. With 120 prompt tokens reported, no
    // completion count and an 80-word response, the total is 120 + 80 = 200.
    result.metrics.requestTokenEstimate =
        liveResult && liveResult->promptTokens ? *liveResult->promptTokens : result.requestQuality.wordCount;
    result.metrics.responseTokenEstimate =
        liveResult && liveResult->completionTokens ? *liveResult->completionTokens : result.responseQuality.wordCount;
    result.metrics.totalTokens = saturatingSum(result.metrics.requestTokenEstimate, result.metrics.responseTokenEstimate);
    result.metrics.citationDetected =
        !result.executionError && responseContainsCitationSignals(result.responseBody);
    result.metrics.highIssueCount = highIssues(result.responseQuality);
    result.resolvedRuntime = target.runtime;
    result.resolvedModel = target.model;
    result.pinResolutionSource = target.source;
    result.pinWarning = target.warning;
    results.push_back(std::move(result));
  }

  // The results are moved away here, so the run must take its items from the evaluation.
  // hadExecutionErrors also covers replay mismatches, which aren't visible as an executionError on
  // an item.
  auto evaluation = EvalGateEngine::evaluate(set, std::move(results), request.baselineRun, hadExecutionErrors);
  run.evalSetID = set.id;
  run.completedAt = pf::currentDate();
  run.mode = request.mode;
  run.runtime = request.runtime;
  run.status = evaluation.status;
  run.items = std::move(evaluation.results);
  run.aggregate = std::move(evaluation.aggregate);
  if (request.baselineRun) {
    run.baselineRunID = request.baselineRun->id;
    run.baselineSelectionRunID = request.baselineRun->id;
  }
  if (request.snapshot) run.snapshotID = request.snapshot->id;
  run.deterministicReplay = request.deterministicReplay;
  co_return run;
}

}  // namespace skorvel
