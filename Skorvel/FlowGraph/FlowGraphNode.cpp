/*
 * Turns one telemetry span into a graph node: the constructor copies identity, times, texts and
 * token figures out of the span once, then derives the starting status and reveal phase from the
 * same data. Those copies are const, so afterwards only the tracked and layout members can change.
 * The numeric helpers turn loosely typed attribute values into Int64 and give 0 for whatever does
 * not fit.
 */
#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "Skorvel/FlowGraph/SpanRunState.h"

#include <cmath>
#include <limits>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Services/GenAIMessages.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel {

namespace {

using zolva::tracekit::TelemetryAttributeValue;
using zolva::tracekit::TelemetrySpan;
using TTA = TraceTelemetryAttributes;

constexpr std::size_t kPreviewCharacters = 120;

std::optional<std::string> preview(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  // The lookup already trims; a blank text never arrives here.
  return std::string(platform::foundation::prefixGraphemes(*text, kPreviewCharacters));
}

FlowNodeStatus initialStatus(const TelemetrySpan& span) { return spanStepStatus(span); }

// Only an end later than the start counts as finished. With start 10 and end 10, 5 output tokens
// give streaming and 0 tokens give started; metrics is not chosen here.
RevealPhase initialPhase(const TelemetrySpan& span, std::int64_t outputTokens) {
  if (span.endTime > span.startTime) return RevealPhase::complete;
  return outputTokens >= 1 ? RevealPhase::streaming : RevealPhase::started;
}

// Whole text: optional sign, then one or more ASCII digits, within Int64.
std::int64_t parseSignedDecimal(std::string_view s) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Empty text or a lone sign has no digits and counts as 0.
  if (i >= s.size()) return 0;
  // Accumulate as a negative number so that INT64_MIN fits.
  std::int64_t acc = 0;
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c < '0' || c > '9') return 0;
    int d = c - '0';
    // Division truncates toward zero, so this bound is exact for negative values. At acc =
    // -922337203685477580 the digit 8 still fits and gives INT64_MIN, while 9 gives the bound
    // -922337203685477579 and is rejected before the multiplication can overflow.
    if (acc < (kMin + d) / 10) return 0;
    acc = acc * 10 - d;
  }
  if (negative) return acc;
  // INT64_MIN has no positive counterpart, so the negation below would overflow.
  if (acc == kMin) return 0;
  return -acc;
}

}  // namespace

std::optional<RevealPhase> revealPhaseFromRawValue(int raw) {
  if (raw < 0 || raw > 3) return std::nullopt;
  return static_cast<RevealPhase>(raw);
}

std::int64_t FlowGraphNode::intAttribute(const TelemetryAttributeValue* value) {
  if (!value) return 0;
  if (auto i = value->asInt()) return *i;
  if (auto d = value->asDouble()) {
    double t = std::trunc(*d);
    // 2^63 is exactly representable; anything at or above it (or NaN) has no Int64.
    if (!std::isfinite(t) || t >= 9223372036854775808.0 || t < -9223372036854775808.0) return 0;
    return static_cast<std::int64_t>(t);
  }
  if (auto s = value->asString()) return parseSignedDecimal(*s);
  return 0;
}

FlowGraphNode::FlowGraphNode(const TelemetrySpan& span)
    : id(span.spanId.text()),
      spanId(id),
      parentSpanId(span.parentSpanId ? std::optional<std::string>(span.parentSpanId->text()) : std::nullopt),
      spanName(span.name),
      kind(FlowNodeKind::classify(span)),
      startTime(span.startTime),
      endTime(span.endTime),
      duration(span.endTime - span.startTime),
      model(TTA::stringValue(span.attributes, TTA::modelKeys)),
      agentName(TTA::stringValue(span.attributes, TTA::agentNameKeys)),
      toolName(TTA::stringValue(span.attributes, TTA::toolNameKeys)),
      inputTokens(TTA::intValue(span.attributes, TTA::inputTokenKeys).value_or(0)),
      outputTokens(TTA::intValue(span.attributes, TTA::outputTokenKeys).value_or(0)),
      tokensPerSecond(TTA::doubleValue(span.attributes, TTA::tokensPerSecondKeys)),
      ttftMs(TTA::doubleValue(span.attributes, TTA::ttftKeys)),
      promptPreview(preview(GenAIMessageReader::promptText(span))),
      completionPreview(preview(GenAIMessageReader::responseText(span))) {
  // Runs after the member initialisers, so outputTokens already holds the span's figure. The live
  // token members keep their defaults here.
  status.set(initialStatus(span));
  revealPhase.set(initialPhase(span, outputTokens));
}

}  // namespace skorvel
