#include "Skorvel/Models/SpanInspector/SpanTree.h"

#include <algorithm>
#include <array>
#include <memory>

#include "Platform/Foundation/Hex.h"
#include "Skorvel/FlowGraph/SpanRunState.h"

namespace skorvel {

using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::TraceSpanList;

namespace {

constexpr std::uint32_t kNone = SpanTreeNode::none;

using IdEntry = std::pair<std::uint64_t, std::uint32_t>;

// Sorts by id, ties in the given order (LSD radix sort, one pass per byte that is not the same in
// every id): linear, where a comparison sort of 100,000 ids costs several times more.
void sortById(std::vector<IdEntry>& items) {
  const std::size_t n = items.size();
  if (n < 2) return;
  std::array<std::array<std::uint32_t, 257>, 8> count{};
  for (const auto& e : items)
    for (int d = 0; d < 8; ++d) ++count[d][((e.first >> (8 * d)) & 0xff) + 1];
  std::vector<IdEntry> scratch;
  for (int d = 0; d < 8; ++d) {
    auto& c = count[d];
    if (std::find(c.begin() + 1, c.end(), n) != c.end()) continue;  // one digit everywhere
    if (scratch.empty()) scratch.resize(n);
    for (std::size_t b = 1; b < c.size(); ++b) c[b] += c[b - 1];
    const int shift = 8 * d;
    for (const auto& e : items) scratch[c[(e.first >> shift) & 0xff]++] = e;
    items.swap(scratch);
  }
}

// What the build reads of each span, copied in one pass out of the trace's facts in the order of
// the input. Each fact has its own array, so a later pass reads only the facts it uses.
struct SpanFacts {
  enum : std::uint8_t { hasParent = 1, isError = 2, isRunning = 4 };
  explicit SpanFacts(std::size_t n)
      : parentId(std::make_unique_for_overwrite<std::uint64_t[]>(n)),
        start(std::make_unique_for_overwrite<double[]>(n)),
        flags(std::make_unique_for_overwrite<std::uint8_t[]>(n)) {}
  std::vector<std::uint64_t> id;  // appended; becomes the tree's id index when ascending
  std::unique_ptr<std::uint64_t[]> parentId;  // meaningful with hasParent
  std::unique_ptr<double[]> start;
  std::unique_ptr<std::uint8_t[]> flags;
};

// Stable by start time: an entry goes first only when it starts strictly earlier.
void sortByStart(std::span<std::uint32_t> items, const double* start) {
  auto earlier = [start](std::uint32_t a, std::uint32_t b) { return start[a] < start[b]; };
  if (std::is_sorted(items.begin(), items.end(), earlier)) return;  // spans often arrive in start order
  std::stable_sort(items.begin(), items.end(), earlier);
}

double durationOf(double earliest, double latest) {
  const double d = latest - earliest;
  return d <= 0.001 ? 0.001 : d;
}

}  // namespace

double SpanTree::traceDuration(const TraceSpanList& spans) {
  if (spans.empty()) return 1;
  return durationOf(spans.earliestStart(), spans.latestEnd());
}

bool SpanTree::buildInArrivalOrder(const TraceSpanList& spans) {
  const auto n = static_cast<std::uint32_t>(spans.size());
  // The spans from the current root down to the last one: each span's parent must be on it.
  struct Open {
    std::uint64_t id;
    std::uint32_t node;
    bool hasChildren;
    double lastChildStart;
  };
  std::vector<Open> path;
  nodes_.reserve(n);
  bool idsAscending = true;
  double lastRootStart = 0;
  auto close = [&](std::uint32_t end) {
    nodes_[path.back().node].subtreeEnd = end;
    path.pop_back();
  };
  auto giveUp = [&] {
    nodes_.clear();
    roots_.clear();
    return false;
  };
  for (std::uint32_t i = 0; i < n; ++i) {
    const zolva::tracekit::TraceSpanFacts& f = spans.facts(i);
    if (!f.hasParent) {
      if (!roots_.empty() && f.startTime < lastRootStart) return giveUp();
      while (!path.empty()) close(i);
      roots_.push_back(i);
      lastRootStart = f.startTime;
    } else {
      while (!path.empty() && path.back().id != f.parentSpanId) close(i);
      if (path.empty()) return giveUp();  // a parent that comes later, or none in the trace
      Open& parent = path.back();
      if (parent.hasChildren && f.startTime < parent.lastChildStart) return giveUp();
      parent.hasChildren = true;
      parent.lastChildStart = f.startTime;
      ++nodes_[parent.node].childCount;
    }
    SpanTreeNode& node = nodes_.emplace_back();
    node.span = &spans[i];
    node.spanId = f.spanId;
    node.isError = f.isError;
    node.isRunning = isSpanRunning(f);
    node.parent = path.empty() ? kNone : path.back().node;
    node.depth = static_cast<std::int32_t>(path.size());
    path.push_back({f.spanId, i, false, 0});
    idsAscending = idsAscending && (i == 0 || nodes_[i - 1].spanId < f.spanId);
  }
  while (!path.empty()) close(n);

  // Node i is input span i, so ids that arrive ascending make the nodes their own index.
  if (idsAscending) {
    idsInNodeOrder_ = true;
  } else {
    std::vector<IdEntry> byId;
    byId.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) byId.emplace_back(nodes_[i].spanId, i);
    sortById(byId);
    ids_.reserve(n);
    nodeOfId_.reserve(n);
    for (const auto& [id, node] : byId) ids_.push_back(id), nodeOfId_.push_back(node);
  }
  return true;
}

