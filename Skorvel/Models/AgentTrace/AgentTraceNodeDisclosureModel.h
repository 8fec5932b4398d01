#pragma once
// What the detail card under an expanded step shows: kind, title, metric chips, metadata rows,
// payload sections, the enrichment insight and the error text, derived from the step's flow-graph
// node, its trace and an optional "why" line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "Skorvel/FlowGraph/SpanRunReading.h"
#include "Skorvel/Insights/InsightsToolCallRecord.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

enum class AgentTraceDetailKind { agent, inference, tool, stage, embedding, safety, generic };

struct AgentTraceDisclosureChip {
  enum class Tone { neutral, success, warning, error, accent };
  std::string label;
  std::string value;
  Tone tone = Tone::neutral;
  bool isMonospaced = false;
  // A running step's Duration: its value is empty, the card reads the time so far against the clock.
  std::optional<SpanRun> run = std::nullopt;
  friend bool operator==(const AgentTraceDisclosureChip&, const AgentTraceDisclosureChip&) = default;
};

struct AgentTraceDisclosureRow {
  std::string label;
  std::string value;
  bool isMonospaced = false;
  friend bool operator==(const AgentTraceDisclosureRow&, const AgentTraceDisclosureRow&) = default;
};

struct PayloadSection {
  enum class Kind { input, output, arguments, result };
  enum class State { captured, redacted, unavailable };
  Kind kind = Kind::input;
  std::string title;
  std::string preview;
  State state = State::unavailable;
  static const char* rawValue(Kind kind);  // "input", "output", "arguments", "result"
  static std::optional<Kind> kindFromRawValue(std::string_view text);
  friend bool operator==(const PayloadSection&, const PayloadSection&) = default;
};

struct AgentTraceNodeDisclosureModel {
  AgentTraceDetailKind kind = AgentTraceDetailKind::generic;
  std::string title;
  std::vector<AgentTraceDisclosureChip> chips;
  std::vector<AgentTraceDisclosureRow> rows;
  std::vector<PayloadSection> sections;
  std::optional<std::string> insight;
  std::optional<std::string> errorText;

  static AgentTraceNodeDisclosureModel make(const FlowGraphNode& node, const zolva::tracekit::Trace& trace,
                                            const std::optional<std::string>& whyLine);

  // What the cards of one trace share (its tool calls, inference spans and child counts) is made
  // once per trace and kept for the few traces shown last: whether it is made for this trace, and
  // making it (safe from any thread), so a large trace's first card can wait for it off the main
  // thread instead of making it in a frame.
  static bool hasTraceFacts(const zolva::tracekit::Trace& trace);
  // What a card's model is made from, as a key: a live run's trace comes again under its name
  // with as many spans once one of them has ended (its record replaced by the ended one, with the
  // tool's result), so the spans still running count too, however their running shows.
  static std::string traceKey(const zolva::tracekit::Trace& trace);
  static void prepareTraceFacts(const zolva::tracekit::Trace& trace);

  // Whether a tool-call record belongs to the node: one seen on the node's own span does, and so
  // does one with the node's call id; no other (another call of the same tool has the same name
  // and may run at the same time).
  static bool matchesToolCall(const InsightsToolCallRecord& record, const FlowGraphNode& node);

  friend bool operator==(const AgentTraceNodeDisclosureModel&, const AgentTraceNodeDisclosureModel&) = default;
};

}  // namespace skorvel
