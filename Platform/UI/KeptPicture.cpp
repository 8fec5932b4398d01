#include "Platform/UI/KeptPicture.h"

#include <QImage>
#include <QPainter>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/UI/AnimatedElements.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/PixelAlignedImage.h"
#include "Platform/UI/ViewHost.h"

namespace platform::ui {

namespace {

std::atomic<std::uint64_t> picturesMade{0};

// One element under the view as it was painted. Nodes and environments are held, so that a new
// one can never take the address of one seen before.
struct ElementState {
  std::shared_ptr<const ViewNode> node;
  EnvPtr env;
  Rect frame;
  std::size_t children = 0;
  std::size_t leaving = 0;
  bool operator==(const ElementState& o) const {
    return node == o.node && env == o.env && frame == o.frame && children == o.children && leaving == o.leaving;
  }
};

// What the painter brings to the paint.
struct PainterState {
  Rect area;  // what the picture spans, in root coordinates, on whole device pixels
  QRect pixels;
  QTransform transform;
  double opacity = 1;
  Rect visible;
  bool cull = false;
  QPainter::RenderHints hints;
  bool operator==(const PainterState&) const = default;
};

struct KeptPictureSlot : ElementSlot {
  std::optional<PainterState> painter;
  std::vector<ElementState> elements;
  QImage picture;  // for the situation above, once it was painted twice
  void forget() {
    painter.reset();
    elements.clear();
    picture = QImage();
  }
};

// Compares the elements under `root` with those kept, in depth-first order, and keeps the new
// ones where they differ. Returns whether all were the same; `quiet` turns false when the pointer
// hovers or presses one of them, or one of them has key focus.
class ElementWalk {
 public:
  ElementWalk(std::vector<ElementState>& kept, ViewHost& host) : kept_(kept), host_(host) {}
  bool run(Element& root) {
    visit(root);
    if (index_ != kept_.size()) {
      kept_.resize(index_);
      same_ = false;
    }
    return same_;
  }
  bool quiet = true;

 private:
  void visit(Element& e) {
    if (&e == host_.pressed() || &e == host_.focused() || host_.isHovered(&e)) quiet = false;
    ElementState state{e.node, e.env, e.frame, e.children.size(), e.leaving.size()};
    if (index_ < kept_.size()) {
      if (!(kept_[index_] == state)) {
        kept_[index_] = std::move(state);
        same_ = false;
      }
    } else {
      kept_.push_back(std::move(state));
      same_ = false;
    }
    ++index_;
    for (auto& c : e.children) visit(*c);
  }
  std::vector<ElementState>& kept_;
  ViewHost& host_;
  std::size_t index_ = 0;
  bool same_ = true;
};

class KeptPictureNode : public KindedModifier<KeptPictureNode> {
 public:
  KeptPictureNode(View content, double reach) : KindedModifier(std::move(content)), reach(reach) {}

  void paint(Element& el, Painter& p) const override {
    Element& content = *el.children[0];
    auto& slot = el.slotAs<KeptPictureSlot>();
    const std::optional<PainterState> now = situation(el, p);
    if (!now || animatesWithin(content, el.host.now())) {
      slot.forget();
      content.paint(p);
      return;
    }
    ElementWalk walk(slot.elements, el.host);
    const bool sameElements = walk.run(content);
    if (!walk.quiet) {
      slot.forget();
      content.paint(p);
      return;
    }
    const bool repeated = sameElements && slot.painter == now;
    slot.painter = now;
    if (!repeated) {
      slot.picture = QImage();
      content.paint(p);
      return;
    }
    if (slot.picture.isNull()) {
      QImage picture(now->pixels.size(), QImage::Format_ARGB32_Premultiplied);
      picture.fill(Qt::transparent);
      QPainter q(&picture);
      q.setRenderHints(p.q.renderHints());
      q.setOpacity(p.q.opacity());
      q.setWorldTransform(now->transform * QTransform::fromTranslate(-now->pixels.x(), -now->pixels.y()));
      Painter inner(q, p.visible, p.time);
      inner.cull = p.cull;
      content.paint(inner);
      q.end();
      // Nothing under an opaque picture shows through: laid over as a copy, not blended.
      markOpaque(picture);
      slot.picture = std::move(picture);
      ++picturesMade;
    }
    p.q.save();
    p.q.setOpacity(1);
    drawImagePixelAligned(p.q, toQRect(now->area), slot.picture);
    p.q.restore();
  }

  // The painter's part in the paint, or nothing when the picture cannot stand in for it.
  std::optional<PainterState> situation(Element& el, Painter& p) const {
    // Pictures are made at the painter's scale; a device that scales by itself draws directly.
    if (!p.q.device() || p.q.device()->devicePixelRatioF() != 1 || p.q.viewTransformEnabled()) return std::nullopt;
    const QTransform t = p.q.worldTransform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0) return std::nullopt;
    if (p.q.compositionMode() != QPainter::CompositionMode_SourceOver) return std::nullopt;
    const Rect area = p.visible.intersected(el.frame.insetBy(-reach, -reach));
    if (area.isEmpty()) return std::nullopt;
    const QRectF device = t.mapRect(toQRect(area));
    const QRect pixels(QPoint(int(std::floor(device.left())), int(std::floor(device.top()))),
                       QPoint(int(std::ceil(device.right())) - 1, int(std::ceil(device.bottom())) - 1));
    if (pixels.isEmpty()) return std::nullopt;
    const QRectF back = t.inverted().mapRect(QRectF(pixels));
    return PainterState{Rect(back.x(), back.y(), back.width(), back.height()), pixels, t, p.q.opacity(), p.visible, p.cull,
                        p.q.renderHints()};
  }

  const char* debugName() const override { return "KeptPicture"; }
  double reach;
};

}  // namespace

View keptPicture(View content, double reach) {
  return View(std::make_shared<KeptPictureNode>(std::move(content), std::max(0.0, reach)));
}

std::uint64_t keptPicturesMade() { return picturesMade.load(); }

}  // namespace platform::ui