SpanTree SpanTree::build(const TraceSpanList& spans) {
  SpanTree tree;
  tree.spans_ = spans;
  tree.duration_ = traceDuration(spans);
  const auto n = static_cast<std::uint32_t>(spans.size());
  if (n == 0) return tree;
  if (tree.buildInArrivalOrder(spans)) return tree;

  SpanFacts facts(n);
  facts.id.reserve(n);
  bool idsAscending = true;  // then the ids in input order are the id index
  for (std::uint32_t i = 0; i < n; ++i) {
    // The trace's facts of each span, not the spans: those are large, and the spans of a
    // 100,000-span trace are far larger than the cache.
    const zolva::tracekit::TraceSpanFacts& s = spans.facts(i);
    const std::uint64_t id = s.spanId;
    idsAscending = idsAscending && (i == 0 || facts.id.back() < id);
    facts.id.push_back(id);
    facts.parentId[i] = s.parentSpanId;
    facts.start[i] = s.startTime;
    facts.flags[i] = std::uint8_t((s.hasParent ? SpanFacts::hasParent : 0) | (s.isError ? SpanFacts::isError : 0) |
                                  (isSpanRunning(s) ? SpanFacts::isRunning : 0));
  }

  // The id index (ids are unique within a trace): parents are looked up in it, and it becomes the
  // tree's index at the end. Ids that arrive ascending are their own index, else (id, input
  // index) pairs are sorted.
  std::vector<IdEntry> byId;
  if (!idsAscending) {
    byId.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) byId.emplace_back(facts.id[i], i);
    sortById(byId);
  }
  auto lookup = [&](std::uint64_t id) -> std::uint32_t {
    if (idsAscending) {
      auto it = std::lower_bound(facts.id.begin(), facts.id.end(), id);
      return it != facts.id.end() && *it == id ? static_cast<std::uint32_t>(it - facts.id.begin()) : kNone;
    }
    auto it = std::lower_bound(byId.begin(), byId.end(), id, [](const IdEntry& e, std::uint64_t v) { return e.first < v; });
    return it != byId.end() && it->first == id ? it->second : kNone;
  };
  // The parent of each input span (an input index, kNone for a root), then the children grouped
  // by parent in input order (a counting sort whose counts are kept two slots up, so that placing
  // the children leaves each parent's range in offset[p], offset[p + 1]) and each group sorted
  // by start time.
  std::vector<std::uint32_t> parent;
  parent.reserve(n);
  std::vector<std::uint32_t> offset(std::size_t(n) + 2, 0);
  std::vector<char> isRoot(n, 0);
  std::vector<std::uint32_t> roots;
  // Siblings usually arrive together: try the previous span's parent before searching.
  std::uint64_t lastParentId = 0;
  std::uint32_t lastParent = kNone;
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t p = kNone;
    if (facts.flags[i] & SpanFacts::hasParent) {
      const std::uint64_t pid = facts.parentId[i];
      // A parent usually arrives just before its first child.
      if (lastParent == kNone || pid != lastParentId)
        lastParentId = pid, lastParent = i > 0 && facts.id[i - 1] == pid ? i - 1 : lookup(pid);
      p = lastParent;
    }
    parent.push_back(p);
    if (p != kNone) ++offset[p + 2];
    else isRoot[i] = 1, roots.push_back(i);
  }
  for (std::uint32_t i = 0; i <= n; ++i) offset[i + 1] += offset[i];
  std::vector<std::uint32_t> grouped(offset[n + 1]);
  for (std::uint32_t i = 0; i < n; ++i)
    if (parent[i] != kNone) grouped[offset[parent[i] + 1]++] = i;
  for (std::uint32_t p = 0; p < n; ++p)
    if (offset[p + 1] - offset[p] > 1)
      sortByStart(std::span(grouped).subspan(offset[p], offset[p + 1] - offset[p]), facts.start.get());

  sortByStart(roots, facts.start.get());

  // Pre-order emission with an explicit stack: (input index, next child slot, node index).
  tree.nodes_.reserve(n);
  std::vector<std::uint32_t> nodeOfInput(n, kNone);
  struct Frame {
    std::uint32_t input, next, node;
  };
  std::vector<Frame> frames;
  auto emit = [&](std::uint32_t input, std::uint32_t parentNode, std::int64_t depth) __attribute__((always_inline)) {
    SpanTreeNode& node = tree.nodes_.emplace_back();
    node.span = &spans[input];
    node.spanId = facts.id[input];
    node.isError = facts.flags[input] & SpanFacts::isError;
    node.isRunning = facts.flags[input] & SpanFacts::isRunning;
    node.parent = parentNode;
    node.depth = static_cast<std::int32_t>(depth);
    const auto index = static_cast<std::uint32_t>(tree.nodes_.size() - 1);
    nodeOfInput[input] = index;
    frames.push_back({input, offset[input], index});
  };
  auto emitAll = [&] {
    for (std::uint32_t r : roots) {
      tree.roots_.push_back(static_cast<std::uint32_t>(tree.nodes_.size()));
      emit(r, kNone, 0);
      while (!frames.empty()) {
        Frame& f = frames.back();
        if (f.next < offset[f.input + 1]) {
          const std::uint32_t child = grouped[f.next++];
          if (isRoot[child]) continue;  // the link that closed a cycle
          const std::uint32_t parentNode = f.node;
          ++tree.nodes_[parentNode].childCount;
          emit(child, parentNode, tree.nodes_[parentNode].depth + 1);
        } else {
          tree.nodes_[f.node].subtreeEnd = static_cast<std::uint32_t>(tree.nodes_.size());
          frames.pop_back();
        }
      }
    }
  };
  emitAll();

  if (tree.nodes_.size() < n) {
    // What no root reached hangs off a parent cycle: walk up from it until the walk repeats, then
    // root the cycle at its member that comes first in the input. The new roots take their places
    // among the others by start time, so the emission starts over.
    std::vector<std::uint32_t> seenAt(n, kNone);
    std::vector<std::uint32_t> stack;
    for (std::uint32_t i = 0; i < n; ++i) {
      if (nodeOfInput[i] != kNone) continue;
      std::uint32_t s = i;
      while (seenAt[s] != i) seenAt[s] = i, s = parent[s];
      std::uint32_t first = s;
      for (std::uint32_t c = parent[s]; c != s; c = parent[c]) first = std::min(first, c);
      isRoot[first] = 1;
      roots.push_back(first);
      // Mark what the new root reaches, so later members of its tree do not root again.
      stack.assign(1, first);
      nodeOfInput[first] = 0;
      while (!stack.empty()) {
        const std::uint32_t x = stack.back();
        stack.pop_back();
        for (std::uint32_t k = offset[x]; k < offset[x + 1]; ++k)
          if (nodeOfInput[grouped[k]] == kNone) nodeOfInput[grouped[k]] = 0, stack.push_back(grouped[k]);
      }
    }
    std::sort(roots.begin(), roots.end());  // input order before the stable sort by start
    sortByStart(roots, facts.start.get());
    tree.nodes_.clear();
    tree.roots_.clear();
    std::fill(nodeOfInput.begin(), nodeOfInput.end(), kNone);
    emitAll();
  }

  // Every input span became a node, so the node of each id follows from its input index.
  if (idsAscending) {
    tree.ids_ = std::move(facts.id);
    tree.nodeOfId_ = std::move(nodeOfInput);
  } else {
    tree.ids_.reserve(n);
    tree.nodeOfId_.reserve(n);
    for (const auto& [id, input] : byId) tree.ids_.push_back(id), tree.nodeOfId_.push_back(nodeOfInput[input]);
  }
  return tree;
}

std::string SpanTreeNode::id() const { return platform::foundation::hex016(spanId); }

std::vector<std::uint32_t> SpanTree::children(std::uint32_t i) const {
  std::vector<std::uint32_t> out;
  out.reserve(nodes_[i].childCount);
  forEachChild(i, [&](std::uint32_t c) { out.push_back(c); });
  return out;
}

std::uint32_t SpanTree::indexOf(std::uint64_t spanId) const {
  if (idsInNodeOrder_) {
    auto node = std::lower_bound(nodes_.begin(), nodes_.end(), spanId,
                                 [](const SpanTreeNode& a, std::uint64_t v) { return a.spanId < v; });
    return node != nodes_.end() && node->spanId == spanId ? static_cast<std::uint32_t>(node - nodes_.begin()) : kNone;
  }
  auto it = std::lower_bound(ids_.begin(), ids_.end(), spanId);
  return it != ids_.end() && *it == spanId ? nodeOfId_[static_cast<std::size_t>(it - ids_.begin())] : kNone;
}

double SpanTree::durationFraction(std::size_t i) const {
  const TelemetrySpan& s = *nodes_[i].span;
  return std::max(0.0, std::min((s.endTime - s.startTime) / duration_, 1.0));
}

}  // namespace skorvel
