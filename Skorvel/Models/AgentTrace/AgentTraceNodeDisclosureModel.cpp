#include "Skorvel/Models/AgentTrace/AgentTraceNodeDisclosureModel.h"

#include <algorithm>
#include <cstdio>
#include <list>
#include <mutex>
#include <unordered_map>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/FlowGraph/SpanRunState.h"
#include "Skorvel/Models/AgentTrace/AgentTraceFormat.h"
#include "Skorvel/Insights/InsightsTraceAnalysis.h"
#include "Skorvel/Services/GenAIMessages.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"
#include "Skorvel/Services/ToolCallPayload.h"

namespace skorvel {

using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::TelemetrySpanId;
using zolva::tracekit::Trace;
using TTA = TraceTelemetryAttributes;
using Tone = AgentTraceDisclosureChip::Tone;

const char* PayloadSection::rawValue(Kind kind) {
  switch (kind) {
    case Kind::input: return "input";
    case Kind::output: return "output";
    case Kind::arguments: return "arguments";
    case Kind::result: return "result";
  }
  return "input";
}

std::optional<PayloadSection::Kind> PayloadSection::kindFromRawValue(std::string_view text) {
  for (auto k : {Kind::input, Kind::output, Kind::arguments, Kind::result})
    if (text == rawValue(k)) return k;
  return std::nullopt;
}

namespace {

std::string trimmed(std::string_view s) { return std::string(platform::foundation::trimWhitespace(s)); }
bool isBlank(std::string_view s) { return platform::foundation::trimWhitespace(s).empty(); }
std::string normalized(std::string_view s) { return platform::foundation::lowercased(platform::foundation::trimWhitespace(s)); }

std::string printf1(const char* pattern, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, v);
  return buf;
}

// Where to look for the records that can belong to a tool step: those seen on its own span and
// those with its call id.
struct CallIndex {
  std::unordered_map<std::string, std::vector<std::uint32_t>> bySpan, byCallID;  // call ids normalized

  void build(const std::vector<InsightsToolCallRecord>& calls, const std::vector<std::optional<std::string>>& ids) {
    for (std::uint32_t i = 0; i < calls.size(); ++i) {
      if (calls[i].sourceSpanId) bySpan[*calls[i].sourceSpanId].push_back(i);
      if (ids[i]) byCallID[*ids[i]].push_back(i);
    }
  }
  // The records seen on the span or carrying the call id, in record order.
  std::vector<std::uint32_t> candidates(const std::string& spanId, const std::optional<std::string>& callID) const {
    std::vector<std::uint32_t> out;
    if (auto it = bySpan.find(spanId); it != bySpan.end()) out = it->second;
    if (callID)
      if (auto it = byCallID.find(*callID); it != byCallID.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }
};

// What the cards of one trace share, made once per (trace id, span count).
struct TraceFacts {
  std::vector<InsightsToolCallRecord> explicitCalls, inferredCalls;
  std::vector<std::optional<std::string>> explicitCallIDs, inferredCallIDs;  // trimmed, lower-cased
  CallIndex explicitIndex, inferredIndex;
  std::size_t inferenceSpans = 0;
  std::optional<InsightsInferenceContentSummary> summary;  // only with exactly one inference span
  std::unordered_map<std::uint64_t, std::int64_t> childCounts;
};

struct RecentFacts {
  std::mutex mutex;
  std::list<std::pair<std::string, std::shared_ptr<const TraceFacts>>> recent;  // most recent first
};

RecentFacts& recentFacts() {
  static RecentFacts cache;
  return cache;
}


std::shared_ptr<const TraceFacts> factsFor(const Trace& trace) {
  auto& [mutex, recent] = recentFacts();
  const std::string key = AgentTraceNodeDisclosureModel::traceKey(trace);
  {
    std::lock_guard lock(mutex);
    for (auto it = recent.begin(); it != recent.end(); ++it)
      if (it->first == key) {
        recent.splice(recent.begin(), recent, it);
        return recent.front().second;
      }
  }
  auto facts = std::make_shared<TraceFacts>();
  facts->explicitCalls = InsightsTraceAnalysis::explicitToolCalls(trace);
  facts->inferredCalls = InsightsTraceAnalysis::inferredToolCalls(trace);
  auto index = [](const std::vector<InsightsToolCallRecord>& calls, std::vector<std::optional<std::string>>& ids) {
    for (const auto& r : calls) ids.push_back(r.callID ? std::optional(normalized(*r.callID)) : std::nullopt);
  };
  index(facts->explicitCalls, facts->explicitCallIDs);
  index(facts->inferredCalls, facts->inferredCallIDs);
  facts->explicitIndex.build(facts->explicitCalls, facts->explicitCallIDs);
  facts->inferredIndex.build(facts->inferredCalls, facts->inferredCallIDs);
  for (const TelemetrySpan& s : trace.spanVector()) {
    if (TTA::isInferenceSpan(s)) ++facts->inferenceSpans;
    if (s.parentSpanId) ++facts->childCounts[s.parentSpanId->id];
  }
  if (facts->inferenceSpans == 1) facts->summary = InsightsTraceAnalysis::inferenceContentSummary(trace);
  std::lock_guard lock(mutex);
  // Made twice at once (a card and a worker): the first one made stays.
  for (const auto& [made, kept] : recent)
    if (made == key) return kept;
  recent.emplace_front(key, facts);
  if (recent.size() > 8) recent.pop_back();
  return facts;
}

// Which records are the node's: those seen on its own span and those with its call id (trimmed,
// lower-cased). A name or a time says nothing: two calls of one tool share the name, and calls
// made side by side overlap in time.
struct NodeMatcher {
  std::string spanId;
  std::optional<std::string> callID;

