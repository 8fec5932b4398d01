#include "Skorvel/Models/Dashboard/ExecutionFlow/ExecutionFlowModel.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/FlowGraph/SpanRunState.h"
#include "Skorvel/Services/GenAIMessages.h"
#include "Skorvel/Services/TraceFormatter.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"
#include "Skorvel/Models/SpanInspector/SpanJsonDocument.h"

namespace skorvel {

using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;
using TTA = TraceTelemetryAttributes;

namespace {

AgentGroup groupOf(const TelemetrySpan& root) {
  AgentGroup g;
  g.id = root.spanId.text();
  g.rootSpan = &root;
  g.kind = FlowNodeKind::classify(root);
  g.duration = root.endTime - root.startTime;
  g.hasError = root.status.isError();
  return g;
}

void sortByStart(std::vector<const TelemetrySpan*>& spans) {
  std::stable_sort(spans.begin(), spans.end(), [](auto* a, auto* b) { return a->startTime < b->startTime; });
}

std::string printf1(const char* pattern, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, v);
  return buf;
}

}  // namespace

std::vector<AgentGroup> ExecutionFlowModel::agentGroups(const Trace& trace) {
  std::vector<AgentGroup> groups;
  const auto roots = trace.rootSpans();
  if (!roots.empty()) {
    std::unordered_map<std::uint64_t, std::vector<const TelemetrySpan*>> byParent;
    for (const TelemetrySpan& s : trace.spans())
      if (s.parentSpanId) byParent[s.parentSpanId->id].push_back(&s);
    for (const TelemetrySpan& root : roots) {
      AgentGroup g = groupOf(root);
      if (auto it = byParent.find(root.spanId.id); it != byParent.end()) g.children = it->second;
      sortByStart(g.children);
      groups.push_back(std::move(g));
    }
    return groups;
  }
  std::vector<const TelemetrySpan*> all;
  for (const TelemetrySpan& s : trace.spans()) all.push_back(&s);
  if (all.empty()) return groups;
  sortByStart(all);
  AgentGroup g = groupOf(*all.front());
  g.children.assign(all.begin() + 1, all.end());
  groups.push_back(std::move(g));
  return groups;
}

std::string ExecutionFlowModel::kindTitle(const FlowNodeKind& k) {
  if (auto* a = k.as<FlowNodeKind::Agent>()) return a->name;
  if (auto* i = k.as<FlowNodeKind::Inference>()) return i->model;
  if (auto* t = k.as<FlowNodeKind::Tool>()) return t->name;
  if (auto* s = k.as<FlowNodeKind::Stage>()) return s->name;
  if (auto* e = k.as<FlowNodeKind::Embedding>()) return e->model;
  if (auto* c = k.as<FlowNodeKind::SafetyCheck>()) return c->name;
  return "span";
}

std::optional<std::string> ExecutionFlowModel::metricsLine(const TelemetrySpan& span) {
  const FlowNodeKind k = FlowNodeKind::classify(span);
  switch (k.kindCase()) {
    case FlowNodeKind::Case::inference: {
      const auto& i = *k.as<FlowNodeKind::Inference>();
      std::vector<std::string> parts;
      if (i.inputTokens > 0 || i.outputTokens > 0)
        parts.push_back(std::to_string(i.inputTokens) + "\u2192" + std::to_string(i.outputTokens) + " tok");
      if (auto tps = TTA::doubleValue(span.attributes, TTA::tokensPerSecondKeys)) parts.push_back(printf1("%.1f t/s", *tps));
      if (auto ttft = TTA::doubleValue(span.attributes, TTA::ttftKeys)) parts.push_back(printf1("TTFT %.0fms", *ttft));
      if (parts.empty()) return std::nullopt;
      std::string out;
      for (const auto& p : parts) out += (out.empty() ? "" : " \u00B7 ") + p;
      return out;
    }
    case FlowNodeKind::Case::tool: {
      const auto& t = *k.as<FlowNodeKind::Tool>();
      if (t.type && !t.type->empty()) return t.type;
      return std::nullopt;
    }
    case FlowNodeKind::Case::stage: return k.as<FlowNodeKind::Stage>()->name;
    case FlowNodeKind::Case::embedding: {
      const auto n = k.as<FlowNodeKind::Embedding>()->inputCount;
      if (n >= 1) return std::to_string(n) + " inputs";
      return std::nullopt;
    }
    case FlowNodeKind::Case::safetyCheck: return k.as<FlowNodeKind::SafetyCheck>()->name;
    default: return std::nullopt;
  }
}

