#pragma once

// The wire side of live evaluations: the optional model catalogue ("GET /api/tags" on the
// endpoint's scheme, host and port), model matching, the chat-completions request body, the POST
// exchange and the reading of its reply. A bearer token goes only over https or to this computer
// (the HTTP client refuses anything else before it reaches the network).

#include <expected>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Platform/Concurrency/Task.h"
#include "Platform/Services/HttpClient.h"
#include "Skorvel/Evals/EvalModels.h"

namespace skorvel {

struct EvalLiveResult {
  std::string responseBody;
  std::optional<std::int64_t> promptTokens;
  std::optional<std::int64_t> completionTokens;
  friend bool operator==(const EvalLiveResult&, const EvalLiveResult&) = default;
};

// A failed live call: the runner's own failures or the transport's.
struct EvalRunnerError {
  enum class Kind { invalidEndpoint, httpFailure, invalidHTTPResponse, transport };
  Kind kind = Kind::transport;
  std::string endpoint;
  int statusCode = 0;
  std::string bodySnippet;
  platform::services::HttpError transportError = platform::services::HttpError::networkFailure;

  std::string errorDescription() const;
};

// Model names, trimmed and lower-cased.
using EvalModelCatalog = std::set<std::string>;

class EvalGateway {
 public:
  EvalGateway() = delete;

  static std::optional<std::string> catalogURL(std::string_view endpoint);
  static EvalModelCatalog parseModelCatalog(std::string_view body);
  static bool modelIsAvailable(std::string_view model, const EvalModelCatalog& catalog);
  static std::optional<std::string> extractModelFromRequestBody(std::string_view requestBody);
  static std::string makeLiveRequestBody(std::string_view requestText, const std::optional<std::string>& modelOverride);
  static EvalLiveResult parseLiveResponse(std::string_view body);

  // Absent at once when `requiredModels` is empty; absent on every failure.
  static platform::concurrency::Task<std::optional<EvalModelCatalog>> fetchModelCatalogIfNeeded(
      platform::services::HttpClient& http, EvalGatewayConfig gateway, std::set<std::string> requiredModels);
  static platform::concurrency::Task<std::expected<EvalLiveResult, EvalRunnerError>> executeLive(
      platform::services::HttpClient& http, std::string requestBody, EvalGatewayConfig gateway,
      std::optional<std::string> modelOverride);
};

}  // namespace skorvel
