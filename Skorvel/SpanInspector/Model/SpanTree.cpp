#include "Skorvel/SpanInspector/Model/SpanTree.h"

#include <algorithm>

namespace skorvel {

using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::TraceSpanList;

namespace {

constexpr std::uint32_t kNone = SpanTreeNode::none;

// Stable by start time: an entry goes first only when it starts strictly earlier.
void sortByStart(std::span<std::uint32_t> items, const TraceSpanList& spans) {
  std::stable_sort(items.begin(), items.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return spans[a].startTime < spans[b].startTime; });
}

}  // namespace

double SpanTree::traceDuration(const TraceSpanList& spans) {
  if (spans.empty()) return 1;
  double earliest = spans[0].startTime, latest = spans[0].endTime;
  for (const auto& s : spans) {
    earliest = std::min(earliest, s.startTime);
    latest = std::max(latest, s.endTime);
  }
  const double d = latest - earliest;
  return d <= 0.001 ? 0.001 : d;
}

SpanTree SpanTree::build(const TraceSpanList& spans) {
  SpanTree tree;
  tree.spans_ = spans;
  const auto n = static_cast<std::uint32_t>(spans.size());
  if (n == 0) return tree;

  // Parent of each input span, as an input index (kNone for a root).
  std::vector<std::pair<std::uint64_t, std::uint32_t>> byId(n);
  for (std::uint32_t i = 0; i < n; ++i) byId[i] = {spans[i].spanId.id, i};
  std::sort(byId.begin(), byId.end());
  auto lookup = [&](std::uint64_t id) -> std::uint32_t {
    auto it = std::lower_bound(byId.begin(), byId.end(), std::pair<std::uint64_t, std::uint32_t>{id, 0});
    return it != byId.end() && it->first == id ? it->second : kNone;
  };
  std::vector<std::uint32_t> parent(n, kNone);
  for (std::uint32_t i = 0; i < n; ++i)
    if (spans[i].parentSpanId) parent[i] = lookup(spans[i].parentSpanId->id);

  // Children grouped by parent in input order (counting sort), then each group by start time.
  std::vector<std::uint32_t> offset(n + 1, 0);
  for (std::uint32_t i = 0; i < n; ++i)
    if (parent[i] != kNone) ++offset[parent[i] + 1];
  for (std::uint32_t i = 0; i < n; ++i) offset[i + 1] += offset[i];
  std::vector<std::uint32_t> grouped(offset[n]);
  {
    std::vector<std::uint32_t> fill(offset.begin(), offset.end() - 1);
    for (std::uint32_t i = 0; i < n; ++i)
      if (parent[i] != kNone) grouped[fill[parent[i]]++] = i;
  }
  for (std::uint32_t p = 0; p < n; ++p)
    if (offset[p + 1] - offset[p] > 1)
      sortByStart(std::span(grouped).subspan(offset[p], offset[p + 1] - offset[p]), spans);

  std::vector<char> isRoot(n, 0), reached(n, 0);
  std::vector<std::uint32_t> roots, stack;
  auto reach = [&](std::uint32_t from) {
    stack.assign(1, from);
    reached[from] = 1;
    while (!stack.empty()) {
      const std::uint32_t s = stack.back();
      stack.pop_back();
      for (std::uint32_t k = offset[s]; k < offset[s + 1]; ++k)
        if (!reached[grouped[k]]) reached[grouped[k]] = 1, stack.push_back(grouped[k]);
    }
  };
  for (std::uint32_t i = 0; i < n; ++i)
    if (parent[i] == kNone) isRoot[i] = 1, roots.push_back(i), reach(i);
  // What no root reaches hangs off a parent cycle: walk up from it until the walk repeats, then
  // root the cycle at its member that comes first in the input.
  std::vector<std::uint32_t> seenAt(n, kNone);
  for (std::uint32_t i = 0; i < n; ++i) {
    if (reached[i]) continue;
    std::uint32_t s = i;
    while (seenAt[s] != i) seenAt[s] = i, s = parent[s];
    std::uint32_t first = s;
    for (std::uint32_t c = parent[s]; c != s; c = parent[c]) first = std::min(first, c);
    isRoot[first] = 1;
    roots.push_back(first);
    reach(first);
  }
  std::sort(roots.begin(), roots.end());  // input order before the stable sort by start
  sortByStart(roots, spans);

  // Pre-order emission with an explicit stack: (input index, next child slot, node index).
  tree.nodes_.reserve(n);
  const double duration = traceDuration(spans);
  struct Frame {
    std::uint32_t input, next, node;
  };
  std::vector<Frame> frames;
  auto emit = [&](std::uint32_t input, std::uint32_t parentNode, std::int64_t depth) {
    const TelemetrySpan& s = spans[input];
    SpanTreeNode node;
    node.span = &s;
    node.parent = parentNode;
    node.depth = depth;
    node.durationFraction = std::max(0.0, std::min((s.endTime - s.startTime) / duration, 1.0));
    tree.nodes_.push_back(node);
    frames.push_back({input, offset[input], static_cast<std::uint32_t>(tree.nodes_.size() - 1)});
  };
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

  tree.byId_.resize(tree.nodes_.size());
  for (std::uint32_t i = 0; i < tree.nodes_.size(); ++i) tree.byId_[i] = {tree.nodes_[i].spanIdValue(), i};
  std::sort(tree.byId_.begin(), tree.byId_.end());
  return tree;
}

std::vector<std::uint32_t> SpanTree::children(std::uint32_t i) const {
  std::vector<std::uint32_t> out;
  out.reserve(nodes_[i].childCount);
  forEachChild(i, [&](std::uint32_t c) { out.push_back(c); });
  return out;
}

std::uint32_t SpanTree::indexOf(std::uint64_t spanId) const {
  auto it = std::lower_bound(byId_.begin(), byId_.end(), std::pair<std::uint64_t, std::uint32_t>{spanId, 0});
  return it != byId_.end() && it->first == spanId ? it->second : kNone;
}

}  // namespace skorvel