std::vector<OverviewCell> InlineStepDetailModel::overviewCells(const TelemetrySpan& span, std::string_view timeZone) {
  namespace pf = platform::foundation;
  const FlowNodeKind k = FlowNodeKind::classify(span);
  std::vector<OverviewCell> cells;
  cells.push_back({"STATUS", spanStatusText(span), spanStepStatus(span)});
  cells.push_back({"DURATION", TraceFormatter::duration(span.endTime - span.startTime), std::nullopt});
  auto text = [&](TTA::Keys keys) { return TTA::stringValue(span.attributes, keys); };
  auto number = [&](TTA::Keys keys) { return TTA::doubleValue(span.attributes, keys); };
  switch (k.kindCase()) {
    case FlowNodeKind::Case::inference: {
      const auto& i = *k.as<FlowNodeKind::Inference>();
      cells.push_back({"MODEL", i.model, std::nullopt});
      cells.push_back({"INPUT TOKENS", std::to_string(i.inputTokens), std::nullopt});
      cells.push_back({"OUTPUT TOKENS", std::to_string(i.outputTokens), std::nullopt});
      auto route = text(TTA::routeObservedKeys);
      if (!route) route = text(TTA::routeEstimatedPrimaryKeys);
      if (route) cells.push_back({"ROUTE", *route, std::nullopt});
      if (auto c = text(TTA::routeCaptureModeKeys)) cells.push_back({"CAPTURE", *c, std::nullopt});
      if (auto v = number(TTA::tokensPerSecondKeys)) cells.push_back({"TOKENS/SEC", pf::formatDecimal(*v, 1, 1), std::nullopt});
      if (auto v = number(TTA::ttftKeys)) cells.push_back({"TTFT", pf::formatDecimal(*v, 0, 0) + "ms", std::nullopt});
      if (auto v = number(TTA::queueLatencyKeys)) cells.push_back({"QUEUE", pf::formatDecimal(*v, 0, 0) + "ms", std::nullopt});
      if (auto p = text(TTA::aneProbeStatusKeys)) cells.push_back({"PROBE", *p, std::nullopt});
      break;
    }
    case FlowNodeKind::Case::tool: {
      const auto& t = *k.as<FlowNodeKind::Tool>();
      if (t.type) cells.push_back({"TOOL TYPE", *t.type, std::nullopt});
      if (t.callID) cells.push_back({"CALL ID", *t.callID, std::nullopt});
      break;
    }
    case FlowNodeKind::Case::agent:
      if (auto id = k.as<FlowNodeKind::Agent>()->id) cells.push_back({"AGENT ID", *id, std::nullopt});
      break;
    case FlowNodeKind::Case::embedding:
      cells.push_back({"INPUT COUNT", std::to_string(k.as<FlowNodeKind::Embedding>()->inputCount), std::nullopt});
      break;
    case FlowNodeKind::Case::safetyCheck:
      cells.push_back({"CHECK NAME", k.as<FlowNodeKind::SafetyCheck>()->name, std::nullopt});
      break;
    default: break;
  }
  auto agent = text(TTA::agentNameKeys);
  if (!agent && TTA::isAgentSpan(span)) agent = TTA::fallbackAgentName(span);
  if (agent) cells.push_back({"AGENT", *agent, std::nullopt});
  if (k.kindCase() != FlowNodeKind::Case::tool) {
    auto tool = text(TTA::toolNameKeys);
    if (!tool && TTA::isToolSpan(span)) tool = TTA::fallbackToolName(span);
    if (tool) cells.push_back({"TOOL", *tool, std::nullopt});
  }
  cells.push_back({"KIND", spanKindTitle(span.kind), std::nullopt});
  cells.push_back({"STARTED", TraceFormatter::timestamp(span.startTime, timeZone), std::nullopt});
  return cells;
}

namespace {
std::optional<std::string> preview(std::optional<std::string> text) {
  if (!text) return std::nullopt;
  return std::string(platform::foundation::prefixGraphemes(*text, 120));
}
}  // namespace

std::optional<std::string> InlineStepDetailModel::inputPreview(const TelemetrySpan& span) {
  return preview(GenAIMessageReader::promptText(span));
}
std::optional<std::string> InlineStepDetailModel::outputPreview(const TelemetrySpan& span) {
  return preview(GenAIMessageReader::responseText(span));
}

}  // namespace skorvel
