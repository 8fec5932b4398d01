#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanAdapter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "Platform/Concurrency/ForkJoin.h"
#include "Platform/Foundation/Hex.h"
#include "Platform/Foundation/HugePages.h"
#include "Skorvel/Services/TokensCountedOnce.h"
#include "Skorvel/Services/TraceFormatter.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerText.h"

namespace skorvel {

namespace tk = zolva::tracekit;
using namespace traceviewer;

namespace {

constexpr std::string_view totalKeys[] = {"gen_ai.usage.total_tokens", "llm.usage.total_tokens", "llm.tokens.total", "tokens.total",
                            "ai.tokens"};

// Everything a row reads of the attributes, in one walk: the five total keys, input, output, then
// the three type keys.
constexpr AttributeKeys<10> rowKeys(std::array<std::string_view, 10>{
    totalKeys[0], totalKeys[1], totalKeys[2], totalKeys[3], totalKeys[4], "gen_ai.usage.input_tokens",
    "gen_ai.usage.output_tokens", "span.type", "zolva.span.type", "agent.kind"});
using Picked = std::array<const tk::TelemetryAttributeValue*, 10>;

// The first total key that reads as an integer, else input and output as far as they read (an
// absent or unreadable one is not reported); as firstInt over the same keys.
struct TokenCounts {
  std::optional<std::int64_t> total;
  std::optional<std::int64_t> in, out;
};
TokenCounts tokenCounts(const Picked& p) {
  TokenCounts c;
  for (size_t k = 0; k < 5 && !c.total; ++k)
    if (p[k]) c.total = intValue(p[k]);
  if (c.total) return c;
  if (p[5]) c.in = intValue(p[5]);
  if (p[6]) c.out = intValue(p[6]);
  return c;
}

// A row's count: a reported 0 is a count; nothing where no count is reported, the sum overflows
// or is negative.
std::optional<std::int64_t> rowTokens(const TokenCounts& c) {
  if (c.total) return c.total;
  if (!c.in && !c.out) return std::nullopt;
  std::int64_t sum = 0;
  if (__builtin_add_overflow(c.in.value_or(0), c.out.value_or(0), &sum)) return std::nullopt;
  if (sum >= 0) return sum;
  return std::nullopt;
}
std::optional<std::int64_t> rowTokens(const Picked& p) { return rowTokens(tokenCounts(p)); }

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

size_t indexOf(const tk::Trace& trace, const tk::TelemetrySpan* span) {
  return size_t(span - trace.spanVector().data());
}

// The type a lower-cased name gives, when the attributes name none; nothing: the span kind's.
std::optional<std::string_view> typeFromName(std::string_view n) {
  if (contains(n, "agent")) return "agent";
  if (n.starts_with("tool.") || contains(n, "tool_call")) return "tool";
  if (containsAny(n, {"llm", "chat", "completion"})) return "llm";
  if (containsAny(n, {"parser", "parse"})) return "parser";
  if (containsAny(n, {"chain", "pipeline"})) return "chain";
  return std::nullopt;
}

// What a span name alone decides of its row. Large runs repeat a few names many times, so each
// distinct name is classified once per adapt (up to a bound, past which names are classified
// afresh).
struct NameClass {
  std::optional<std::string_view> icon;
  std::optional<std::string_view> type;
  SharedText name;
};

class NameClasses {
 public:
  const NameClass& of(std::string_view name) {
    // Siblings of a run often share their name: the previous answer is asked first.
    if (last_ && name == lastName_) return *last_;
    lastName_ = name;
    if (auto it = known_.find(name); it != known_.end()) return *(last_ = &it->second);
    lowerInto(lower_, name);
    NameClass c{TraceViewerSpanAdapter::icon(lower_), typeFromName(lower_), SharedText(name)};
    if (known_.size() < maxKept) return *(last_ = &known_.emplace(name, std::move(c)).first->second);
    spare_ = std::move(c);
    return *(last_ = &spare_);
  }

