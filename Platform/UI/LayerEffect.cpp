#include "Platform/UI/LayerEffect.h"

#include <cmath>

#include "Platform/UI/Effects/Effects.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/ImageOver.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/Painter.h"

namespace platform::ui {

Rect layerEffectArea(const Rect& frame, const Rect& visible, Size reach) {
  Rect shown = frame.intersected(visible);
  if (shown.isEmpty()) return {};
  Rect grown(shown.x - reach.width, shown.y - reach.height, shown.width + 2 * reach.width,
             shown.height + 2 * reach.height);
  return grown.intersected(frame);
}

PixelRect layerEffectInkPixels(const Rect& area, double scale, int pixelWidth, int pixelHeight, const Rect& ink,
                               Size reach, const std::optional<Rect>& painted) {
  auto grown = [&](const Rect& r) { return r.insetBy(-2 * reach.width, -2 * reach.height); };
  Rect part = grown(ink).intersected(area);
  if (painted) part = part.intersected(grown(*painted));
  if (part.isEmpty()) return {};
  constexpr int block = 8;
  auto start = [&](double v) { return std::max(0, int(std::floor(v * scale / block)) * block); };
  const int x0 = start(part.x - area.x), y0 = start(part.y - area.y);
  const int x1 = std::min(pixelWidth, int(std::ceil((part.maxX() - area.x) * scale)));
  const int y1 = std::min(pixelHeight, int(std::ceil((part.maxY() - area.y) * scale)));
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

class LayerEffectNode : public KindedModifier<LayerEffectNode> {
 public:
  LayerEffectNode(View c, std::string n, std::vector<EffectArgument> a, Size reach, bool on, std::optional<Rect> ink)
      : KindedModifier(std::move(c)), name(std::move(n)), arguments(std::move(a)), reach(reach), enabled(on),
        inkBounds(ink) {}
  void paint(Element& el, Painter& p) const override {
    if (!enabled || !effects::isKnown(name)) return ModifierNode::paint(el, p);
    const Rect area = layerEffectArea(el.frame, p.visible, reach);
    if (area.isEmpty()) return;
    // With ink bounds its picture is as large as the clip's box lets it be.
    if (inkBounds) return p.eachDamagePart(area, [&] { paintEffect(el, p, area); });
    paintEffect(el, p, area);
  }
  void paintEffect(Element& el, Painter& p, Rect area) const {
    const QTransform t = p.q.worldTransform();
    if (const QTransform d = p.q.deviceTransform(); d.type() <= QTransform::TxTranslate) {
      // On whole pixels of the window, so the picture is laid straight over them.
      const double x0 = std::floor(area.x + d.dx()), y0 = std::floor(area.y + d.dy());
      area = Rect(x0 - d.dx(), y0 - d.dy(), std::ceil(area.maxX() + d.dx()) - x0, std::ceil(area.maxY() + d.dy()) - y0);
    }
    const double scale = std::max(1.0, std::hypot(t.m11(), t.m12()));
    const int w = std::max(1, int(std::ceil(area.width * scale))), h = std::max(1, int(std::ceil(area.height * scale)));
    PixelRect part{0, 0, w, h};
    if (inkBounds) {
      // Painting a part of the window (a frame's damage), only what reaches into the painter's clip.
      std::optional<Rect> painted;
      if (p.damage && p.q.hasClipping()) {
        const QRectF c = p.q.clipBoundingRect();
        painted = Rect(c.x(), c.y(), c.width(), c.height());
      }
      part = layerEffectInkPixels(area, scale, w, h, inkBounds->offsetBy(el.frame.x, el.frame.y), reach, painted);
      if (part.isEmpty()) return;
    }
    // Points per pixel of the area's image (the image is drawn into exactly the area).
    const double px = area.width / w, py = area.height / h;
    const Rect target(area.x + part.x * px, area.y + part.y * py, part.width * px, part.height * py);
    QImage img(part.width, part.height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
      QPainter q(&img);
      q.setRenderHint(QPainter::Antialiasing, true);
      q.translate(-part.x, -part.y);
      q.scale(scale, scale);
      q.translate(-area.x, -area.y);
      Painter inner(q, target, p.time);
      inner.cull = true;
      el.children[0]->paint(inner);
    }
    std::vector<effects::Argument> args;
    for (const auto& a : arguments) {
      if (auto* d = std::get_if<double>(&a)) args.emplace_back(float(*d));
      else if (auto* s = std::get_if<Size>(&a)) args.emplace_back(effects::Float2{float(s->width), float(s->height)});
      else {
        const Color& c = std::get<Color>(a);
        args.emplace_back(QColor::fromRgbF(c.red, c.green, c.blue, c.alpha));
      }
    }
    effects::apply(name, img, args, scale);
    layOver(p.q, target, img);
  }
  // The effect's picture over what is painted: laid straight over the window's pixels where it
  // can, since the painter would split a tall picture over worker threads and wait for them, on
  // every frame of an animated effect.
  static void layOver(QPainter& q, const Rect& target, const QImage& img) {
    if (!layImageStraight(q, toQRect(target), img)) q.drawImage(toQRect(target), img);
  }
  double paintReach(const Element&) const override { return std::max(reach.width, reach.height) + 1; }
  // The effect's picture lies inside the frame, and with ink bounds it changes pixels only within
  // the reach of the ink (a pixel takes from what lies within the reach): a few glowing lines in a
  // tall canvas are painted again where they glow.
  std::optional<Rect> paintArea(const Rect& frame) const override {
    if (!enabled || !effects::isKnown(name)) return std::nullopt;
    if (!inkBounds) return frame;
    const Rect ink = inkBounds->offsetBy(frame.x, frame.y);
    return Rect(ink.x - reach.width, ink.y - reach.height, ink.width + 2 * reach.width, ink.height + 2 * reach.height)
        .intersected(frame);
  }
  bool paintsFromContent() const override { return true; }
  // With ink bounds the effect reads and spreads only within its reach (see paintArea).
  std::optional<double> contentChangeReach() const override {
    if (!inkBounds || !enabled || !effects::isKnown(name)) return std::nullopt;
    return std::max(reach.width, reach.height);
  }
  // The same effect over the same content paints the same; for one that stands still in time, a
  // new time changes nothing (a timeline drawing it again on every tick).
  bool paintsLike(const ViewNode& shown) const override {
    const auto& o = static_cast<const LayerEffectNode&>(shown);
    if (o.name != name || !(o.reach == reach) || o.enabled != enabled || !(o.inkBounds == inkBounds)) return false;
    if (o.arguments.size() != arguments.size()) return false;
    const bool timeless = effects::standsStillInTime(name);
    bool timeSeen = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      const bool isTime = timeless && !timeSeen && std::holds_alternative<double>(arguments[i]);
      timeSeen = timeSeen || isTime;
      if (!isTime && !(arguments[i] == o.arguments[i])) return false;
    }
    return true;
  }
  std::string name;
  std::vector<EffectArgument> arguments;
  Size reach;
  bool enabled;
  std::optional<Rect> inkBounds;
};

}  // namespace

View layerEffect(View content, std::string name, std::vector<EffectArgument> arguments, Size maxSampleOffset,
                 bool enabled, std::optional<Rect> inkBounds) {
  return content.wrapped<LayerEffectNode>(std::move(name), std::move(arguments), maxSampleOffset, enabled, inkBounds);
}

}  // namespace platform::ui
