/*
 * Turns the viewport into a half-open range of column indices by division and keeps elements for
 * that range plus the measured columns. Measuring makes any measured column that is missing, so
 * there is a height before the first placement. Placing then pools the current children by key,
 * takes back those still wanted and makes the rest. The element's children and the indices in its
 * UniformItemsSlot run in parallel, so both are cleared and filled together.
 */
#include "Platform/UI/LazyHStack.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Platform/UI/Element.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/UniformLazyItems.h"
#include "Platform/UI/ViewHost.h"

namespace platform::ui {

namespace {

class UniformLazyHStackNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  UniformLazyHStackNode(VAlign a, double s, double w, size_t n, std::function<uint64_t(size_t)> k,
                        std::function<View(size_t)> c, std::vector<size_t> m)
      : alignment(a), spacing(s), columnWidth(std::max(0.0, w)), count(n), key(std::move(k)), column(std::move(c)) {
    // Out-of-range and repeated indices are dropped: with n = 3, {5, 1, 1} becomes {1}. If nothing
    // is left, column 0 stands in so that there is a height to take.
    for (size_t i : m)
      if (i < n && std::find(measured.begin(), measured.end(), i) == measured.end()) measured.push_back(i);
    if (measured.empty() && n > 0) measured.push_back(0);
  }
  const void* kind() const override { return kindOf<UniformLazyHStackNode>(); }
  uint64_t keyOf(size_t i) const { return key ? key(i) : i; }
  double stride() const { return columnWidth + spacing; }
  // Three columns of 100 with spacing 10 give 320. The test for zero also keeps the unsigned count
  // - 1 from wrapping.
  double contentWidth() const { return count ? double(count) * columnWidth + double(count - 1) * spacing : 0; }

  void update(Element& el) const override {
    keepItemsStillShown(el, count, [this](size_t i) { return keyOf(i); }, [this](size_t i) { return column(i); });
  }

  Size sizeThatFits(Element& el, ProposedSize p) const override {
    if (count == 0) return {0, 0};
    auto& s = el.slotAs<UniformItemsSlot>();
    // Before the first placement nothing is made yet; the columns that set the height are.
    for (size_t i : measured)
      if (std::find(s.indices.begin(), s.indices.end(), i) == s.indices.end()) adopt(el, s, i, make(el, i));
    return {contentWidth(), height(el, p.height)};
  }

  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    auto& s = el.slotAs<UniformItemsSlot>();
    const Rect view = el.host.currentViewport();
    constexpr double overscan = 80;
    size_t first = 0, last = 0;  // [first, last)
    if (count > 0 && stride() > 0) {
      const double left = view.x - overscan - r.x, right = view.maxX() + overscan - r.x;
      // With stride 110, r.x = 0 and a view from 500 to 900, left is 420 and right 980, so f = 3
      // and l = 9. One more column is added past l, giving [3, 10).
      const double f = std::floor(left / stride()), l = std::ceil(right / stride());
      // Clamped while still a double, because converting a negative or too large double to size_t
      // is undefined.
      first = f <= 0 ? 0 : size_t(std::min(f, double(count)));
      last = l <= 0 ? 0 : size_t(std::min(l + 1, double(count)));
      if (last < first) last = first;
    } else if (count > 0) {
      last = 1;
    }
    std::unordered_map<uint64_t, std::unique_ptr<Element>> pool;
    pool.reserve(el.children.size());
    // The elements move out before the clear, which would otherwise destroy them. Whatever is left
    // in the pool is destroyed when this method returns.
    for (auto& c : el.children) pool.emplace(c->key, std::move(c));
    el.children.clear();
    s.indices.clear();
    auto take = [&](size_t i) {
      const uint64_t k = keyOf(i);
      if (auto found = pool.find(k); found != pool.end()) {
        auto e = std::move(found->second);
        pool.erase(found);
        return e;
      }
      return make(el, i);
    };
    for (size_t i = first; i < last; ++i) adopt(el, s, i, take(i));
    // Measured columns inside the range were adopted above, so each is adopted once. Children may
    // therefore be out of column order, and the x position below comes from s.indices[j], not j.
    for (size_t i : measured)
      if (i < first || i >= last) adopt(el, s, i, take(i));
    // Taken over all the adopted children before any is placed, since each one's alignment needs
    // the final height.
    const double h = height(el, r.height);
    for (size_t j = 0; j < el.children.size(); ++j) {
      Element& e = *el.children[j];
      const Size sz = e.measure({columnWidth, r.height});
      const VAlign a = alignment == VAlign::top || alignment == VAlign::bottom ? alignment : VAlign::center;
      e.place(Rect(r.x + double(s.indices[j]) * stride(), r.y + alignOffset(a, h, sz.height), columnWidth, sz.height));
    }
  }

  const char* debugName() const override { return "LazyHStack"; }

 private:
  std::unique_ptr<Element> make(Element& el, size_t i) const {
    auto e = std::make_unique<Element>(el.host, &el);
    e->key = keyOf(i);
    e->stackAxis = Axis::horizontal;
    e->update(column(i), el.env);
    return e;
  }
  static void adopt(Element& el, UniformItemsSlot& s, size_t i, std::unique_ptr<Element> e) {
    el.children.push_back(std::move(e));
    s.indices.push_back(i);
  }
  double height(Element& el, std::optional<double> proposed) const {
    double h = 0;
    for (auto& c : el.children) h = std::max(h, c->measure({columnWidth, proposed}).height);
    return h;
  }

  VAlign alignment;
  double spacing, columnWidth;
  size_t count;
  std::function<uint64_t(size_t)> key;
  std::function<View(size_t)> column;
  std::vector<size_t> measured;  // always made; never empty when there are columns
};

}  // namespace

View LazyHStack(VAlign alignment, double spacing, double columnWidth, size_t count, std::function<uint64_t(size_t)> key,
                std::function<View(size_t)> column, std::vector<size_t> measured) {
  return View(std::make_shared<UniformLazyHStackNode>(alignment, spacing, columnWidth, count, std::move(key), std::move(column),
                                                      std::move(measured)));
}

}  // namespace platform::ui