  explicit NodeMatcher(const FlowGraphNode& node) : spanId(node.spanId) {
    const auto* tool = node.kind.as<FlowNodeKind::Tool>();
    if (tool && tool->callID && !isBlank(*tool->callID)) callID = normalized(*tool->callID);
  }
  bool ownSpan(const InsightsToolCallRecord& r) const { return r.sourceSpanId && *r.sourceSpanId == spanId; }
  bool matches(const InsightsToolCallRecord& r, const std::optional<std::string>& id) const {
    return ownSpan(r) || (callID && id && *callID == *id);
  }
};

const char* statusValue(FlowNodeStatus s) {
  switch (s) {
    case FlowNodeStatus::pending: return "Pending";
    case FlowNodeStatus::running: return "Running";
    case FlowNodeStatus::completed: return "OK";
    case FlowNodeStatus::error: return "Error";
  }
  return "OK";
}
Tone statusTone(FlowNodeStatus s) {
  switch (s) {
    case FlowNodeStatus::pending: return Tone::warning;
    case FlowNodeStatus::running: return Tone::accent;
    case FlowNodeStatus::completed: return Tone::success;
    case FlowNodeStatus::error: return Tone::error;
  }
  return Tone::success;
}

AgentTraceDisclosureChip statusChip(const FlowGraphNode& node) {
  const auto s = node.status.get();
  return {"Status", statusValue(s), statusTone(s), false};
}
AgentTraceDisclosureChip durationChip(double seconds) {
  return {"Duration", AgentTraceFormat::disclosureDuration(seconds), Tone::neutral, true};
}

std::optional<std::string> spanText(const TelemetrySpan* span, TTA::Keys keys) {
  if (!span) return std::nullopt;
  return TTA::stringValue(span->attributes, keys);
}

std::vector<AgentTraceDisclosureRow> commonRows(const FlowGraphNode& node, const TraceFacts& facts) {
  std::vector<AgentTraceDisclosureRow> rows{{"Span ID", node.spanId, true}};
  if (auto id = TelemetrySpanId::fromText(node.spanId)) {
    auto it = facts.childCounts.find(id->id);
    if (it != facts.childCounts.end() && it->second > 0) rows.push_back({"Children", std::to_string(it->second), true});
  }
  return rows;
}

void inferenceContent(AgentTraceNodeDisclosureModel& m, const FlowGraphNode& node, const TelemetrySpan* span,
                      const TraceFacts& facts) {
  const auto& summary = facts.summary;
  const auto messages = span ? GenAIMessageReader::read(*span) : GenAIConversation{};
  auto input = messages.promptText();
  if (!input) input = node.promptPreview;
  if (!input && summary) input = summary->requestBody;
  auto output = messages.responseText();
  if (!output) output = node.completionPreview;
  if (!output && summary) output = summary->responseBody;
  auto model = node.model ? node.model : spanText(span, TTA::modelKeys);
  const std::int64_t inTokens = node.inputTokens > 0 ? node.inputTokens : (summary ? summary->inputTokens : 0);
  const std::int64_t outTokens = node.outputTokens > 0 ? node.outputTokens : (summary ? summary->outputTokens : 0);
  auto ttft = node.ttftMs ? node.ttftMs : (summary ? summary->ttftMs : std::nullopt);
  auto tps = node.tokensPerSecond ? node.tokensPerSecond : (summary ? summary->tokensPerSecond : std::nullopt);
  auto policy = spanText(span, TTA::redactionPolicyKeys);
  if (!policy && summary) policy = summary->redactionPolicy;
  auto hash = spanText(span, TTA::promptHashKeys);
  if (!hash && summary) hash = summary->promptHash;
  std::optional<std::int64_t> length;
  if (span) length = TTA::intValue(span->attributes, TTA::promptLengthKeys);
  if (!length && summary) length = summary->promptLength;

  if (model) m.chips.push_back({"Model", *model, Tone::neutral, false});
  m.chips.push_back(durationChip(node.duration));
  if (tps && *tps > 0)
    m.chips.push_back({"Tok/s", AgentTraceFormat::tokensPerSecond(*tps), *tps >= 30 ? Tone::success : *tps >= 15 ? Tone::warning : Tone::neutral, true});
  if (ttft) m.chips.push_back({"TTFT", printf1(*ttft < 1 ? "%.1fms" : "%.0fms", *ttft), Tone::neutral, true});
  if (inTokens > 0 || outTokens > 0)
    m.chips.push_back({"Tokens", std::to_string(inTokens) + " -> " + std::to_string(outTokens), Tone::neutral, true});
  if ((span && span->status.isError()) || node.status.get() == FlowNodeStatus::error)
    m.chips.push_back({"Status", "Error", Tone::error, false});

  std::optional<std::string> redacted;
  if (policy || hash || length) {
    std::string text = "Input payload redacted";
    if (policy) text += " \u00B7 policy: " + *policy;
    if (length) text += " \u00B7 length: " + std::to_string(*length) + " chars";
    if (hash) text += " \u00B7 hash: " + *hash;
    redacted = text;
  }
  if (input && !isBlank(*input)) m.sections.push_back({PayloadSection::Kind::input, "Input", trimmed(*input), PayloadSection::State::captured});
  else if (redacted) m.sections.push_back({PayloadSection::Kind::input, "Input", *redacted, PayloadSection::State::redacted});
  else m.sections.push_back({PayloadSection::Kind::input, "Input", "Input payload not captured.", PayloadSection::State::unavailable});
  if (output && !isBlank(*output))
    m.sections.push_back({PayloadSection::Kind::output, "Output", trimmed(*output), PayloadSection::State::captured});
  else
    m.sections.push_back({PayloadSection::Kind::output, "Output", "Output payload not captured.", PayloadSection::State::unavailable});
}

void toolContent(AgentTraceNodeDisclosureModel& m, const FlowGraphNode& node, const TelemetrySpan* span,
                 const TraceFacts& facts) {
  const auto* tool = node.kind.as<FlowNodeKind::Tool>();
  const NodeMatcher matcher(node);
  // The records that belong to the step, looked up by its span and call id (a trace of thousands
  // of tool calls would otherwise be read whole for every card).
  const std::vector<std::uint32_t> explicitOnes = facts.explicitIndex.candidates(matcher.spanId, matcher.callID);
  const std::vector<std::uint32_t> inferredOnes = facts.inferredIndex.candidates(matcher.spanId, matcher.callID);
  // The primary record: the node's own explicit record, else the first explicit one with its call
  // id, then the same among the inferred ones.
  const auto firstOf = [&](bool isExplicit, bool ownSpanOnly) -> const InsightsToolCallRecord* {
    const auto& calls = isExplicit ? facts.explicitCalls : facts.inferredCalls;
    for (auto i : isExplicit ? explicitOnes : inferredOnes)
      if (!ownSpanOnly || matcher.ownSpan(calls[i])) return &calls[i];
    return nullptr;
  };
  const InsightsToolCallRecord* primary = firstOf(true, true);
  if (!primary) primary = firstOf(true, false);
  if (!primary) primary = firstOf(false, true);
  if (!primary) primary = firstOf(false, false);
  std::vector<const InsightsToolCallRecord*> related;
  if (primary) related.push_back(primary);
  for (auto i : inferredOnes) related.push_back(&facts.inferredCalls[i]);
  for (auto i : explicitOnes) related.push_back(&facts.explicitCalls[i]);

  std::string name = primary ? primary->name : node.toolName ? *node.toolName : tool ? tool->name : std::string();
  std::optional<std::string> callID = primary && primary->callID ? primary->callID : tool ? tool->callID : std::nullopt;
  std::optional<std::string> type = primary && primary->type ? primary->type : tool ? tool->type : std::nullopt;
  double duration = node.duration;
  if (primary) {
    if (primary->durationMs) duration = *primary->durationMs / 1000;
    else if (primary->payload.durationMs) duration = *primary->payload.durationMs / 1000;
  }
  // The node's own span first, whole, as the span detail reads it (ToolCallPayload: attributes,
  // then its tool_call / tool_result events); then the one-line previews of the records that are its own
  // (its status or error text) or carry its call id. An explicit record's previews are a cut of
  // its span's attributes: this node's are read whole, another span's are another call's.
  auto fromRecords = [&](std::optional<std::string> InsightsToolPayloadMeta::*preview) -> std::optional<std::string> {
    for (auto* r : related)
      if (r->kind != InsightsToolCallKind::explicit_ && r->payload.*preview) return r->payload.*preview;
    return std::nullopt;
  };
  std::optional<std::string> arguments = span ? ToolCallPayload::spanInput(*span) : std::nullopt;
  std::optional<std::string> result = span ? ToolCallPayload::spanOutput(*span) : std::nullopt;
  if (!arguments) arguments = fromRecords(&InsightsToolPayloadMeta::argumentsPreview);
  if (!result) result = fromRecords(&InsightsToolPayloadMeta::resultPreview);
  const bool isError = primary ? primary->isError : span ? span->status.isError() : node.status.get() == FlowNodeStatus::error;

  m.chips.push_back({"Tool", name, Tone::neutral, false});
  m.chips.push_back(durationChip(duration));
  if (callID) m.chips.push_back({"Call ID", *callID, Tone::neutral, true});
  if (type) m.chips.push_back({"Type", *type, Tone::neutral, false});
  const bool failed = isError || node.status.get() == FlowNodeStatus::error;
  // A tool call not ended yet reads running, as its node does.
  m.chips.push_back(failed ? AgentTraceDisclosureChip{"Status", "Error", Tone::error, false} : statusChip(node));
  if (primary) {
    static const char* sources[] = {"Span", "Status", "Error", "Event"};
    static const char* confidences[] = {"High", "Medium", "Low"};
    m.rows.push_back({"Source", sources[static_cast<int>(primary->source)], false});
    m.rows.push_back({"Confidence", confidences[static_cast<int>(primary->confidence)], false});
  }
  auto section = [](PayloadSection::Kind k, const char* title, const std::optional<std::string>& text, const char* missing) {
    if (text && !isBlank(*text)) return PayloadSection{k, title, trimmed(*text), PayloadSection::State::captured};
    return PayloadSection{k, title, missing, PayloadSection::State::unavailable};
  };
  m.sections.push_back(section(PayloadSection::Kind::arguments, "Arguments", arguments, "Arguments not captured."));
  m.sections.push_back(section(PayloadSection::Kind::result, "Result", result, "Result not captured."));
}

}  // namespace

bool AgentTraceNodeDisclosureModel::matchesToolCall(const InsightsToolCallRecord& record, const FlowGraphNode& node) {
  return NodeMatcher(node).matches(record, record.callID ? std::optional(normalized(*record.callID)) : std::nullopt);
}

std::string AgentTraceNodeDisclosureModel::traceKey(const Trace& trace) {
  std::size_t running = 0;
  for (const auto& facts : trace.spanFacts()) running += isSpanRunning(facts) ? 1 : 0;
  return trace.id() + "#" + std::to_string(trace.spanCount()) + "#" + std::to_string(running) + "#" + trace.traceID().text();
}

bool AgentTraceNodeDisclosureModel::hasTraceFacts(const Trace& trace) {
  auto& [mutex, recent] = recentFacts();
  const std::string key = AgentTraceNodeDisclosureModel::traceKey(trace);
  std::lock_guard lock(mutex);
  return std::any_of(recent.begin(), recent.end(), [&](const auto& entry) { return entry.first == key; });
}

void AgentTraceNodeDisclosureModel::prepareTraceFacts(const Trace& trace) { (void)factsFor(trace); }

AgentTraceNodeDisclosureModel AgentTraceNodeDisclosureModel::make(const FlowGraphNode& node, const Trace& trace,
                                                                  const std::optional<std::string>& whyLine) {
  AgentTraceNodeDisclosureModel m;
  const TelemetrySpan* span = nullptr;
  if (auto id = TelemetrySpanId::fromText(node.spanId)) span = trace.span(*id);
  const auto facts = factsFor(trace);
  const FlowNodeKind& k = node.kind;
  if (whyLine && !isBlank(*whyLine)) m.insight = trimmed(*whyLine);
  if (node.status.get() == FlowNodeStatus::error)
    m.errorText = span && span->status.isError() && !isBlank(span->status.description()) ? span->status.description() : "Error";

  switch (k.kindCase()) {
    case FlowNodeKind::Case::agent: {
      const auto& a = *k.as<FlowNodeKind::Agent>();
      m.kind = AgentTraceDetailKind::agent;
      m.title = a.name;
      m.chips.push_back({"Agent", a.name, Tone::neutral, false});
      if (a.id) m.chips.push_back({"Agent ID", *a.id, Tone::neutral, true});
      m.chips.push_back(durationChip(node.duration));
      m.chips.push_back(statusChip(node));
      m.rows = commonRows(node, *facts);
      break;
    }
    case FlowNodeKind::Case::inference:
      m.kind = AgentTraceDetailKind::inference;
      m.title = k.as<FlowNodeKind::Inference>()->model;
      inferenceContent(m, node, span, *facts);
      break;
    case FlowNodeKind::Case::tool:
      m.kind = AgentTraceDetailKind::tool;
      m.title = k.as<FlowNodeKind::Tool>()->name;
      toolContent(m, node, span, *facts);
      break;
    case FlowNodeKind::Case::stage: {
      m.kind = AgentTraceDetailKind::stage;
      m.title = k.as<FlowNodeKind::Stage>()->name;
      m.chips.push_back({"Stage", m.title, Tone::neutral, false});
      m.chips.push_back(durationChip(node.duration));
      std::int64_t sum = 0;
      if (!__builtin_add_overflow(node.inputTokens, node.outputTokens, &sum) && sum > 0)
        m.chips.push_back({"Tokens", std::to_string(sum), Tone::neutral, true});
      m.chips.push_back(statusChip(node));
      m.rows = commonRows(node, *facts);
      break;
    }
    case FlowNodeKind::Case::embedding: {
      const auto& e = *k.as<FlowNodeKind::Embedding>();
      m.kind = AgentTraceDetailKind::embedding;
      m.title = e.model;
      m.chips.push_back({"Model", e.model, Tone::neutral, false});
      m.chips.push_back({"Inputs", std::to_string(e.inputCount), Tone::neutral, true});
      m.chips.push_back(durationChip(node.duration));
      m.chips.push_back(statusChip(node));
      m.rows = commonRows(node, *facts);
      break;
    }
    case FlowNodeKind::Case::safetyCheck: {
      m.kind = AgentTraceDetailKind::safety;
      m.title = k.as<FlowNodeKind::SafetyCheck>()->name;
      const bool failed = node.status.get() == FlowNodeStatus::error;
      m.chips.push_back({"Check", m.title, Tone::neutral, false});
      m.chips.push_back(durationChip(node.duration));
      m.chips.push_back({"Status", failed ? "Failed" : "Passed", failed ? Tone::error : Tone::success, false});
      m.rows = commonRows(node, *facts);
      break;
    }
    case FlowNodeKind::Case::generic:
      m.kind = AgentTraceDetailKind::generic;
      m.title = node.spanName;
      m.chips.push_back({"Span", node.spanName, Tone::neutral, false});
      m.chips.push_back(durationChip(node.duration));
      m.chips.push_back(statusChip(node));
      m.rows = commonRows(node, *facts);
      break;
  }
  // A step not ended yet has no length: its card reads the time so far.
  if (const auto run = span ? spanRun(*span, traceLastSeen(trace)) : std::nullopt)
    for (auto& chip : m.chips)
      if (chip.label == "Duration") {
        chip.value.clear();
        chip.run = run;
      }
  return m;
}

}  // namespace skorvel
