#pragma once

// The one vocabulary through which the application reads telemetry attributes.
//
// Every quantity has one ordered key list (preferred key first). A lookup reads one attribute map
// (a span's, an event's or a resource's, as the caller chooses) and returns the first usable value
// in key order. Texts come back trimmed, numbers may arrive as numbers or as text (parsed
// locale-free), and the integer and number lookups never return a negative value.
//
// The key lists are `inline static const` members: any translation unit that includes this header
// may use them, also from its own static initialisers (they are initialised first).
// Probes never allocate: keys are kept as std::string so that the map's find() takes them as is.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel {

/// Hash for string sets that are probed with std::string_view without building a std::string.
struct TelemetryKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using TelemetryKeySet = std::unordered_set<std::string, TelemetryKeyHash, std::equal_to<>>;

class TraceTelemetryAttributes {
public:
  using AttributeMap = zolva::tracekit::TelemetryAttributes;
  using AttributeValue = zolva::tracekit::TelemetryAttributeValue;
  using KeyList = std::vector<std::string>;
  /// What the lookups take: any key list (one of the lists below, or a caller's own).
  using Keys = std::span<const std::string>;

  TraceTelemetryAttributes() = delete;

  // --- Key lists --------------------------------------------------------------------------------
  inline static const KeyList operationNameKeys{"gen_ai.operation.name"};
  // The provider's name in the current conventions, then the older key and a common custom one.
  inline static const KeyList providerKeys{"gen_ai.provider.name", "gen_ai.system", "ai.provider"};
  inline static const KeyList modelKeys{"gen_ai.request.model", "gen_ai.response.model", "gen_ai.model",
                                        "zolva.model.name", "model.name"};
  inline static const KeyList agentNameKeys{"gen_ai.agent.name", "zolva.agent.name", "agent.name"};
  inline static const KeyList agentIDKeys{"gen_ai.agent.id", "zolva.agent.id", "agent.id"};
  inline static const KeyList toolNameKeys{"gen_ai.tool.name", "zolva.fm.tool.name", "zolva.tool.name",
                                           "tool.name"};
  inline static const KeyList toolTypeKeys{"gen_ai.tool.type", "zolva.tool.type", "tool.type"};
  inline static const KeyList toolCallIDKeys{"gen_ai.tool.call.id", "zolva.tool.call.id", "tool.call.id"};
  inline static const KeyList toolInputKeys{"zolva.fm.tool.arguments", "gen_ai.tool.arguments",
                                            "tool.arguments",          "tool.input",
                                            "tool.input.location",     "tool.payload"};
  inline static const KeyList toolOutputKeys{"zolva.fm.tool.result", "gen_ai.tool.result", "tool.result",
                                             "tool.output", "tool.response"};
  // A tool call's arguments and result as an `execute_tool` span of the GenAI conventions carries
  // them (JSON text as sent). Read through ToolCallPayload, after the keys each reader knew before.
  inline static const KeyList toolCallArgumentsKeys{"gen_ai.tool.call.arguments"};
  inline static const KeyList toolCallResultKeys{"gen_ai.tool.call.result"};
  inline static const KeyList statusMessageKeys{"otel.status.message", "status.message"};
  inline static const KeyList sessionIDKeys{"zolva.session.id", "session.id"};
  inline static const KeyList previousSessionIDKeys{"zolva.session.previous_id", "session.previous_id"};
  inline static const KeyList inputTokenKeys{"gen_ai.usage.input_tokens", "gen_ai.usage.prompt_tokens"};
  inline static const KeyList outputTokenKeys{"gen_ai.usage.output_tokens", "gen_ai.usage.completion_tokens"};
  // Single prompt and completion texts of older instrumentations. Read through GenAIMessageReader,
  // which also knows the message attributes and events that carry them today.
  inline static const KeyList promptTextKeys{"gen_ai.prompt.content", "gen_ai.prompt", "llm.input", "input.prompt",
                                             "user.message"};
  inline static const KeyList completionTextKeys{"gen_ai.completion.content", "gen_ai.completion", "llm.output",
                                                 "output.text", "response.text", "result.text"};
  inline static const KeyList thinkingTextKeys{"gen_ai.thinking.content", "gen_ai.thinking"};
  inline static const KeyList promptHashKeys{"zolva.prompt.hmac_sha256", "zolva.prompt.sha256",
                                             "gen_ai.prompt.sha256"};
  inline static const KeyList promptLengthKeys{"zolva.prompt.length", "gen_ai.prompt.length"};
  inline static const KeyList redactionPolicyKeys{"zolva.privacy.content_redaction",
                                                  "zolva.privacy.content_policy"};
  // Deliberately empty: nothing in the telemetry carries these yet, so every lookup yields nothing.
  inline static const KeyList thinkingLengthKeys{};
  inline static const KeyList responseLengthKeys{};
  inline static const KeyList inferenceModeKeys{};
  inline static const KeyList inferenceChannelKeys{};
  inline static const KeyList ttftKeys{"zolva.stream.time_to_first_token_ms", "zolva.latency.ttft_ms",
                                       "gen_ai.server.time_to_first_token"};
  inline static const KeyList tokensPerSecondKeys{"zolva.stream.tokens_per_second", "zolva.tokens.per_second",
                                                  "gen_ai.server.tokens_per_second"};
  inline static const KeyList e2eLatencyKeys{"zolva.latency.e2e_ms", "latency_ms"};
  inline static const KeyList queueLatencyKeys{"zolva.latency.queue_ms"};
  inline static const KeyList modelLoadLatencyKeys{"zolva.coreml.load.duration_ms", "zolva.latency.model_load_ms"};
  inline static const KeyList promptEvalLatencyKeys{"zolva.latency.prompt_eval_ms"};
  inline static const KeyList decodeLatencyKeys{"zolva.latency.decode_ms"};
  inline static const KeyList routeRequestedKeys{"zolva.exec.route.requested"};
  inline static const KeyList routeObservedKeys{"zolva.exec.route.observed"};
  inline static const KeyList routeEstimatedPrimaryKeys{"zolva.exec.route.estimated_primary"};
  inline static const KeyList routeSupportedKeys{"zolva.exec.route.supported"};
  inline static const KeyList routeCaptureModeKeys{"zolva.exec.route.capture_mode"};
  inline static const KeyList routeConfidenceKeys{"zolva.exec.route.confidence"};
  inline static const KeyList gpuOccupancyKeys{"zolva.hw.gpu_occupancy_pct", "metal.gpu_utilization",
                                               "zolva.hw.gpu_utilization"};
  inline static const KeyList cpuUsagePercentKeys{"zolva.hw.cpu_usage_pct", "zolva.process.cpu_usage_pct",
                                                  "process.cpu.usage", "system.cpu.utilization"};
  inline static const KeyList modelFootprintMBKeys{"zolva.memory.model_footprint_mb"};
  inline static const KeyList kvUsagePercentKeys{"zolva.cache.kv_usage_pct"};
  inline static const KeyList thermalStateKeys{"zolva.thermal.state", "zolva.process.thermal_state",
                                               "zolva.hw.thermal_state"};
  inline static const KeyList thermalPeakStateKeys{"zolva.thermal.peak_state"};
  inline static const KeyList thermalTimeThrottledSecondsKeys{"zolva.thermal.time_throttled_s"};
  inline static const KeyList aneHardwareExecutionTimeKeys{"zolva.hw.ane.hw_execution_time_ns",
                                                           "zolva.ane.hardware_execution_time_ns"};
  // First key in milliseconds, second in microseconds: readers that convert take them one at a time.
  inline static const KeyList aneHostOverheadKeys{"zolva.hw.ane.host_overhead_ms", "zolva.ane.host_overhead_us"};
  inline static const KeyList aneProbeStatusKeys{"zolva.hw.ane.probe_status"};
  inline static const KeyList aneProbeSourceKeys{"zolva.hw.ane.probe_source"};
  inline static const KeyList espressoTotalGFlopsKeys{"zolva.espresso.total_gflops"};
  inline static const KeyList espressoAverageEfficiencyKeys{"zolva.espresso.avg_work_unit_efficiency"};
  inline static const KeyList espressoMemoryBoundOpsKeys{"zolva.espresso.memory_bound_ops"};
  inline static const KeyList espressoComputeBoundOpsKeys{"zolva.espresso.compute_bound_ops"};

