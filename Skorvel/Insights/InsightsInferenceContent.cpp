/*
 * Collects what a trace says about its model call from attributes and messages spread over many
 * spans. For each text a preferred span is asked first and the others after it: the prompt is
 * searched forward in time, the response and thinking backward. Token sums and speeds come from
 * the inference spans, or from all spans if there are none. The redaction flag must be set last,
 * because it is inferred from which of the earlier fields were found.
 */
#include <limits>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Insights/InsightsTraceAnalysis.h"
#include "Skorvel/Services/GenAIMessages.h"
#include "Skorvel/Services/TokensCountedOnce.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel {

namespace fnd = platform::foundation;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;
using TTA = TraceTelemetryAttributes;

namespace {

// Counts graphemes, so a letter stored as a base plus a combining accent is one character.
std::int64_t characters(const std::string& s) { return static_cast<std::int64_t>(fnd::graphemeCount(s)); }

// Token sums saturate instead of wrapping.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  // Tested before adding, because signed overflow is undefined behaviour. With b = 10, an `a`
  // above max - 10 yields max.
  if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b) return std::numeric_limits<std::int64_t>::max();
  return a + b;
}

bool policyMeansRedaction(const std::string& policy) {
  const std::string p = fnd::lowercased(policy);
  // "hash" and "redact" match anywhere in the policy, so "Redacted" qualifies, but "always" must
  // be the whole text.
  return p.find("hash") != std::string::npos || p.find("redact") != std::string::npos || p == "always";
}

}  // namespace

