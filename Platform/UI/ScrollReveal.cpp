/*
 * Wraps content in a modifier that, when placed, asks the scroll proxy to show a rectangle, once
 * per changed request number, while separate arithmetic finds the least-moving offset on each
 * axis.
 */
#include "Platform/UI/ScrollReveal.h"

#include "Platform/UI/Nodes.h"
#include "Platform/UI/ViewHost.h"

namespace platform::ui {

namespace {

double revealAlong(double start, double length, double offset, double viewport) {
  // A span at least as long as the viewport always yields its start.
  if (start < offset || length >= viewport) return start;
  // With offset 100 and viewport 50, a span from 140 to 160 passes 150, so the offset becomes 110.
  if (start + length > offset + viewport) return start + length - viewport;
  return offset;
}

class ScrollRevealNode : public KindedModifier<ScrollRevealNode> {
 public:
  ScrollRevealNode(View content, ScrollProxy p, Rect r, std::uint64_t q)
      : KindedModifier(std::move(content)), proxy(std::move(p)), rect(r), request(q) {}
  struct Slot : ElementSlot {
    std::uint64_t handled = 0;
  };
  bool paintsLike(const ViewNode&) const override { return true; }
  void place(Element& el, const Rect& r) const override {
    ModifierNode::place(el, r);
    auto& slot = el.slotAs<Slot>();
    if (request == slot.handled) return;
    // Stored before the zero check, so placing with 5, 0, then 5 again reveals twice, while
    // repeated placing with 5 leaves the user's scrolling alone.
    slot.handled = request;
    if (request == 0) return;
    ScrollProxy scroll = proxy;  // shares the scroll view's target
    scroll.scrollToVisible(rect);
  }
  const char* debugName() const override { return "ScrollReveal"; }
  ScrollProxy proxy;
  Rect rect;
  std::uint64_t request = 0;
};

}  // namespace

Point offsetRevealing(Rect rect, Point offset, Size viewport) {
  return {revealAlong(rect.x, rect.width, offset.x, viewport.width),
          revealAlong(rect.y, rect.height, offset.y, viewport.height)};
}

View scrollRevealing(View content, ScrollProxy proxy, Rect rect, std::uint64_t request) {
  return content.wrapped<ScrollRevealNode>(std::move(proxy), rect, request);
}

}  // namespace platform::ui
