#include "Platform/UI/Text.h"

#include <QTextLayout>

#include "Platform/UI/Nodes.h"

namespace platform::ui {

namespace {

TextOptions optionsFrom(const EnvironmentValues& e) {
  TextOptions o;
  o.font = e.resolvedFont();
  o.tracking = e.tracking;
  o.lineLimit = e.lineLimit;
  o.reservesLineSpace = e.reservesLineSpace;
  o.truncation = e.truncation;
  o.minimumScaleFactor = e.minimumScaleFactor;
  o.lineSpacing = e.lineSpacing;
  return o;
}

class TextNode : public ViewNode {
 public:
  explicit TextNode(std::vector<TextRun> r) : runs(std::move(r)) {
    for (auto& run : runs) plain += run.text;
    qtext = QString::fromStdString(plain);
  }
  const void* kind() const override { return kindOf<TextNode>(); }
  QString shown(const EnvironmentValues& e) const {
    switch (e.textCase) {
      case TextCase::uppercase: return qtext.toUpper();
      case TextCase::lowercase: return qtext.toLower();
      default: return qtext;
    }
  }
  struct Slot : ElementSlot {
    std::shared_ptr<TextLayouts> layouts;
    EnvPtr env;
    const TextNode* node = nullptr;
  };
  TextLayouts& layouts(Element& el) const {
    // The element keeps the layout set of its text and environment; a new description or
    // environment looks it up again.
    auto& s = el.slotAs<Slot>();
    if (s.node != this || s.env != el.env || !s.layouts) {
      QString t = shown(*el.env);
      TextOptions o = optionsFrom(*el.env);
      if (!s.layouts || s.layouts->text() != t || !(s.layouts->options() == o)) s.layouts = textLayouts(t, o);
      s.node = this;
      s.env = el.env;
    }
    return *s.layouts;
  }
  std::shared_ptr<const TextLayoutResult> layout(Element& el, ProposedSize p) const {
    return layouts(el).forOffer(p.width, p.height);
  }
  Size sizeThatFits(Element& el, ProposedSize p) const override { return layout(el, p)->size; }
  std::optional<double> firstBaseline(Element& el, Size s) const override {
    auto l = layout(el, s);
    return l->ascent;
  }
  std::optional<double> lastBaseline(Element& el, Size s) const override {
    auto l = layout(el, s);
    return l->lines.empty() ? l->ascent : l->lines.back().y + l->ascent;
  }
  void paint(Element& el, Painter& p) const override {
    if (plain.empty()) return;
    auto l = layout(el, el.frame.size());
    const auto& e = *el.env;
    Color fg = e.foregroundColor();
    QBrush brush = e.foreground.brush(el.frame, fg);
    p.q.save();
    p.q.setFont(l->font);
    p.q.setRenderHint(QPainter::TextAntialiasing, true);
    p.q.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(brush, 1);
    p.q.setPen(pen);
    bool attributed = runs.size() > 1 || runs[0].color || runs[0].weight || runs[0].font;
    for (auto& line : l->lines) {
      double x = el.frame.x;
      switch (e.multilineAlignment) {
        case TextAlignment::leading: break;
        case TextAlignment::center: x += (el.frame.width - line.width) / 2; break;
        case TextAlignment::trailing: x += el.frame.width - line.width; break;
      }
      double y = el.frame.y + line.y + l->ascent;
      if (y - l->ascent > p.visible.maxY() || y + l->lineHeight < p.visible.y) continue;
      if (!attributed || line.elided) {
        if (!line.shaped) {
          line.shaped.emplace(line.text);
          line.shaped->setTextFormat(Qt::PlainText);
          line.shaped->setTextWidth(-1);
          line.shaped->prepare(p.q.transform(), l->font);
        }
        p.q.drawStaticText(QPointF(x, y - l->ascent), *line.shaped);
        continue;
      }
      // Per-run colour and weight: draw the runs that overlap this line one after another.
      int pos = 0;
      double cx = x;
      for (auto& run : runs) {
        QString rt = QString::fromStdString(run.text);
        int rs = pos, re = pos + int(rt.size());
        pos = re;
        int a = std::max(rs, line.start), b = std::min(re, line.start + line.length);
        if (a >= b) continue;
        QString piece = qtext.mid(a, b - a);
        if (e.textCase == TextCase::uppercase) piece = piece.toUpper();
        while (piece.endsWith(u'\n')) piece.chop(1);
        Font f = run.font.value_or(e.resolvedFont());
        if (run.weight) f.weight = *run.weight;
        QFont qf = fontWithTracking(f, e.tracking, l->scale);
        p.q.setFont(qf);
        p.q.setPen(QPen(run.color ? QBrush(run.color->toQColor()) : brush, 1));
        p.q.drawText(QPointF(cx, y), piece);
        cx += QFontMetricsF(qf).horizontalAdvance(piece);
      }
      p.q.setFont(l->font);
      p.q.setPen(pen);
    }
    p.q.restore();
  }
  std::string text() const override { return plain; }
  const char* debugName() const override { return "Text"; }
  std::vector<TextRun> runs;
  std::string plain;
  QString qtext;
};

struct NumericSlot : ElementSlot {
  Animated<double> value;
};

class NumericTextNode : public ViewNode {
 public:
  NumericTextNode(double v, std::function<std::string(double)> f) : value(v), format(std::move(f)) {}
  const void* kind() const override { return kindOf<NumericTextNode>(); }
  void update(Element& el) const override {
    auto& s = el.slotAs<NumericSlot>();
    el.host.animationStarted(s.value.set(value, currentTransactionAnimation(), el.host.now()));
    el.reconcileSingle(Text(format(s.value.value(el.host.now()))));
  }
  void paint(Element& el, Painter& p) const override {
    auto& s = el.slotAs<NumericSlot>();
    if (s.value.isAnimating(p.time)) {
      // Count through the values while animating; the final text is laid out as usual.
      auto tmp = std::make_shared<TextNode>(std::vector<TextRun>{{format(s.value.value(p.time))}});
      el.children[0]->node = tmp;
      el.children[0]->clearLayoutCache();
    } else if (el.children[0]->node->text() != format(value)) {
      el.children[0]->node = Text(format(value)).node();
      el.children[0]->clearLayoutCache();
    }
    el.children[0]->paint(p);
  }
  std::string text() const override { return format(value); }
  double value;
  std::function<std::string(double)> format;
};

}  // namespace

View Text(std::string text) { return View(std::make_shared<TextNode>(std::vector<TextRun>{{std::move(text)}})); }
View Text(std::vector<TextRun> runs) {
  if (runs.empty()) runs.push_back({});
  return View(std::make_shared<TextNode>(std::move(runs)));
}
View NumericText(double value, std::function<std::string(double)> format) {
  return View(std::make_shared<NumericTextNode>(value, std::move(format)));
}

}  // namespace platform::ui