 private:
  static constexpr size_t maxKept = 4096;
  std::unordered_map<std::string_view, NameClass> known_;  // keys borrow the trace's names
  std::string lower_;
  NameClass spare_;
  std::string_view lastName_;  // borrows the trace's name, as the keys do
  const NameClass* last_ = nullptr;
};

// A long trace's spans are read in runs of this many, on up to kMostRunThreads threads.
constexpr std::size_t kSpansPerRun = 8192;
constexpr std::size_t kMostRunThreads = 4;

// Calls work(begin, end) for each run of [0, count), the runs spread over a few threads.
void inRuns(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work) {
  platform::concurrency::forkJoinRuns(count, kSpansPerRun, kMostRunThreads, work);
}

}  // namespace

namespace {

constexpr std::size_t noParent = SIZE_MAX;

// Of each span of spanVector(), its depth and the index there of its parent (noParent for a
// root). Iterative: a span whose parent is not in the trace is a root, and spans on a parent
// cycle get depth 0.
struct SpanLinks {
  std::vector<std::int64_t> depth;
  std::vector<std::size_t> parent;
};

SpanLinks linksOf(const tk::Trace& trace) {
  const auto& spans = trace.spanVector();
  constexpr std::int64_t unknown = -1, visiting = -2;
  SpanLinks links{std::vector<std::int64_t>(spans.size(), unknown), std::vector<std::size_t>(spans.size(), noParent)};
  auto& depth = links.depth;
  std::vector<size_t> chain;
  // Siblings follow one another: the last parent found is asked first.
  std::optional<tk::TelemetrySpanId> lastParentId;
  const tk::TelemetrySpan* lastParent = nullptr;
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
        for (size_t k = pos; k < chain.size(); ++k) {
          depth[chain[k]] = 0;
          links.parent[chain[k]] = noParent;
        }
        chain.resize(pos);
        base = 0;
        break;
      }
      depth[cur] = visiting;
      chain.push_back(cur);
      const auto& parentId = spans[cur].parentSpanId;
      if (!parentId) break;
      if (!lastParentId || *lastParentId != *parentId) {
        lastParentId = *parentId;
        // A parent often comes just before its first child; else the trace's index is asked.
        lastParent = cur > 0 && spans[cur - 1].spanId == *parentId ? &spans[cur - 1] : trace.span(*parentId);
      }
      const tk::TelemetrySpan* parent = lastParent;
      if (!parent) break;
      links.parent[cur] = indexOf(trace, parent);
      cur = links.parent[cur];
    }
    for (size_t k = chain.size(); k-- > 0;) depth[chain[k]] = ++base;
  }
  return links;
}

// Positions in the ordered list in tree order: roots in start order, each followed by its
// children's subtrees in start order. `parents` are ordered positions (noParent for a root).
std::vector<std::size_t> treeOrder(const std::vector<std::int64_t>& depths, const std::vector<std::size_t>& parents) {
  const std::size_t n = depths.size();
  std::vector<std::size_t> order;
  order.reserve(n);
  // Usually start order is tree order already: each span's parent is the nearest row above it
  // one level up.
  std::vector<std::size_t> lastAtDepth;
  bool alreadyInTreeOrder = true;
  for (std::size_t i = 0; i < n && alreadyInTreeOrder; ++i) {
    const auto d = std::size_t(depths[i]);
    alreadyInTreeOrder = d <= lastAtDepth.size() && (d == 0 || lastAtDepth[d - 1] == parents[i]);
    lastAtDepth.resize(d);
    lastAtDepth.push_back(i);
  }
  if (alreadyInTreeOrder) {
    for (std::size_t i = 0; i < n; ++i) order.push_back(i);
    return order;
  }
  // Children of each position, in start order, as one list with offsets.
  std::vector<std::size_t> childCount(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i)
    if (parents[i] != noParent) ++childCount[parents[i] + 1];
  for (std::size_t i = 0; i < n; ++i) childCount[i + 1] += childCount[i];
  std::vector<std::size_t> children(childCount[n]), filled(childCount.begin(), childCount.end() - 1);
  for (std::size_t i = 0; i < n; ++i)
    if (parents[i] != noParent) children[filled[parents[i]]++] = i;
  // Depth first from each root, children in start order; iterative, as traces can be deep.
  std::vector<std::pair<std::size_t, std::size_t>> stack;  // a position and its next child's slot
  for (std::size_t root = 0; root < n; ++root) {
    if (parents[root] != noParent) continue;
    order.push_back(root);
    stack.emplace_back(root, childCount[root]);
    while (!stack.empty()) {
      auto& [at, next] = stack.back();
      if (next == childCount[at + 1]) {
        stack.pop_back();
        continue;
      }
      const std::size_t child = children[next++];
      order.push_back(child);
      stack.emplace_back(child, childCount[child]);
    }
  }
  return order;
}

}  // namespace