  /// Key prefixes that count as focused runtime telemetry.
  inline static const KeyList focusedTelemetryAttributePrefixes{
      "zolva.exec.route.", "zolva.latency.", "zolva.memory.", "zolva.cache.",
      "zolva.hw.cpu",      "zolva.hw.gpu",   "zolva.hw.ane.", "zolva.espresso."};

  /// The union of the keys of the 36 runtime-telemetry lists (agents, tools, models, sessions,
  /// thermal, routes, latencies, throughput, memory, hardware, Neural Engine, Espresso).
  static const TelemetryKeySet& focusedTelemetryAttributeKeys();

  // --- Lookups ----------------------------------------------------------------------------------
  /// First value whose text form, trimmed, is not empty; the trimmed text.
  static std::optional<std::string> stringValue(const AttributeMap& attributes, Keys keys);
  /// First value that reads as a whole, non-negative signed 64-bit integer (ints, integral texts,
  /// finite doubles truncated toward zero).
  static std::optional<std::int64_t> intValue(const AttributeMap& attributes, Keys keys);
  /// First value that reads as a number that is neither negative nor NaN (+inf is usable).
  static std::optional<double> doubleValue(const AttributeMap& attributes, Keys keys);
  /// First value that gives a non-empty list of trimmed, non-empty texts (lists or "a, b; c" texts).
  static std::optional<std::vector<std::string>> stringListValue(const AttributeMap& attributes, Keys keys);

