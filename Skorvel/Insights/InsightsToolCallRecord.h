#pragma once

// One tool call of a trace: explicit (a tool span) or inferred (from status messages, error
// descriptions, event messages and structured tool events).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skorvel {

enum class InsightsToolCallKind { explicit_, inferred };
enum class InsightsToolCallSource { span, status, error, event };
enum class InsightsToolCallConfidence { high, medium, low };

// Raw values are the case names ("explicit", "inferred"; "span", ...; "high", ...).
std::string_view rawValue(InsightsToolCallKind kind);
std::string_view rawValue(InsightsToolCallSource source);
std::string_view rawValue(InsightsToolCallConfidence confidence);
std::optional<InsightsToolCallKind> insightsToolCallKindFromRawValue(std::string_view text);
std::optional<InsightsToolCallSource> insightsToolCallSourceFromRawValue(std::string_view text);
std::optional<InsightsToolCallConfidence> insightsToolCallConfidenceFromRawValue(std::string_view text);

struct InsightsToolPayloadMeta {
  std::optional<std::int64_t> argumentsLength;  // characters
  std::optional<std::string> argumentsHash;
  std::optional<std::int64_t> resultLength;
  std::optional<std::string> resultHash;
  std::optional<std::string> resultPreview;
  std::optional<double> durationMs;
  std::optional<bool> overridesApplied;
  std::optional<std::string> argumentsPreview;

  friend bool operator==(const InsightsToolPayloadMeta&, const InsightsToolPayloadMeta&) = default;
};

struct InsightsToolCallRecord {
  std::string id;
  InsightsToolCallKind kind = InsightsToolCallKind::inferred;
  std::string name;
  std::optional<std::string> callID;
  std::optional<std::string> type;
  std::optional<double> durationMs;
  bool isError = false;
  InsightsToolCallSource source = InsightsToolCallSource::span;
  InsightsToolCallConfidence confidence = InsightsToolCallConfidence::low;
  std::string reason;
  double observedAt = 0;  // seconds since 2001-01-01 UTC
  InsightsToolPayloadMeta payload;
  // The span the call was seen on (its tool span, or the span whose status or event named it).
  std::optional<std::string> sourceSpanId;

  friend bool operator==(const InsightsToolCallRecord&, const InsightsToolCallRecord&) = default;
};

}  // namespace skorvel