InsightsInferenceContentSummary InsightsTraceAnalysis::inferenceContentSummary(const Trace& trace) {
  InsightsInferenceContentSummary s;
  const auto& spans = trace.spanVector();
  const auto ordered = trace.orderedSpans();
  const auto roots = trace.rootSpans();

  std::vector<const TelemetrySpan*> inference;
  for (const TelemetrySpan& span : spans)
    if (TTA::isInferenceSpan(span)) inference.push_back(&span);
  // These pointers must point into `spans`, since the token loop turns them back into indexes by
  // subtraction.
  std::vector<const TelemetrySpan*> tokenSpans = inference;
  if (tokenSpans.empty())
    for (const TelemetrySpan& span : spans) tokenSpans.push_back(&span);
  const TelemetrySpan* lead = !roots.empty() ? &roots.front() : (!ordered.empty() ? &ordered.front() : nullptr);
  // Last by position in the span vector, not in the time-ordered list.
  const TelemetrySpan* lastInference = inference.empty() ? nullptr : inference.back();

  auto textOn = [](const TelemetrySpan* span, const TTA::KeyList& keys) -> std::optional<std::string> {
    if (!span) return std::nullopt;
    return TTA::stringValue(span->attributes, keys);
  };
  auto backward = [&](const TTA::KeyList& keys) -> std::optional<std::string> {
    // The decrement inside the condition lets the unsigned index reach 0 without wrapping. The
    // latest span that has a value wins.
    for (std::size_t i = ordered.size(); i-- > 0;)
      if (auto v = TTA::stringValue(ordered[i].attributes, keys)) return v;
    return std::nullopt;
  };

  // Prompt and response come from the span's messages in whichever form they were recorded.
  auto promptOn = [](const TelemetrySpan* span) -> std::optional<std::string> {
    return span ? GenAIMessageReader::promptText(*span) : std::nullopt;
  };
  auto responseOn = [](const TelemetrySpan* span) -> std::optional<std::string> {
    return span ? GenAIMessageReader::responseText(*span) : std::nullopt;
  };
  s.requestBody = promptOn(lead);
  for (std::size_t i = 0; i < ordered.size() && !s.requestBody; ++i) s.requestBody = promptOn(&ordered[i]);

  // The last inference span is asked first, then the lead span, then the others from the latest
  // back.
  s.responseBody = responseOn(lastInference);
  if (!s.responseBody) s.responseBody = responseOn(lead);
  for (std::size_t i = ordered.size(); i-- > 0 && !s.responseBody;) s.responseBody = responseOn(&ordered[i]);

  for (std::size_t i = ordered.size(); i-- > 0 && !s.responseLength;) {
    auto v = TTA::intValue(ordered[i].attributes, TTA::responseLengthKeys);
    // Zero and negative lengths are ignored, so the search goes on to an earlier span.
    if (v && *v > 0) s.responseLength = v;
  }
  // A recorded length takes priority; the text is measured only when there is none.
  if (!s.responseLength && s.responseBody) s.responseLength = characters(*s.responseBody);

  s.thinkingBody = textOn(lastInference, TTA::thinkingTextKeys);
  if (!s.thinkingBody) s.thinkingBody = backward(TTA::thinkingTextKeys);

  std::optional<std::int64_t> thinkingLength;
  if (lastInference) {
    auto v = TTA::intValue(lastInference->attributes, TTA::thinkingLengthKeys);
    if (v && *v > 0) thinkingLength = v;
  }
  // The text may come from another span than the last inference one. With neither a length nor a
  // text, the result is 0.
  if (!thinkingLength && s.thinkingBody) thinkingLength = characters(*s.thinkingBody);
  s.thinkingLength = thinkingLength.value_or(0);

  // One forward pass for the mode, channel and privacy fields; each stops once found.
  for (const TelemetrySpan& span : ordered) {
    const auto& a = span.attributes;
    // The fields are filled independently, so they can come from different spans, each from the
    // earliest that has it.
    if (!s.inferenceMode) s.inferenceMode = TTA::stringValue(a, TTA::inferenceModeKeys);
    if (!s.inferenceChannel) s.inferenceChannel = TTA::stringValue(a, TTA::inferenceChannelKeys);
    if (!s.redactionPolicy) s.redactionPolicy = TTA::stringValue(a, TTA::redactionPolicyKeys);
    if (!s.promptHash) s.promptHash = TTA::stringValue(a, TTA::promptHashKeys);
    if (!s.promptLength) s.promptLength = TTA::intValue(a, TTA::promptLengthKeys);
    if (s.inferenceMode && s.inferenceChannel && s.redactionPolicy && s.promptHash && s.promptLength) break;
  }

  // Each run's tokens once: a span's only where none below it has a count of its own (an agent
  // reporting its whole run over its calls' counts).
  std::vector<char> hasCount(spans.size(), 0);
  // An input or an output count alone is enough to mark the span.
  for (std::size_t i = 0; i < spans.size(); ++i)
    hasCount[i] = TTA::intValue(spans[i].attributes, TTA::inputTokenKeys) || TTA::intValue(spans[i].attributes, TTA::outputTokenKeys);
  const std::vector<char> counted = TokensCountedOnce::counted(trace, hasCount);
  for (const TelemetrySpan* span : tokenSpans) {
    // If an agent span reports 300 input tokens over calls of 100 and 200, the calls are counted
    // and the sum is 300, not 600.
    if (counted[std::size_t(span - spans.data())]) {
      s.inputTokens = saturatingAdd(s.inputTokens, TTA::intValue(span->attributes, TTA::inputTokenKeys).value_or(0));
      s.outputTokens = saturatingAdd(s.outputTokens, TTA::intValue(span->attributes, TTA::outputTokenKeys).value_or(0));
    }
    // Speeds are not tied to `counted`: the first listed span with a value supplies each.
    if (!s.ttftMs) s.ttftMs = TTA::doubleValue(span->attributes, TTA::ttftKeys);
    if (!s.tokensPerSecond) s.tokensPerSecond = TTA::doubleValue(span->attributes, TTA::tokensPerSecondKeys);
  }

  const bool noTexts = !s.requestBody && !s.responseBody && !s.thinkingBody;
  // Redaction means that no text was found but something points to one. A prompt length of 120
  // without texts sets the flag; a single surviving text clears it, whatever the policy says. The
  // response length here can only be a recorded one, as there is no body to measure.
  s.isRedacted = noTexts && (s.promptHash || s.promptLength || s.responseLength ||
                             (s.redactionPolicy && policyMeansRedaction(*s.redactionPolicy)));
  return s;
}

}  // namespace skorvel
