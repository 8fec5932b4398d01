/*
 * Folds a trace's spans into per-name totals in one pass, then sorts them into summary lists. Each
 * span is offered on its own to the agent, tool, model and route maps, so one span can count in
 * several of them. Names are grouped by their trimmed, lower-cased form, which becomes the
 * summary's id, while the first spelling met stays as the display name. The maps live only during
 * one build call; their texts are moved out once the last span is read.
 */
#include "Skorvel/Services/TraceTelemetryFocus.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Services/TextOrdering.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel {

namespace {

using A = TraceTelemetryAttributes;
using zolva::tracekit::TelemetrySpan;

// Token counts from the lookups are never negative, so a sum can only overflow upward and the
// maximum is the right limit. It keeps huge reported counts from wrapping to a negative total.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_add_overflow(a, b, &out)) return std::numeric_limits<std::int64_t>::max();
  return out;
}

// " GPU " and "gpu" both give "gpu" and so share one entry; a blank text gives no key and is not
// counted.
std::optional<std::string> keyOf(std::string_view text) {
  const std::string_view t = A::trimmed(text);
  if (t.empty()) return std::nullopt;
  return platform::foundation::lowercased(t);
}

// Maps keep the order of first appearance, so equal entries stay deterministic.
template <typename Accumulator>
class OrderedMap {
public:
  // The pointer leads into the vector, so a later insert into the same map may invalidate it. Use
  // it up before inserting again.
  Accumulator* find(const std::string& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  // The key must be absent, so call find first: a repeated key would keep its old index and leave
  // the new entry out of find's reach.
  Accumulator& insert(std::string key, Accumulator value) {
    // The size before the append is the position the new entry will take, and the key is copied
    // here because the next line moves it.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
    return entries_.back().second;
  }
  std::vector<std::pair<std::string, Accumulator>>& entries() { return entries_; }

private:
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<std::pair<std::string, Accumulator>> entries_;
};

struct ValueAccumulator {
  std::string label;
  std::int64_t spanCount = 0;
};

void record(OrderedMap<ValueAccumulator>& map, const std::string& value) {
  auto key = keyOf(value);
  if (!key) return;
  if (ValueAccumulator* e = map.find(*key)) {
    ++e->spanCount;
  } else {
    map.insert(std::move(*key), {value, 1});
  }
}

template <typename Summary>
void sortSummaries(std::vector<Summary>& list, auto nameOf) {
  // Ids are unique within a list, so the last comparison settles every tie. Counts of 5 for "z"
  // and 3 each for "beta" and "Alpha" give "z", "Alpha", "beta".
  std::stable_sort(list.begin(), list.end(), [&](const Summary& a, const Summary& b) {
    if (a.spanCount != b.spanCount) return a.spanCount > b.spanCount;
    const int c = caseInsensitiveCompare(nameOf(a), nameOf(b));
    if (c != 0) return c < 0;
    return a.id < b.id;
  });
}

// Moves the labels out, so each map can be converted only once.
std::vector<TraceTelemetryFocus::ValueSummary> values(OrderedMap<ValueAccumulator>& map) {
  std::vector<TraceTelemetryFocus::ValueSummary> out;
  for (auto& [key, acc] : map.entries()) out.push_back({key, std::move(acc.label), acc.spanCount});
  sortSummaries(out, [](const TraceTelemetryFocus::ValueSummary& v) -> const std::string& { return v.label; });
  return out;
}

}  // namespace

const TraceTelemetryFocus& TraceTelemetryFocus::empty() {
  static const TraceTelemetryFocus value;
  return value;
}

