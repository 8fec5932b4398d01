/*
 * Turns a trace into the rows the viewer shows, and finds spans and token totals for it. adapt
 * pairs each ordered span with the depth at the same index from computeDepths, so both must follow
 * orderedSpans. Each name is lowered once, and icon and typeLabel both test that lower-case copy.
 * Nothing is kept between calls.
 */
#include "Skorvel/TraceViewer/Model/TraceViewerSpanAdapter.h"

#include <algorithm>

#include "Skorvel/Services/TraceFormatter.h"
#include "Skorvel/TraceViewer/Model/TraceViewerText.h"

namespace skorvel {

namespace tk = zolva::tracekit;
using namespace traceviewer;

namespace {

// Shared by tokens and totalTokens, so that rows and the trace total consult the same keys.
constexpr std::string_view totalKeys[] = {"gen_ai.usage.total_tokens", "llm.usage.total_tokens", "llm.tokens.total", "tokens.total",
                            "ai.tokens"};

// Lowers ASCII in place; the first byte outside ASCII hands the whole original name to lowered
// instead.
void lowerInto(std::string& out, std::string_view name) {
  out.assign(name);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      out = lowered(name);
      return;
    }
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
}

// `span` must point into the trace's own span vector; for a copy the subtraction would be
// meaningless.
size_t indexOf(const tk::Trace& trace, const tk::TelemetrySpan* span) {
  return size_t(span - trace.spanVector().data());
}

}  // namespace

// Climbs from each span to a known depth, a root or a cycle, then numbers the climbed chain on the
// way back. For C under B under A, starting at C, the chain is C, B, A and the depths become 2, 1,
// 0. Known depths are reused, so a span joins a chain only once, and the loop needs no recursion
// for deep traces.
std::vector<std::int64_t> TraceViewerSpanAdapter::computeDepths(const tk::Trace& trace) {
  const auto& spans = trace.spanVector();
  constexpr std::int64_t unknown = -1, visiting = -2;
  std::vector<std::int64_t> depth(spans.size(), unknown);
  std::vector<size_t> chain;
  for (size_t start = 0; start < spans.size(); ++start) {
    if (depth[start] >= 0) continue;
    chain.clear();
    size_t cur = start;
    std::int64_t base = -1;
    while (true) {
      if (depth[cur] >= 0) {
        base = depth[cur];
        break;
      }
      if (depth[cur] == visiting) {
        // The chain from `cur` on is a cycle: its members are roots.
        auto pos = size_t(std::find(chain.begin(), chain.end(), cur) - chain.begin());
        // If X's parent is Y, and Y and Z are each other's parents, the chain X, Y, Z meets Y
        // again: Y and Z get 0, X alone stays in the chain and gets 1.
        for (size_t k = pos; k < chain.size(); ++k) depth[chain[k]] = 0;
        chain.resize(pos);
        base = 0;
        break;
      }
      depth[cur] = visiting;
      chain.push_back(cur);
      const auto& parentId = spans[cur].parentSpanId;
      const tk::TelemetrySpan* parent = parentId ? trace.span(*parentId) : nullptr;
      // A parent id that isn't in the trace also makes a root: base is still -1, so the first step
      // below gives 0.
      if (!parent) break;
      cur = indexOf(trace, parent);
    }
    for (size_t k = chain.size(); k-- > 0;) depth[chain[k]] = ++base;
  }
  // Depths were filled in storage order; the caller needs them in display order.
  std::vector<std::int64_t> ordered;
  ordered.reserve(spans.size());
  for (const tk::TelemetrySpan& s : trace.orderedSpans()) ordered.push_back(depth[indexOf(trace, &s)]);
  return ordered;
}

// Expects a lower-case name, and the first match wins. "agent.chat" gets "sparkles" because chat
// is tested before agent, whereas typeLabel tests agent first.
std::optional<std::string> TraceViewerSpanAdapter::icon(std::string_view n) {
  if (n.starts_with("tool.") || containsAny(n, {"tool_call", "toolcall"})) return "wrench.and.screwdriver";
  if (containsAny(n, {"anthropic", "openai", "llm", "chat", "completion"})) return "sparkles";
  if (containsAny(n, {"parser", "parse"})) return "chevron.left.forwardslash.chevron.right";
  if (contains(n, "agent")) return "person.crop.circle";
  if (containsAny(n, {"chain", "pipeline"})) return "link.circle";
  if (containsAny(n, {"query", "search"})) return "magnifyingglass.circle";
  return std::nullopt;
}

