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
#include "Platform/UI/OpaqueCover.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/PictureSituation.h"
#include "Platform/UI/PixelAlignedImage.h"
#include "Platform/UI/ViewHost.h"

namespace platform::ui {

namespace {

std::atomic<std::uint64_t> picturesMade{0};
std::atomic<std::uint64_t> opaquePicturesMade{0};

// One element under the view as it was painted. Nodes and environments are held, so that a new
// one can never take the address of one seen before.
struct ElementState {
  std::shared_ptr<const ViewNode> node;
  EnvPtr env;
  Rect frame;
  std::size_t children = 0;
  std::size_t leaving = 0;
};

struct KeptPictureSlot : ElementSlot {
  std::optional<PictureSituation> painter;
  std::vector<ElementState> elements;
  QImage picture;  // for the situation above, once it was painted twice
  std::vector<QRect> inked;  // the parts of a picture with clear pixels that hold anything
  bool laid = false;  // whether the window's last paint laid the picture
  void forget() {
    painter.reset();
    elements.clear();
    picture = QImage();
    inked.clear();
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
    // Compared in place: most elements are the same, and holding their node and environment
    // again would cost two reference counts each per frame.
    if (index_ < kept_.size()) {
      ElementState& k = kept_[index_];
      if (!(k.node == e.node && k.env == e.env && k.frame == e.frame && k.children == e.children.size() &&
            k.leaving == e.leaving.size())) {
        k = ElementState{e.node, e.env, e.frame, e.children.size(), e.leaving.size()};
        same_ = false;
      }
    } else {
      kept_.push_back(ElementState{e.node, e.env, e.frame, e.children.size(), e.leaving.size()});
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
  KeptPictureNode(View content, double reach, std::optional<Color> backdrop)
      : KindedModifier(std::move(content)), reach(reach), backdrop(backdrop && backdrop->alpha >= 1 ? backdrop : std::nullopt) {}

  void paint(Element& el, Painter& p) const override {
    Element& content = *el.children[0];
    auto& slot = el.slotAs<KeptPictureSlot>();
    OpaqueCover* cover = p.reachCover(el);
    if (showsNothingTo(el, p, reach)) return content.paint(p);
    const std::optional<PictureSituation> now = pictureSituation(el, p, reach);
    if (el.host.isPaintingAside()) {
      // As the window's own paint in this situation: its picture if it laid one, else the content.
      if (now && slot.painter == now && !slot.picture.isNull() && !el.host.isPaintingFresh()) lay(slot, *now, p);
      else content.paint(p);
      return;
    }
    if (paintsBesideLaidPicture(p, slot.laid)) return content.paint(p);
    if (!now || animatesWithin(content, el.host.now())) {
      slot.forget();
      notePictureLaid(el, p, reach, slot.laid, false);
      content.paint(p);
      return;
    }
    ElementWalk walk(slot.elements, el.host);
    const bool sameElements = walk.run(content);
    if (!walk.quiet) {
      slot.forget();
      notePictureLaid(el, p, reach, slot.laid, false);
      content.paint(p);
      return;
    }
    const bool repeated = sameElements && slot.painter == now;
    notePictureLaid(el, p, reach, slot.laid, repeated);
    slot.painter = now;
    if (!repeated) {
      slot.picture = QImage();
      slot.inked.clear();
      content.paint(p);
      return;
    }
    if (slot.picture.isNull()) {
      QImage picture(now->pixels.size(), QImage::Format_ARGB32_Premultiplied);
      // On its opaque backdrop every pixel stays opaque: no need to look for a clear one.
      const bool onBackdrop = backdrop && p.q.opacity() >= 1;
      picture.fill(onBackdrop ? backdrop->toQColor() : QColor(Qt::transparent));
      QPainter q(&picture);
      q.setRenderHints(p.q.renderHints());
      q.setOpacity(p.q.opacity());
      q.setWorldTransform(now->transform * QTransform::fromTranslate(-now->pixels.x(), -now->pixels.y()));
      Painter inner(q, p.visible, p.time);
      inner.cull = p.cull;
      content.paint(inner);
      q.end();
      // Nothing under an opaque picture shows through: laid over as a copy, not blended.
      if (onBackdrop) picture.reinterpretAsFormat(QImage::Format_RGB32);
      else markOpaque(picture);
      if (picture.format() == QImage::Format_RGB32) ++opaquePicturesMade;
      slot.inked = inkedParts(picture);
      slot.picture = std::move(picture);
      ++picturesMade;
    }
    lay(slot, *now, p);
    if (slot.picture.format() == QImage::Format_RGB32 && p.toRoot && !p.underCover) noteCover(el, p, now->pixels, cover);
  }

  // The picture laid over what it stands for, at full opacity (it holds the content's own).
  static void lay(const KeptPictureSlot& slot, const PictureSituation& now, Painter& p) {
    p.q.save();
    p.q.setOpacity(1);
    drawImagePartsPixelAligned(p.q, toQRect(now.area), slot.picture, slot.inked);
    p.q.restore();
  }

  // An opaque copy laid for the window replaced the pixels it covered, those the clip let through.
  static void noteCover(Element& el, Painter& p, const QRect& pixels, OpaqueCover* cover) {
    QRect covered = pixels;
    if (p.q.hasClipping()) {
      const QRegion clip = p.q.worldTransform().map(p.q.clipRegion());
      if (clip.rectCount() != 1) return;
      covered &= clip.boundingRect();
    }
    if (covered.isEmpty()) return;
    el.host.noteOpaqueCover(el, covered);
    if (cover && covered.contains(cover->pixels)) cover->confirmed = true;
  }

  const char* debugName() const override { return "KeptPicture"; }
  // The picture is its content's paint, compared element by element: built again with the same
  // reach and backdrop, it paints nothing new of its own (else each tick of its parent's state
  // would paint all of its element again).
  bool paintsLike(const ViewNode& shown) const override {
    const auto& o = static_cast<const KeptPictureNode&>(shown);
    return o.reach == reach && o.backdrop == backdrop;
  }
  double reach;
  std::optional<Color> backdrop;
};

}  // namespace

View keptPicture(View content, double reach, std::optional<Color> backdrop) {
  return View(std::make_shared<KeptPictureNode>(std::move(content), std::max(0.0, reach), backdrop));
}

std::uint64_t keptPicturesMade() { return picturesMade.load(); }
std::uint64_t keptOpaquePicturesMade() { return opaquePicturesMade.load(); }

}  // namespace platform::ui