namespace {

// Each span's own token count, where its row shows one (in spanVector() order).
struct SpanCounts {
  std::vector<std::int64_t> value;
  std::vector<char> has;
  explicit SpanCounts(std::size_t n) : value(n, 0), has(n, 0) {}
  void set(std::size_t at, const TokenCounts& c) {
    if (const auto count = rowTokens(c)) {
      value[at] = *count;
      has[at] = 1;
    }
  }
};
// The trace's total: each count once, a span's only where none below it has one (an agent's
// whole-run figure beside its calls' own counts is not added again); saturates rather than wraps.
std::string totalText(const SpanCounts& counts, std::span<const std::size_t> parents) {
  if (std::find(counts.has.begin(), counts.has.end(), char(1)) == counts.has.end())
    return std::string(TraceFormatter::unavailable);  // where no row shows a count, neither does the total
  const std::vector<char> counted = TokensCountedOnce::counted(parents, counts.has);
  std::int64_t total = 0;
  for (std::size_t i = 0; i < counted.size(); ++i) {
    if (!counted[i]) continue;
    const std::int64_t v = counts.value[i];
    if (__builtin_add_overflow(total, v, &total)) total = v > 0 ? INT64_MAX : INT64_MIN;
  }
  return groupedCount(total);
}

// The rows, and each span's token count with the spans' parents when asked for them.
std::vector<TraceViewerSample::Span> adaptRows(const tk::Trace& trace, std::string_view selectedID, SpanCounts* spanCounts,
                                               std::vector<std::size_t>* parentsOut);

}  // namespace

std::vector<std::int64_t> TraceViewerSpanAdapter::computeDepths(const tk::Trace& trace) {
  const SpanLinks links = linksOf(trace);
  std::vector<std::int64_t> ordered;
  ordered.reserve(links.depth.size());
  for (const tk::TelemetrySpan& s : trace.orderedSpans()) ordered.push_back(links.depth[indexOf(trace, &s)]);
  return ordered;
}

std::optional<std::string_view> TraceViewerSpanAdapter::icon(std::string_view n) {
  if (n.starts_with("tool.") || containsAny(n, {"tool_call", "toolcall"})) return "wrench.and.screwdriver";
  if (containsAny(n, {"anthropic", "openai", "llm", "chat", "completion"})) return "sparkles";
  if (containsAny(n, {"parser", "parse"})) return "chevron.left.forwardslash.chevron.right";
  if (contains(n, "agent")) return "person.crop.circle";
  if (containsAny(n, {"chain", "pipeline"})) return "link.circle";
  if (containsAny(n, {"query", "search"})) return "magnifyingglass.circle";
  return std::nullopt;
}

std::string TraceViewerSpanAdapter::typeLabel(const tk::TelemetrySpan& span, std::string_view n) {
  if (auto t = stringAttribute(span.attributes, {"span.type", "zolva.span.type", "agent.kind"})) return *t;
  if (auto t = typeFromName(n)) return std::string(*t);
  return std::string(tk::spanKindText(span.kind));
}

std::optional<std::int64_t> TraceViewerSpanAdapter::tokens(const tk::TelemetrySpan& span) {
  return rowTokens(pickAttributes(span.attributes, rowKeys));
}

std::vector<TraceViewerSample::Span> TraceViewerSpanAdapter::adapt(const tk::Trace& trace, std::string_view selectedID) {
  return adaptRows(trace, selectedID, nullptr, nullptr);
}

TraceViewerSpanAdapter::RowsAndTotal TraceViewerSpanAdapter::adaptWithTotal(const tk::Trace& trace,
                                                                            std::string_view selectedID) {
  SpanCounts counts(trace.spanCount());
  std::vector<std::size_t> parents;
  RowsAndTotal out;
  out.rows = adaptRows(trace, selectedID, &counts, &parents);
  out.totalTokens = totalText(counts, parents);
  return out;
}