// An explicit type attribute beats the guess from the name, and the span kind is the last resort.
std::string TraceViewerSpanAdapter::typeLabel(const tk::TelemetrySpan& span, std::string_view n) {
  if (auto t = stringAttribute(span.attributes, {"span.type", "zolva.span.type", "agent.kind"})) return *t;
  if (contains(n, "agent")) return "agent";
  if (n.starts_with("tool.") || contains(n, "tool_call")) return "tool";
  if (containsAny(n, {"llm", "chat", "completion"})) return "llm";
  if (containsAny(n, {"parser", "parse"})) return "parser";
  if (containsAny(n, {"chain", "pipeline"})) return "chain";
  return std::string(tk::spanKindText(span.kind));
}

// A stated total is returned as it is, even zero. Otherwise input and output are added, a missing
// one counting as 0: 120 and 30 give 150. A sum below 1 or one that overflows counts as no figure.
std::optional<std::int64_t> TraceViewerSpanAdapter::tokens(const tk::TelemetrySpan& span) {
  if (auto total = firstInt(span.attributes, totalKeys)) return total;
  const auto in = firstInt(span.attributes, {"gen_ai.usage.input_tokens"}).value_or(0);
  const auto out = firstInt(span.attributes, {"gen_ai.usage.output_tokens"}).value_or(0);
  std::int64_t sum = 0;
  if (__builtin_add_overflow(in, out, &sum)) return std::nullopt;
  if (sum >= 1) return sum;
  return std::nullopt;
}

std::vector<TraceViewerSample::Span> TraceViewerSpanAdapter::adapt(const tk::Trace& trace, std::string_view selectedID) {
  const auto ordered = trace.orderedSpans();
  std::vector<TraceViewerSample::Span> rows;
  if (ordered.empty()) return rows;
  const std::vector<std::int64_t> depths = computeDepths(trace);
  const double traceStart = trace.startTime();
  // The floor keeps the divisions below from dividing by zero when all spans share one instant.
  const double d = trace.duration() <= 1e-6 ? 1e-6 : trace.duration();
  rows.reserve(ordered.size());
  std::string lower;  // reused: one buffer for every name
  for (size_t i = 0; i < ordered.size(); ++i) {
    const tk::TelemetrySpan& s = ordered[i];
    lowerInto(lower, s.name);
    TraceViewerSample::Span row;
    row.id = s.spanId.text();
    row.index = std::int64_t(i) + 1;
    row.depth = depths[i];
    row.name = s.name;
    row.icon = icon(lower);
    row.type = typeLabel(s, lower);
    row.duration = TraceFormatter::duration(s.endTime - s.startTime);
    const auto count = tokens(s);
    row.tokens = count ? groupedCount(*count) : std::string(TraceFormatter::unavailable);
    row.hasError = s.status.isError();
    row.status = row.hasError ? TraceViewerSample::SpanStatus::error : TraceViewerSample::SpanStatus::ok;
    // In a trace starting at 10 and lasting 4, a span from 11 to 12 gets start 0.25 and width
    // 0.25.
    double start = (s.startTime - traceStart) / d;
    start = std::max(0.0, std::min(start, 1.0));
    if (!(start == start)) start = 0;
    double width = (s.endTime - s.startTime) / d;
    // The bar ends at the right edge at the latest, but the 0.001 minimum wins: a span starting at
    // fraction 1 still gets a visible sliver.
    width = std::max(0.001, std::min(width, 1 - start));
    if (!(width == width)) width = 0.001;
    row.startFraction = start;
    row.widthFraction = width;
    row.isSelected = row.id == selectedID;
    rows.push_back(std::move(row));
  }
  return rows;
}

const tk::TelemetrySpan* TraceViewerSpanAdapter::findSpan(const tk::Trace& trace, std::string_view id) {
  // Only the exact lower-case form names a span.
  if (id.size() != 16) return nullptr;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return nullptr;
  auto parsed = tk::TelemetrySpanId::fromText(id);
  return parsed ? trace.span(*parsed) : nullptr;
}

// Unlike a row, a trace without any counts gives a grouped 0, not the unavailable text.
std::string TraceViewerSpanAdapter::totalTokens(const tk::Trace& trace) {
  std::int64_t total = 0;
  for (const tk::TelemetrySpan& s : trace.spanVector()) {
    std::int64_t v = 0;
    if (auto t = firstInt(s.attributes, totalKeys)) {
      v = *t;
    } else {
      const auto in = firstInt(s.attributes, {"gen_ai.usage.input_tokens"}).value_or(0);
      const auto out = firstInt(s.attributes, {"gen_ai.usage.output_tokens"}).value_or(0);
      // An overflowing pair adds nothing, just as its row shows no count.
      if (__builtin_add_overflow(in, out, &v)) v = 0;
      v = std::max<std::int64_t>(0, v);
    }
    // Saturates rather than wrapping.
    if (__builtin_add_overflow(total, v, &total)) total = v > 0 ? INT64_MAX : INT64_MIN;
  }
  return groupedCount(total);
}

}  // namespace skorvel
