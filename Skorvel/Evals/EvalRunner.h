#pragma once

// Runs one evaluation set once. Replay mode scores the stored baseline responses (from the chosen
// snapshot when given) and can check that the snapshot was taken under the same analyzer,
// tokenizer, normalisation, locale and gate policy; live mode sends each request to the gateway.
// Items run one after another on the runner's own serial queue; single-item failures are recorded
// in the run, which never fails as a whole. The gate engine decides every status.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Concurrency/SerialQueue.h"
#include "Platform/Concurrency/Task.h"
#include "Platform/Services/HttpClient.h"
#include "Skorvel/Evals/EvalGateway.h"
#include "Skorvel/Evals/EvalModels.h"
#include "Skorvel/Insights/PromptResponseQualityAnalyzer.h"

namespace skorvel {

struct EvalRunRequest {
  EvalSet evalSet;
  EvalRunMode mode = EvalRunMode::replay;
  std::optional<TraceRuntimeFilter> runtime;
  std::optional<EvalRun> baselineRun;
  std::optional<EvalReplaySnapshot> snapshot;
  bool deterministicReplay = false;
  EvalGatewayConfig gateway;
};

class EvalRunner {
 public:
  static constexpr std::string_view analyzerVersion = PromptResponseQualityAnalyzer::analyzerTag;
  static constexpr std::string_view tokenizerVersion = "word-count-v1";
  static constexpr std::string_view normalizationVersion = "trim-lower-v1";

  // `http` must outlive the runner; the process-wide client when null.
  explicit EvalRunner(platform::services::HttpClient* http = nullptr);

  // Starts the run on the runner's queue; await the handle from any task.
  platform::concurrency::TaskHandle<EvalRun> start(EvalRunRequest request) const;
  // The run itself, on whatever executor awaits it.
  static platform::concurrency::Task<EvalRun> run(platform::services::HttpClient& http, EvalRunRequest request);

  // Synchronous; touches no runner state.
  static EvalReplaySnapshot makeReplaySnapshot(const EvalSet& evalSet, const std::optional<std::string>& name);

  struct ResolvedTarget {
    std::optional<TraceRuntimeFilter> runtime;
    std::optional<std::string> model;
    EvalPinResolutionSource source = EvalPinResolutionSource::none;
    std::optional<std::string> warning;
    std::optional<std::string> blockingError;
  };
  static ResolvedTarget resolveExecutionTarget(const EvalItem& item, const EvalSet& evalSet,
                                               std::optional<TraceRuntimeFilter> requestedRuntime,
                                               std::string_view requestBody,
                                               const std::optional<EvalModelCatalog>& availableModels,
                                               const std::optional<std::string>& gatewayDefaultModel);
  static std::vector<std::string> deterministicMismatchReasons(const std::optional<EvalReplaySnapshot>& snapshot,
                                                               const EvalSet& evalSet, bool deterministicReplay);
  // "2|1|1|20.00" for the default policy.
  static std::string gateDigest(const EvalGateConfig& config);
  static bool responseContainsCitationSignals(std::string_view text);
  // The user's locale ("en_US"), from the process environment.
  static std::string currentLocaleIdentifier();

 private:
  platform::services::HttpClient* http_;
  std::shared_ptr<platform::concurrency::SerialQueue> queue_;
};

}  // namespace skorvel