  /// Trimmed and lower-cased; nothing for an absent or blank text.
  static std::optional<std::string> normalizedKey(const std::optional<std::string>& text);
  static std::optional<std::string> normalizedKey(std::string_view text);

  // --- Span predicates and fallback names --------------------------------------------------------
  static bool isAgentSpan(const zolva::tracekit::TelemetrySpan& span);
  static bool isToolSpan(const zolva::tracekit::TelemetrySpan& span);
  static bool isInferenceSpan(const zolva::tracekit::TelemetrySpan& span);
  /// The same tests for callers that already hold the span's operation name: the first usable
  /// text of `operationNameKeys` as usableText returns it, or nothing.
  static bool isAgentSpan(const zolva::tracekit::TelemetrySpan& span, std::optional<std::string_view> operationName);
  static bool isToolSpan(const zolva::tracekit::TelemetrySpan& span, std::optional<std::string_view> operationName);
  /// Whether an operation name (trimmed, any case) names a model call: "chat", "text_completion",
  /// "generate_content" and the older names.
  static bool isInferenceOperation(std::string_view operationName);
  /// Whether a span's time to first token or output tokens may make it a model call: it names no
  /// operation, or an inference one. An agent's or a tool's span ("invoke_agent", "execute_tool",
  /// "embeddings"...) carries its run's usage and length, which are not a call's.
  static bool mayBeModelCallByItsFigures(std::optional<std::string_view> operationName);
  /// The trimmed span name, or "tool" when it is blank or exactly "gen_ai.tool".
  static std::string fallbackToolName(const zolva::tracekit::TelemetrySpan& span);
  /// The trimmed span name, or "agent" when it is blank or exactly "gen_ai.agent".
  static std::string fallbackAgentName(const zolva::tracekit::TelemetrySpan& span);

  /// True when some key of the map is a focused-telemetry key or starts with one of the prefixes.
  static bool containsFocusedTelemetryEvidence(const AttributeMap& attributes);
  /// The same test for one key.
  static bool isFocusedTelemetryKey(std::string_view key);

  // --- Shared helpers ---------------------------------------------------------------------------
  /// The text form of a value as the lookups see it ("true", "42", "2.0", "[\"a\", \"b\"]", ...).
  static std::string textForm(const AttributeValue& value);
  /// Splits "a, b | c; d" or "[a, 'b']" into trimmed pieces; "[]" stays one element.
  static std::vector<std::string> splitTelemetryList(std::string_view text);
  /// Without Unicode whitespace and newlines at both ends; texts that start and end with a visible
  /// ASCII character come back as they are without decoding.
  static std::string_view trimmed(std::string_view text);
  /// What each lookup makes of one value; nothing when the value is not usable for it.
  /// `usableText` returns a view into the value for strings and into `scratch` otherwise.
  static std::optional<std::string_view> usableText(const AttributeValue& value, std::string& scratch);
  static std::optional<std::int64_t> usableInt(const AttributeValue& value);
  static std::optional<double> usableDouble(const AttributeValue& value);
  /// Parsers the lookups use for numbers carried as text (trimmed first).
  static std::optional<std::int64_t> parseIntegerText(std::string_view text);
  static std::optional<double> parseNumberText(std::string_view text);
};

}  // namespace skorvel
