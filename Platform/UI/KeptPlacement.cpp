#include "Platform/UI/KeptPlacement.h"

#include <atomic>
#include <memory>
#include <optional>

#include "Platform/UI/AnimatedElements.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/ViewHost.h"

namespace platform::ui {

namespace {

std::atomic<std::uint64_t> placed{0};
// Elements live on the main thread; one count for every host is enough to place afresh.
thread_local std::uint64_t scrollChanges = 0;

struct KeptPlacementSlot : ElementSlot {
  // Set whenever the size is measured anew or the description changes: something under it moved.
  bool changed = true;
  std::optional<Rect> rect;
  Size hostSize;
  std::uint64_t scrolls = 0;
};

class KeptPlacementNode : public KindedModifier<KeptPlacementNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  using KindedModifier::KindedModifier;

  void update(Element& el) const override {
    el.slotAs<KeptPlacementSlot>().changed = true;
    ModifierNode::update(el);
  }
  Size sizeThatFits(Element& el, ProposedSize p) const override {
    // Only a size not cached is measured here, and the cache is dropped by any change under it.
    el.slotAs<KeptPlacementSlot>().changed = true;
    return ModifierNode::sizeThatFits(el, p);
  }
  void place(Element& el, const Rect& r) const override {
    auto& s = el.slotAs<KeptPlacementSlot>();
    // Measured for the rectangle itself too: a parent that places without measuring would
    // otherwise miss a cache dropped by a change under it. Cached, this is a lookup.
    el.measure(ProposedSize(r.width, r.height));
    if (!s.changed && s.rect == r && s.hostSize == el.host.size() && s.scrolls == scrollChanges &&
        !layoutAnimatesWithin(el, el.host.now())) {
      el.frame = r;
      return;
    }
    ModifierNode::place(el, r);
    ++placed;
    s.changed = false;
    s.rect = r;
    s.hostSize = el.host.size();
    s.scrolls = scrollChanges;
  }
  const char* debugName() const override { return "KeptPlacement"; }
};

}  // namespace

View keptPlacement(View content) { return View(std::make_shared<KeptPlacementNode>(std::move(content))); }

std::uint64_t keptPlacementsPlaced() { return placed.load(); }

namespace detail {
void noteScrollOffsetChange() { ++scrollChanges; }
}  // namespace detail

}  // namespace platform::ui
