/*
 * Paints the content and the mask into two pictures of the same area and scale, multiplies the
 * first by the alpha of the second and draws the result. Child 0, the content, alone decides size,
 * baseline and layout priority; child 1, the mask, is fitted to the frame the content gets.
 */
#include "Platform/UI/Mask.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Platform/UI/Element.h"
#include "Platform/UI/ElementPicture.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/ViewNode.h"

namespace platform::ui {

namespace {

class MaskNode : public ViewNode {
 public:
  MaskNode(View c, View m, Alignment a) : content(std::move(c)), maskView(std::move(m)), alignment(a) {}
  const void* kind() const override { return kindOf<MaskNode>(); }
  void update(Element& el) const override { el.reconcileChildren({content, maskView.allowsHitTesting(false)}); }
  Size sizeThatFits(Element& el, ProposedSize p) const override { return el.children[0]->measure(p); }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    el.children[0]->place(r);
    Element& m = *el.children[1];
    // The mask is offered the content's size but may take another, and then the alignment decides
    // where it sits.
    const Size ms = m.measure(r.size());
    m.place(Rect(alignedOrigin(r, ms, alignment), ms));
  }
  void paint(Element& el, Painter& p) const override {
    const Rect area = el.frame;
    if (area.width <= 0 || area.height <= 0) return;
    // Never below 1, so a shrunken view is still rendered at full size and scaled down when drawn.
    const double scale = std::max(1.0, p.q.transform().m11());
    QImage picture = paintToImage(*el.children[0], area, scale, p.time);
    const QImage alpha = paintToImage(*el.children[1], area, scale, p.time);
    {
      // The inner scope ends this painter before the picture is drawn.
      QPainter q(&picture);
      // Keeps the destination in proportion to the source's alpha: alpha 200 under a mask alpha of
      // 128 becomes about 100.
      q.setCompositionMode(QPainter::CompositionMode_DestinationIn);
      q.drawImage(0, 0, alpha);
    }
    p.q.drawImage(toQRect(area), picture);
  }
  std::optional<double> firstBaseline(Element& el, Size s) const override {
    auto& c = *el.children[0];
    return c.node->firstBaseline(c, s);
  }
  double layoutPriority() const override { return content.node()->layoutPriority(); }
  const char* debugName() const override { return "Mask"; }
  View content, maskView;
  Alignment alignment;
};

}  // namespace

View mask(View content, View maskView, Alignment alignment) {
  return View(std::make_shared<const MaskNode>(std::move(content), std::move(maskView), alignment));
}

}  // namespace platform::ui
