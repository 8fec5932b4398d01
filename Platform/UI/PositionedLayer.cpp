/*
 * Finds the items that meet the viewport by binary search and keeps one child element for each.
 * Placement picks the run and rebuilds the children when it has moved; update picks no run and
 * refreshes the one recorded in the slot. Child n stands for item first + n, an order that the
 * rebuild sets and placement indexes by. Elements pass from run to run through a pool keyed by
 * item.
 */
#include "Platform/UI/PositionedLayer.h"

#include <unordered_map>

#include "Platform/UI/Element.h"
#include "Platform/UI/ViewHost.h"

namespace platform::ui {

// Touching counts at both ends: for rows 10 high at 0, 10, 20 and 30, the range 20 to 30 gives [1,
// 4). Only y is tested.
std::pair<std::size_t, std::size_t> visibleRun(std::size_t count, const std::function<Rect(std::size_t)>& frame,
                                               double top, double bottom) {
  std::size_t lo = 0, hi = count;
  while (lo < hi) {  // first item whose bottom reaches `top`
    std::size_t mid = lo + (hi - lo) / 2;
    if (frame(mid).maxY() < top) lo = mid + 1;
    else hi = mid;
  }
  const std::size_t first = lo;
  hi = count;
  // Going on from `first` keeps the end from falling below it.
  while (lo < hi) {  // first item that starts below `bottom`
    std::size_t mid = lo + (hi - lo) / 2;
    if (frame(mid).y <= bottom) lo = mid + 1;
    else hi = mid;
  }
  return {first, lo};
}

namespace {

struct LayerSlot : ElementSlot {
  std::size_t first = 0, last = 0;  // the run made at the last layout
};

class PositionedLayerNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  explicit PositionedLayerNode(PositionedItems i) : items(std::move(i)) {}
  const void* kind() const override { return kindOf<PositionedLayerNode>(); }

  void materialise(Element& el, std::size_t i, std::unordered_map<uint64_t, std::unique_ptr<Element>>& pool) const {
    const uint64_t key = items.key(i);
    View v = items.item(i);
    std::unique_ptr<Element> e;
    if (auto found = pool.find(key); found != pool.end()) {
      Element& old = *found->second;
      if (old.node && old.node->kind() == v.node()->kind() && old.node->explicitId() == v.node()->explicitId())
        e = std::move(found->second);
      // Taken out even when its kind or id does not fit, so a second item with the same key gets
      // an element of its own.
      pool.erase(found);
    }
    if (!e) {
      e = std::make_unique<Element>(el.host, &el);
      e->key = key;
    }
    e->update(v, el.env);
    el.children.push_back(std::move(e));
  }
  void remake(Element& el, std::size_t first, std::size_t last) const {
    std::unordered_map<uint64_t, std::unique_ptr<Element>> pool;
    for (auto& c : el.children) pool.emplace(c->key, std::move(c));
    el.children.clear();
    // The old run may reach past a shorter new description: [5, 9) with 3 items left makes no
    // children.
    last = std::min(last, items.count);
    for (std::size_t i = first; i < last; ++i) materialise(el, i, pool);
    auto& s = el.slotAs<LayerSlot>();
    s.first = first, s.last = last;
  }
  void update(Element& el) const override {
    // A new description: the items on show are brought up to date; layout picks the run again.
    auto& s = el.slotAs<LayerSlot>();
    if (!el.children.empty()) remake(el, s.first, s.last);
  }
  Size sizeThatFits(Element&, ProposedSize) const override { return items.size; }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    const Rect view = el.host.currentViewport();
    // In the layer's coordinates: a viewport from 0 to 600 over a layer placed at -300, with
    // overscan 80, gives 220 to 980.
    const double top = view.y - r.y - items.overscan, bottom = view.maxY() - r.y + items.overscan;
    auto [first, last] = visibleRun(items.count, items.frame, top, bottom);
    auto& s = el.slotAs<LayerSlot>();
    // The count test keeps the child index below in range.
    if (first != s.first || last != s.last || el.children.size() != last - first) remake(el, first, last);
    for (std::size_t i = first; i < last; ++i) {
      const Rect f = items.frame(i);
      Element& e = *el.children[i - first];
      e.measure({f.width, f.height});
      e.place(Rect(r.x + f.x, r.y + f.y, f.width, f.height));
    }
  }
  const char* debugName() const override { return "LazyPositionedLayer"; }
  PositionedItems items;
};

}  // namespace

View LazyPositionedLayer(PositionedItems items) { return View(std::make_shared<PositionedLayerNode>(std::move(items))); }

}  // namespace platform::ui
