#include "Platform/UI/KeyedPicture.h"

#include <QImage>
#include <QPainter>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>

#include "Platform/UI/AnimatedElements.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/PictureSituation.h"
#include "Platform/UI/PixelAlignedImage.h"
#include "Platform/UI/ViewHost.h"

namespace platform::ui {

namespace {

std::atomic<std::uint64_t> keyedPicturesCount{0};

// Makes `picture` of `content` for the situation when there is none yet, then lays it over.
void drawKept(QImage& picture, Element& content, Painter& p, const PictureSituation& now) {
  if (picture.isNull()) {
    QImage made(now.pixels.size(), QImage::Format_ARGB32_Premultiplied);
    made.fill(Qt::transparent);
    QPainter q(&made);
    q.setRenderHints(p.q.renderHints());
    q.setOpacity(p.q.opacity());
    q.setWorldTransform(now.transform * QTransform::fromTranslate(-now.pixels.x(), -now.pixels.y()));
    Painter inner(q, p.visible, p.time);
    inner.cull = p.cull;
    content.paint(inner);
    q.end();
    // Nothing under an opaque picture shows through: laid over as a copy, not blended.
    markOpaque(made);
    picture = std::move(made);
    ++keyedPicturesCount;
  }
  p.q.save();
  p.q.setOpacity(1);
  drawImagePixelAligned(p.q, toQRect(now.area), picture);
  p.q.restore();
}

// The caller's key stands for the elements: nothing under the picture is compared.
struct KeyedPictureSlot : ElementSlot {
  std::optional<PictureSituation> painter;
  std::optional<std::uint64_t> key;
  QImage picture;
  bool laid = false;  // whether the window's last paint laid the picture
  void forget() {
    painter.reset();
    key.reset();
    picture = QImage();
  }
};

// Whether `e` is `root` or under it.
bool within(const Element* e, const Element& root) {
  for (; e; e = e->parent)
    if (e == &root) return true;
  return false;
}

class KeyedPictureNode : public KindedModifier<KeyedPictureNode> {
 public:
  KeyedPictureNode(std::uint64_t key, View content, double reach) : KindedModifier(std::move(content)), key(key), reach(reach) {}

  void paint(Element& el, Painter& p) const override {
    Element& content = *el.children[0];
    auto& slot = el.slotAs<KeyedPictureSlot>();
    if (showsNothingTo(el, p, reach)) return content.paint(p);
    const std::optional<PictureSituation> now = pictureSituation(el, p, reach);
    const bool repeated = now && slot.key == key && slot.painter == now;
    if (el.host.isPaintingAside()) {
      // As the window's own paint in this situation: its picture if it laid one, else the content.
      if (repeated && !slot.picture.isNull() && !el.host.isPaintingFresh()) drawKept(slot.picture, content, p, *now);
      else content.paint(p);
      return;
    }
    if (paintsBesideLaidPicture(p, slot.laid)) return content.paint(p);
    if (!now || animatesWithin(content, el.host.now()) || within(el.host.pressed(), content) || within(el.host.focused(), content)) {
      slot.forget();
      notePictureLaid(el, p, reach, slot.laid, false);
      content.paint(p);
      return;
    }
    notePictureLaid(el, p, reach, slot.laid, repeated);
    slot.key = key;
    slot.painter = now;
    if (!repeated) {
      slot.picture = QImage();
      content.paint(p);
      return;
    }
    drawKept(slot.picture, content, p, *now);
  }

  const char* debugName() const override { return "KeyedPicture"; }
  bool paintsLike(const ViewNode& shown) const override {
    const auto& o = static_cast<const KeyedPictureNode&>(shown);
    return o.key == key && o.reach == reach;
  }
  bool keysContent() const override { return true; }
  double paintReach(const Element&) const override { return reach; }
  std::uint64_t key;
  double reach;
};

}  // namespace

View keyedPicture(std::uint64_t key, View content, double reach) {
  return View(std::make_shared<KeyedPictureNode>(key, std::move(content), std::max(0.0, reach)));
}

std::uint64_t keyedPicturesMade() { return keyedPicturesCount.load(); }

}  // namespace platform::ui