namespace {

std::vector<TraceViewerSample::Span> adaptRows(const tk::Trace& trace, std::string_view selectedID, SpanCounts* spanCounts,
                                               std::vector<std::size_t>* parentsOut) {
  const auto ordered = trace.orderedSpans();
  std::vector<TraceViewerSample::Span> rows;
  if (ordered.empty()) return rows;
  // Depths and parents as ordered positions, then the rows in tree order: a row sits under its
  // parent, each parent's subtree kept together.
  SpanLinks links = linksOf(trace);
  std::vector<std::size_t> positionOf(ordered.size());
  for (std::size_t i = 0; i < ordered.size(); ++i) positionOf[indexOf(trace, &ordered[i])] = i;
  std::vector<std::int64_t> depths(ordered.size());
  std::vector<std::size_t> parents(ordered.size(), noParent);
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    const std::size_t at = indexOf(trace, &ordered[i]);
    depths[i] = links.depth[at];
    if (links.parent[at] != noParent) parents[i] = positionOf[links.parent[at]];
  }
  const std::vector<std::size_t> order = treeOrder(depths, parents);
  const double traceStart = trace.startTime();
  const double d = trace.duration() <= 1e-6 ? 1e-6 : trace.duration();
  const tk::TelemetryDate lastSeen = traceLastSeen(trace);
  rows.reserve(ordered.size());
  platform::foundation::prefaultForWriting(rows);
  rows.resize(ordered.size());
  // Each row reads only its own span, so the rows of a long run are made in runs on a few threads.
  inRuns(ordered.size(), [&](std::size_t begin, std::size_t end) {
    NameClasses names;
    for (size_t i = begin; i < end; ++i) {
      const tk::TelemetrySpan& s = ordered[order[i]];
      const NameClass& byName = names.of(s.name);
      TraceViewerSample::Span& row = rows[i];
      char hex[16];
      platform::foundation::hex016(s.spanId.id, hex);  // as TelemetrySpanId::text(), without a string
      row.id = std::string_view(hex, sizeof hex);
      row.index = std::int64_t(i) + 1;
      row.depth = depths[order[i]];
      row.name = byName.name;
      row.icon = byName.icon;
      const Picked picked = pickAttributes(s.attributes, rowKeys);
      const TokenCounts counts = tokenCounts(picked);
      if (spanCounts) spanCounts->set(indexOf(trace, &s), counts);
      // As typeLabel: the attributes first, then the name, then the span kind.
      const tk::TelemetryAttributeValue* typed = picked[7] ? picked[7] : picked[8] ? picked[8] : picked[9];
      if (typed) row.type = attributeText(*typed);
      else if (byName.type) row.type = *byName.type;
      else row.type = tk::spanKindText(s.kind);
      row.run = spanRun(s, lastSeen);
      if (!row.run) row.duration = TraceFormatter::duration(s.endTime - s.startTime);
      const auto count = rowTokens(counts);
      row.tokens = count ? groupedCount(*count) : std::string(TraceFormatter::unavailable);
      row.hasError = s.status.isError();
      row.status = row.hasError ? TraceViewerSample::SpanStatus::error
                   : row.run    ? TraceViewerSample::SpanStatus::running
                                : TraceViewerSample::SpanStatus::ok;
      double start = (s.startTime - traceStart) / d;
      start = std::max(0.0, std::min(start, 1.0));
      if (!(start == start)) start = 0;
      // A running span's bar reaches the trace's latest time: it has not ended there.
      double width = row.run ? 1 - start : (s.endTime - s.startTime) / d;
      width = std::max(0.001, std::min(width, 1 - start));
      if (!(width == width)) width = 0.001;
      row.startFraction = start;
      row.widthFraction = width;
      row.startSeconds = s.startTime - traceStart;
      row.lengthSeconds = s.endTime - s.startTime;
      row.isSelected = row.id == selectedID;
    }
  });
  if (parentsOut) *parentsOut = std::move(links.parent);
  return rows;
}

}  // namespace

const tk::TelemetrySpan* TraceViewerSpanAdapter::findSpan(const tk::Trace& trace, std::string_view id) {
  // Only the exact lower-case form names a span.
  if (id.size() != 16) return nullptr;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return nullptr;
  auto parsed = tk::TelemetrySpanId::fromText(id);
  return parsed ? trace.span(*parsed) : nullptr;
}

std::string TraceViewerSpanAdapter::totalTokens(const tk::Trace& trace) {
  const auto& spans = trace.spanVector();
  SpanCounts counts(spans.size());
  inRuns(spans.size(), [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) counts.set(i, tokenCounts(pickAttributes(spans[i].attributes, rowKeys)));
  });
  // Where no span has a count, its parents do not matter.
  if (std::find(counts.has.begin(), counts.has.end(), char(1)) == counts.has.end()) return totalText(counts, {});
  return totalText(counts, linksOf(trace).parent);
}

}  // namespace skorvel
