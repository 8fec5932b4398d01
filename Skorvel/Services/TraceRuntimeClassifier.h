#pragma once

// Decides which inference runtime produced a trace, from its span attributes, with a confidence,
// a reason code and the evidence the decision rests on.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/Services/OpenClawTraceSourceKind.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

enum class TraceRuntimeDetectionConfidence { high, medium, low, none };

/// "high", "medium", "low", "none".
std::string_view rawValue(TraceRuntimeDetectionConfidence confidence);
std::optional<TraceRuntimeDetectionConfidence> confidenceFromRawValue(std::string_view raw);

/// One observation behind a decision.
struct TraceRuntimeEvidence {
  std::string id;  // span id, ":" and the key
  std::string spanID;
  std::string spanName;
  std::string key;
  std::string rawValue;
  std::string normalizedValue;
  std::optional<TraceRuntimeFilter> matchedRuntime;  // absent for an unrecognised runtime name
  std::string reason;
  TraceRuntimeDetectionConfidence confidence = TraceRuntimeDetectionConfidence::none;

  friend bool operator==(const TraceRuntimeEvidence&, const TraceRuntimeEvidence&) = default;

  /// Compact JSON object keyed by the field names; "matchedRuntime" left out when absent.
  std::string toJson() const;
  /// Every key but "matchedRuntime" is required.
  static std::optional<TraceRuntimeEvidence> fromJson(std::string_view json);
};

struct TraceRuntimeClassification {
  TraceRuntimeFilter runtime = TraceRuntimeFilter::other;
  TraceRuntimeDetectionConfidence confidence = TraceRuntimeDetectionConfidence::none;
  std::string reason;
  std::vector<TraceRuntimeEvidence> evidence;

  friend bool operator==(const TraceRuntimeClassification&, const TraceRuntimeClassification&) = default;
};

/// What the runtime decision reads from one attribute text, remembered per distinct string value.
/// Spans of a trace (and traces of one source) repeat a handful of runtime and model names, so one
/// memo shared by many scans lower-cases and classifies each of them once. Not thread-safe.
class TraceRuntimeTextMemo {
public:
  struct Traits {
    bool lowerIsTrue = false;             // lower-cased text is "true"
    bool lowerIsOpenClawGateway = false;  // lower-cased text is "openclaw_gateway"
    bool lowerHasDiagnostics = false;     // lower-cased text contains "diagnostics"
    bool normalizedIsTrue = false;        // normalized text is "true"
    bool normalizedHasGateway = false;    // normalized text contains "gateway"
    std::optional<TraceRuntimeFilter> runtimeToken;  // the runtime the normalized text names (also as a provider)
    std::optional<TraceRuntimeFilter> modelHint;     // the runtime a model name hints at
  };
  /// The traits of an attribute value (string values remembered, others worked out each time).
  Traits of(const zolva::tracekit::TelemetryAttributeValue& value);
  /// The traits worked out afresh, with the caller's buffers.
  static Traits traitsOf(const zolva::tracekit::TelemetryAttributeValue& value, std::string& buffer,
                         std::string& scratch);

private:
  struct Entry {
    bool used = false;
    std::string text;
    Traits traits;
  };
  std::array<Entry, 32> entries_{};
  std::string buffer_;
  std::string scratch_;
};

/// The decision of `detectRuntime`, fed one span at a time (in the trace's stored order) with the
/// attribute values it reads, so callers that already index a span's attributes need no further
/// lookups.
class TraceRuntimeScan {
public:
  using AttributeValue = zolva::tracekit::TelemetryAttributeValue;
  /// One span's values of the keys the decision reads; null where the span lacks the key.
  struct Signals {
    const AttributeValue* openClawGateway = nullptr;
    const AttributeValue* runtime = nullptr;
    const AttributeValue* openClawMode = nullptr;
    const AttributeValue* providers[2] = {nullptr, nullptr};  // TraceRuntimeClassifier::providerSignalKeys
    const AttributeValue* requestModel = nullptr;
    const AttributeValue* responseModel = nullptr;
  };
  explicit TraceRuntimeScan(std::string_view traceFileID);
  /// The same decision reading attribute texts through `memo`, which must outlive the scan.
  TraceRuntimeScan(std::string_view traceFileID, TraceRuntimeTextMemo& memo);
  void observe(const Signals& span);
  TraceRuntimeFilter result() const;
  /// Continues this scan with what `later` observed, as if its spans had been fed here: scan a
  /// trace's spans in parts (the first one constructed with the trace's file id, the rest with "")
  /// and append the parts in order.
  void append(const TraceRuntimeScan& later);

private:
  TraceRuntimeTextMemo* memo_ = nullptr;
  std::optional<OpenClawTraceSource> source_;
  bool gatewayAttribute_ = false;
  std::optional<TraceRuntimeFilter> runtimeMatch_;
  std::optional<TraceRuntimeFilter> providerMatch_;
  std::optional<TraceRuntimeFilter> modelHint_;
  std::string buffer_;
  std::string scratch_;
};

class TraceRuntimeClassifier {
public:
  TraceRuntimeClassifier() = delete;

  inline static const std::vector<std::string> runtimeSignalKeys{"zolva.runtime"};
  /// The GenAI provider names (current and older convention): read after the runtime names and
  /// before the model hints, with the runtime names' rules and confidence. A provider that names
  /// no known runtime ("openai") adds no evidence.
  inline static const std::vector<std::string> providerSignalKeys{"gen_ai.provider.name", "gen_ai.system"};
  inline static const std::vector<std::string> modelSignalKeys{"gen_ai.request.model", "gen_ai.response.model"};

  static TraceRuntimeClassification classify(const zolva::tracekit::Trace& trace);
  /// The runtime `classify` decides, without gathering evidence: stops at the first decisive span.
  static TraceRuntimeFilter detectRuntime(const zolva::tracekit::Trace& trace);

  /// Trim, lower-case, and turn "-", " " and "." into "_".
  static std::string normalize(std::string_view text);
  /// The OpenClaw source of a trace, from its id and its spans' OpenClaw attributes.
  static OpenClawTraceSource openClawSource(const zolva::tracekit::Trace& trace);
};

}  // namespace skorvel
