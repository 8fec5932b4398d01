/*
 * Splits a rectangle between two children, the main view at index 0 and the bar at index 1. The
 * bar is measured first in both sizing and placement, since its height plus the spacing decides
 * what the main view is offered. Both go through the same helper, so equal widths put the same
 * question to the bar.
 */
#include "Platform/UI/SafeAreaInset.h"

#include <algorithm>
#include <memory>

#include "Platform/UI/Nodes.h"

namespace platform::ui {

namespace {

class SafeAreaInsetNode : public ViewNode {
 public:
  SafeAreaInsetNode(View main, VerticalEdge edge, View bar, double spacing)
      : edge(edge), spacing(spacing), children{std::move(main), std::move(bar)} {}
  const void* kind() const override { return kindOf<SafeAreaInsetNode>(); }
  void update(Element& el) const override { el.reconcileChildren(children); }
  bool paintsLike(const ViewNode&) const override { return true; }
  const char* debugName() const override { return "SafeAreaInset"; }

  Size sizeThatFits(Element& el, ProposedSize p) const override {
    const Size bar = barSize(el, p.width);
    const double taken = bar.height + spacing;
    // It takes what it is offered, like the window it stands in for.
    if (p.width && p.height) return {*p.width, *p.height};
    // Reached when a side is unspecified. A height of 600 with a bar of 44 and spacing 12 offers
    // the main view 544; without a height it is asked for its ideal one.
    const Size main = el.children[0]->measure({p.width, p.height ? std::optional(std::max(0.0, *p.height - taken)) : std::nullopt});
    return {p.width.value_or(std::max(main.width, bar.width)), p.height.value_or(main.height + taken)};
  }

  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    const Size bar = barSize(el, r.width);
    // Capped so that the rest never gets a negative height: 40 high with 56 wanted leaves 0.
    const double taken = std::min(r.height, bar.height + spacing);
    const double barY = edge == VerticalEdge::top ? r.y : r.maxY() - bar.height;
    el.children[1]->place(Rect(r.x + (r.width - bar.width) / 2, barY, bar.width, bar.height));
    const Rect rest(r.x, edge == VerticalEdge::top ? r.y + taken : r.y, r.width, r.height - taken);
    const Size main = el.children[0]->measure(rest.size());
    // Centred in its area; one taller than the area runs off the far edge, never under the bar.
    double y = rest.y + (rest.height - main.height) / 2;
    // With 56 taken at the top and 544 left, centring a view 700 high would start it at -22, over
    // the bar.
    if (main.height > rest.height) y = edge == VerticalEdge::top ? rest.y : rest.maxY() - main.height;
    el.children[0]->place(Rect(rest.x + (rest.width - main.width) / 2, y, main.width, main.height));
  }

 private:
  // The height is left open even when the caller has one, so a short window does not squeeze the
  // bar's offer.
  static Size barSize(Element& el, std::optional<double> width) {
    return el.children[1]->measure({width, std::nullopt});
  }

  VerticalEdge edge;
  double spacing;
  Views children;
};

}  // namespace

View safeAreaInset(View main, VerticalEdge edge, View bar, double spacing) {
  return View(std::make_shared<const SafeAreaInsetNode>(std::move(main), edge, std::move(bar), spacing));
}

}  // namespace platform::ui