TraceTelemetryFocus TraceTelemetryFocus::build(std::span<const TelemetrySpan> spans) {
  if (spans.empty()) return empty();
  struct AgentAccumulator {
    std::string name;
    std::optional<std::string> agentID;
    std::int64_t spanCount = 0, errorCount = 0;
  };
  struct ToolAccumulator {
    std::string name;
    std::optional<std::string> type;
    std::int64_t spanCount = 0, errorCount = 0;
  };
  struct ModelAccumulator {
    std::string name;
    std::int64_t spanCount = 0, inputTokens = 0, outputTokens = 0;
  };
  OrderedMap<AgentAccumulator> agents;
  OrderedMap<ToolAccumulator> tools;
  OrderedMap<ModelAccumulator> models;
  OrderedMap<ValueAccumulator> requested, observed, estimated, supported, capture;

  for (const TelemetrySpan& span : spans) {
    const bool failed = span.status.isError();
    {
      // An explicit agent name counts whatever kind of span carries it; the span's own name serves
      // only when that attribute is missing and the span passes the agent test.
      std::optional<std::string> name = A::stringValue(span.attributes, A::agentNameKeys);
      if (!name && A::isAgentSpan(span)) name = A::fallbackAgentName(span);
      if (name) {
        if (auto key = keyOf(*name)) {
          AgentAccumulator* e = agents.find(*key);
          if (!e) e = &agents.insert(*key, {*name, A::stringValue(span.attributes, A::agentIDKeys), 0, 0});
          ++e->spanCount;
          if (failed) ++e->errorCount;
          // The first span that carries an id settles it for the entry; different ids on later
          // spans of the same name are ignored.
          if (!e->agentID) e->agentID = A::stringValue(span.attributes, A::agentIDKeys);
        }
      }
    }
    {
      std::optional<std::string> name = A::stringValue(span.attributes, A::toolNameKeys);
      if (!name && A::isToolSpan(span)) name = A::fallbackToolName(span);
      if (name) {
        if (auto key = keyOf(*name)) {
          ToolAccumulator* e = tools.find(*key);
          if (!e) e = &tools.insert(*key, {*name, A::stringValue(span.attributes, A::toolTypeKeys), 0, 0});
          ++e->spanCount;
          if (failed) ++e->errorCount;
          if (!e->type) e->type = A::stringValue(span.attributes, A::toolTypeKeys);
        }
      }
    }
    // Models have no fallback name, so token counts on a span without a usable model key are left
    // out.
    if (auto name = A::stringValue(span.attributes, A::modelKeys)) {
      if (auto key = keyOf(*name)) {
        ModelAccumulator* e = models.find(*key);
        if (!e) e = &models.insert(*key, {*name, 0, 0, 0});
        ++e->spanCount;
        // A missing or unusable count adds zero: spans with 100, none and 20 input tokens give 120
        // over a span count of 3.
        e->inputTokens = saturatingAdd(e->inputTokens, A::intValue(span.attributes, A::inputTokenKeys).value_or(0));
        e->outputTokens = saturatingAdd(e->outputTokens, A::intValue(span.attributes, A::outputTokenKeys).value_or(0));
      }
    }
    if (auto v = A::stringValue(span.attributes, A::routeRequestedKeys)) record(requested, *v);
    if (auto v = A::stringValue(span.attributes, A::routeObservedKeys)) record(observed, *v);
    if (auto v = A::stringValue(span.attributes, A::routeEstimatedPrimaryKeys)) record(estimated, *v);
    // Each listed route is recorded separately, so "ane, gpu" adds one to both entries.
    if (auto list = A::stringListValue(span.attributes, A::routeSupportedKeys)) {
      for (const std::string& v : *list) record(supported, v);
    }
    if (auto v = A::stringValue(span.attributes, A::routeCaptureModeKeys)) record(capture, *v);
  }

  TraceTelemetryFocus focus;
  for (auto& [key, a] : agents.entries())
    focus.agents.push_back({key, std::move(a.name), std::move(a.agentID), a.spanCount, a.errorCount});
  for (auto& [key, t] : tools.entries())
    focus.tools.push_back({key, std::move(t.name), std::move(t.type), t.spanCount, t.errorCount});
  for (auto& [key, m] : models.entries())
    focus.models.push_back({key, std::move(m.name), m.spanCount, m.inputTokens, m.outputTokens});
  sortSummaries(focus.agents, [](const AgentSummary& s) -> const std::string& { return s.name; });
  sortSummaries(focus.tools, [](const ToolSummary& s) -> const std::string& { return s.name; });
  sortSummaries(focus.models, [](const ModelSummary& s) -> const std::string& { return s.name; });
  focus.requestedRoutes = values(requested);
  focus.observedRoutes = values(observed);
  focus.estimatedPrimaryRoutes = values(estimated);
  focus.supportedRoutes = values(supported);
  focus.captureModes = values(capture);
  // These totals count attributions, not distinct spans: a span naming both an agent and a model
  // adds one to each total, and a span naming neither adds to neither.
  for (const auto& a : focus.agents) focus.totalAgentCalls += a.spanCount;
  for (const auto& t : focus.tools) focus.totalToolCalls += t.spanCount;
  for (const auto& m : focus.models) focus.totalModelCalls += m.spanCount;
  return focus;
}

}  // namespace skorvel
