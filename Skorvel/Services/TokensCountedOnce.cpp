#include "Skorvel/Services/TokensCountedOnce.h"

#include <algorithm>

namespace skorvel {

namespace {

// `parentOf(i)` gives span i's parent index or noParent; it is asked only on the way up from a
// span with a count.
template <typename ParentOf>
std::vector<char> countedWith(std::span<const char> hasCount, ParentOf parentOf) {
  constexpr std::size_t none = TokensCountedOnce::noParent;
  const std::size_t n = hasCount.size();
  // Marks every ancestor of a span with a count; each span is marked at most once, so a walk
  // stops at the first ancestor marked before, and on a parent cycle at the latest when it comes
  // round to where it began.
  std::vector<char> countBelow(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (!hasCount[i]) continue;
    for (std::size_t p = parentOf(i); p != none && p < n && !countBelow[p]; p = parentOf(p)) countBelow[p] = 1;
  }
  std::vector<char> out(n, 0);
  for (std::size_t i = 0; i < n; ++i) out[i] = hasCount[i] && !countBelow[i];
  return out;
}

}  // namespace

std::vector<char> TokensCountedOnce::counted(std::span<const std::size_t> parent, std::span<const char> hasCount) {
  return countedWith(hasCount, [&](std::size_t i) { return i < parent.size() ? parent[i] : noParent; });
}

std::vector<char> TokensCountedOnce::counted(const zolva::tracekit::Trace& trace, std::span<const char> hasCount) {
  const auto& spans = trace.spanVector();
  return countedWith(hasCount.first(std::min(hasCount.size(), spans.size())), [&](std::size_t i) {
    const auto& id = spans[i].parentSpanId;
    if (!id) return noParent;
    const zolva::tracekit::TelemetrySpan* p = trace.span(*id);
    return p ? std::size_t(p - spans.data()) : noParent;
  });
}

}  // namespace skorvel
