#pragma once

// What a trace says about its model call: prompt, response and thinking texts (trimmed, never
// shortened), their lengths in characters, content-privacy facts, token sums and speeds.

#include <cstdint>
#include <optional>
#include <string>

namespace skorvel {

struct InsightsInferenceContentSummary {
  std::optional<std::string> requestBody;
  std::optional<std::string> responseBody;
  std::optional<std::int64_t> responseLength;
  std::optional<std::string> thinkingBody;
  std::int64_t thinkingLength = 0;
  std::optional<std::string> inferenceMode;
  std::optional<std::string> inferenceChannel;
  bool isRedacted = false;
  std::optional<std::string> redactionPolicy;
  std::optional<std::string> promptHash;
  std::optional<std::int64_t> promptLength;
  std::int64_t inputTokens = 0;
  std::int64_t outputTokens = 0;
  std::optional<double> ttftMs;
  std::optional<double> tokensPerSecond;

  friend bool operator==(const InsightsInferenceContentSummary&, const InsightsInferenceContentSummary&) = default;
};

}  // namespace skorvel
