#include "Platform/UI/LayerEffect.h"

#include <cmath>

#include "Platform/UI/Effects/Effects.h"
#include "Platform/UI/Element.h"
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

namespace {

class LayerEffectNode : public KindedModifier<LayerEffectNode> {
 public:
  LayerEffectNode(View c, std::string n, std::vector<EffectArgument> a, Size reach, bool on)
      : KindedModifier(std::move(c)), name(std::move(n)), arguments(std::move(a)), reach(reach), enabled(on) {}
  void paint(Element& el, Painter& p) const override {
    if (!enabled || !effects::isKnown(name)) return ModifierNode::paint(el, p);
    const Rect area = layerEffectArea(el.frame, p.visible, reach);
    if (area.isEmpty()) return;
    const QTransform t = p.q.worldTransform();
    const double scale = std::max(1.0, std::hypot(t.m11(), t.m12()));
    const int w = std::max(1, int(std::ceil(area.width * scale))), h = std::max(1, int(std::ceil(area.height * scale)));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
      QPainter q(&img);
      q.setRenderHint(QPainter::Antialiasing, true);
      q.scale(scale, scale);
      q.translate(-area.x, -area.y);
      Painter inner(q, area, p.time);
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
    p.q.drawImage(toQRect(area), img);
  }
  std::string name;
  std::vector<EffectArgument> arguments;
  Size reach;
  bool enabled;
};

}  // namespace

View layerEffect(View content, std::string name, std::vector<EffectArgument> arguments, Size maxSampleOffset,
                 bool enabled) {
  return content.wrapped<LayerEffectNode>(std::move(name), std::move(arguments), maxSampleOffset, enabled);
}

}  // namespace platform::ui
