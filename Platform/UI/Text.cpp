/*
 * Lays out, paints and selects text. A text node joins its runs into one string, and its element's
 * slot keeps the layouts made for that string and environment; measuring, baselines, painting and
 * hit positions go through the same `layout()`, so they agree on the lines. A selectable text sits
 * inside a wrapper whose slot holds the chosen text and two offsets: the wrapper's input handlers
 * write them, and the text reads them back while painting by walking up its parents. Numeric text
 * wraps an ordinary text child and swaps that child's node while it counts.
 */
#include "Platform/UI/Text.h"
#include "Platform/UI/AnimatedElements.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Platform/UI/Nodes.h"
#include "Platform/UI/TextKeptTail.h"
#include "Platform/UI/TextLineBreaks.h"

namespace platform::ui {

namespace {

// Gathers the environment values that shape a layout. `layouts()` compares the result with the
// options of the set it holds, so a setting that changes line breaks or sizes has to be copied
// here, or a change to it alone would keep the old layout.
TextOptions optionsFrom(const EnvironmentValues& e) {
  TextOptions o;
  o.font = e.resolvedFont();
  o.tracking = e.tracking;
  o.lineLimit = e.lineLimit;
  o.reservesLineSpace = e.reservesLineSpace;
  o.truncation = e.truncation;
  o.minimumScaleFactor = e.minimumScaleFactor;
  o.lineSpacing = e.lineSpacing;
  if (const auto* breaks = e.object<TextLineBreaks>()) o.lineBreaksAfter = breaks->after;
  return o;
}

struct SelectionSlot;
// The selection of a selectable text's enclosing selection area, when it lies in `el`.
const SelectionSlot* selectionIn(Element& el);

class TextNode : public ViewNode {
 public:
  explicit TextNode(std::vector<TextRun> r, int tail = 0) : runs(std::move(r)), keptTail(tail) {
    for (auto& run : runs) plain += run.text;
    qtext = QString::fromStdString(plain);
  }
  const void* kind() const override { return kindOf<TextNode>(); }
  // The cast is unchecked: `shown` has to be a TextNode, so the kinds must be compared before this
  // is called.
  bool paintsLike(const ViewNode& shown) const override {
    const auto& other = static_cast<const TextNode&>(shown);
    return other.runs == runs && other.keptTail == keptTail;
  }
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
    // Layouts whose cut line was made again to keep the tail, by the layout they were made from.
    std::vector<std::pair<std::shared_ptr<const TextLayoutResult>, std::shared_ptr<const TextLayoutResult>>> tailCuts;
  };
  TextLayouts& layouts(Element& el) const {
    // The element keeps the layout set of its text and environment; a new description or
    // environment looks it up again.
    auto& s = el.slotAs<Slot>();
    // Pointer comparison is the cheap test that runs on each call; the string and options are
    // built only when it fails.
    if (s.node != this || s.env != el.env || !s.layouts) {
      QString t = shown(*el.env);
      TextOptions o = optionsFrom(*el.env);
      // A new environment that differs only in, say, colour gives equal text and options, so the
      // layouts already made stay in use.
      if (!s.layouts || s.layouts->text() != t || !(s.layouts->options() == o)) s.layouts = textLayouts(t, o);
      s.node = this;
      s.env = el.env;
    }
    return *s.layouts;
  }
  std::shared_ptr<const TextLayoutResult> layout(Element& el, ProposedSize p) const {
    auto l = layouts(el).forOffer(p.width, p.height);
    // The tail matters only where the last line was really elided against an offered width; in the
    // other cases the ordinary layout is returned as it is.
    if (keptTail <= 0 || !l->truncated || l->lines.empty() || !l->lines.back().elided || !p.width) return l;
    return keepingTail(el, l, *p.width);
  }
  // The layout with its last line cut again so that the text's end stays whole.
  std::shared_ptr<const TextLayoutResult> keepingTail(Element& el, const std::shared_ptr<const TextLayoutResult>& l,
                                                      double width) const {
    // Keyed by the source layout's pointer. Each entry also holds that layout alive, so its
    // address cannot be reused by another layout and match by mistake.
    auto& cuts = el.slotAs<Slot>().tailCuts;
    for (const auto& [from, made] : cuts)
      if (from == l) return made;
    // Works on a copy, because the layout handed in is shared and const.
    auto r = std::make_shared<TextLayoutResult>(*l);
    TextLine& last = r->lines.back();
    // Takes everything from the last line's start to the end of the text, not just what fitted,
    // since the tail to keep lies there. Newlines become spaces because it is all drawn on one
    // line.
    const QString rest = layouts(el).text().mid(last.start).replace(u'\n', u' ');
    const double wrapWidth = std::max(0.0, width);
    QFontMetricsF fm(r->font);
    last.text = elidedKeepingTail(fm, rest, keptTail, el.env->truncation, wrapWidth);
    last.width = fm.horizontalAdvance(last.text);
    // The copy brought along glyphs prepared for the old last line; dropping them makes `paint()`
    // prepare the new text.
    last.shaped.reset();
    last.outlined.reset();
    double maxW = 0;
    for (const TextLine& line : r->lines) maxW = std::max(maxW, line.width);
    // Rounds up to a hundredth so that the reported width is not below the measured one: 83.412
    // becomes 83.42. The cap at the offered width comes before the rounding.
    r->size.width = std::ceil(std::min(maxW, wrapWidth) * 100) / 100;
    // Keeps four cuts at most, dropping the oldest, so that a run of changing widths does not pile
    // up layouts.
    if (cuts.size() >= 4) cuts.erase(cuts.begin());
    cuts.emplace_back(l, r);
    return r;
  }
  Size sizeThatFits(Element& el, ProposedSize p) const override { return layout(el, p)->size; }
  std::optional<double> firstBaseline(Element& el, Size s) const override {
    auto l = layout(el, s);
    return l->ascent;
  }
  std::optional<double> lastBaseline(Element& el, Size s) const override {
    auto l = layout(el, s);
    // A layout without lines falls back to the ascent, the same answer as the first baseline.
    return l->lines.empty() ? l->ascent : l->lines.back().y + l->ascent;
  }
  void paint(Element& el, Painter& p) const override {
    // Besides saving work, this guards `runs[0]` below: an empty run list also gives an empty
    // string.
    if (plain.empty()) return;
    auto l = layout(el, el.frame.size());
    const auto& e = *el.env;
    if (e.redactedPlaceholder) {
      for (auto& line : l->lines) {
        const double x = lineX(el, line);
        // The bar takes 70% of the line height, at least 2, centred in the line: a height of 20
        // gives a bar of 14 with 3 above and below.
        const double h = std::max(2.0, l->lineHeight * 0.7);
        paintRedactedBar(p, Rect(x, el.frame.y + line.y + (l->lineHeight - h) / 2, line.width, h));
      }
      return;
    }
    Color fg = e.foregroundColor();
    QBrush brush = e.foreground.brush(el.frame, fg, p.q);
    p.q.save();
    p.q.setFont(l->font);
    p.q.setRenderHint(QPainter::TextAntialiasing, true);
    p.q.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(brush, 1);
    p.q.setPen(pen);
    // A single run without colour, weight or font of its own can be drawn a whole line at a time
    // from kept glyphs.
    bool attributed = runs.size() > 1 || runs[0].color || runs[0].weight || runs[0].font;
    std::pair<int, int> selected = e.textSelectable ? selectedRange(el) : std::pair<int, int>{0, 0};
    const bool fromOutlines = drawsGlyphsFromOutlines(p.q);
    for (auto& line : l->lines) {
      double x = lineX(el, line);
      double y = el.frame.y + line.y + l->ascent;
      // Skips lines wholly above or below the visible area, so a long text costs only what shows.
      if (y - l->ascent > p.visible.maxY() || y + l->lineHeight < p.visible.y) continue;
      // Painted before the glyphs so that the highlight lies under them.
      if (selected.second > selected.first) paintSelection(el, p, *l, line, x, selected);
      // An elided line goes this way even with several runs: its text holds an ellipsis, so run
      // offsets no longer match its characters.
      if (!attributed || line.elided) {
        if (fromOutlines) {
          if (!line.outlined) line.outlined = outlinedLine(line.text, l->font);
          fillOutlinedLine(p.q, *line.outlined, QPointF(x, y), brush);
          continue;
        }
        if (!line.shaped) {
          line.shaped.emplace(line.text);
          line.shaped->setTextFormat(Qt::PlainText);
          line.shaped->setTextWidth(-1);
          line.shaped->prepare(p.q.transform(), l->font);
        }
        // Static text is placed by its top left corner, unlike `drawText`, which takes the
        // baseline; hence the ascent comes off again.
        p.q.drawStaticText(QPointF(x, y - l->ascent), *line.shaped);
        continue;
      }
      // Per-run colour and weight: draw the runs that overlap this line one after another.
      int pos = 0;
      double cx = x;
      for (auto& run : runs) {
        QString rt = QString::fromStdString(run.text);
        // Run bounds count UTF-16 units, as line starts and lengths do, not the bytes of the run's
        // std::string.
        int rs = pos, re = pos + int(rt.size());
        pos = re;
        // The part of the run on this line. With runs at 0–6 and 6–11 and a line covering 3–8, the
        // first run draws 3–6 and the second 6–8.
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
      // The runs changed font and pen; the next line may be elided and drawn in the plain style,
      // which expects these.
      p.q.setFont(l->font);
      p.q.setPen(pen);
    }
    p.q.restore();
  }
  std::string text() const override { return plain; }
  // Returns nothing for an empty or uncut text, otherwise the drawn lines, trimmed and joined by
  // spaces, with the ellipsis where the cut fell.
  std::optional<std::string> drawnCutText(Element& el) const override {
    if (plain.empty()) return std::nullopt;
    auto l = layout(el, el.frame.size());
    if (!l->truncated) return std::nullopt;
    QString drawn;
    for (const auto& line : l->lines) {
      if (!drawn.isEmpty()) drawn += u' ';
      drawn += line.text.trimmed();
    }
    return drawn.toStdString();
  }
  // Looks for a line that starts where neither the text nor the line-break rules allow one.
  // "Settings" laid as "Setti" and "ngs" starts its second line at 5, after an "i" and at no
  // boundary, so the result is "Setti|ngs".
  std::optional<std::string> brokenInsideWordText(Element& el) const override {
    if (plain.empty()) return std::nullopt;
    auto l = layout(el, el.frame.size());
    if (l->lines.size() < 2) return std::nullopt;
    const QString& laid = layouts(el).text();
    const std::string& breaksAfter = layouts(el).options().lineBreaksAfter;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, laid);
    bool forced = false;
    for (size_t i = 1; i < l->lines.size() && !forced; ++i) {
      const int at = l->lines[i].start;
      if (at <= 0 || at >= laid.size()) continue;
      const char16_t before = laid[at - 1].unicode();
      // Only ASCII is looked up among the chosen break characters: narrowing to `char` would turn
      // U+012F into 0x2F, a slash, and match wrongly.
      const bool chosen = before == u'\n' || before == 0x2028 || (before < 0x80 && breaksAfter.find(char(before)) != std::string::npos);
      breaks.setPosition(at);
      forced = !chosen && !breaks.isAtBoundary();
    }
    if (!forced) return std::nullopt;
    QString drawn;
    for (const auto& line : l->lines) {
      if (!drawn.isEmpty()) drawn += u'|';
      drawn += line.text.trimmed();
    }
    return drawn.toStdString();
  }
  const char* debugName() const override { return "Text"; }

  // ---- selection: positions are UTF-16 offsets into the shown string ----
  double lineX(Element& el, const TextLine& line) const {
    switch (el.env->multilineAlignment) {
      case TextAlignment::leading: break;
      case TextAlignment::center: return el.frame.x + (el.frame.width - line.width) / 2;
      case TextAlignment::trailing: return el.frame.x + el.frame.width - line.width;
    }
    return el.frame.x;
  }
  // The position nearest to `p`; points above or below the text go to its start or end.
  int indexAt(Element& el, Point p) const {
    auto l = layout(el, el.frame.size());
    if (l->lines.empty()) return 0;
    if (p.y < el.frame.y) return 0;
    // The distance between two line tops includes the line spacing, which the line height alone
    // may not.
    double step = l->lines.size() > 1 ? l->lines[1].y - l->lines[0].y : l->lineHeight;
    // Clamped while still a double, since a negative or too large value must not reach the
    // unsigned row. A point 45 below the top with a step of 20 gives 2.25, the third line.
    size_t row = size_t(std::clamp((p.y - el.frame.y) / std::max(1.0, step), 0.0, double(l->lines.size() - 1)));
    const TextLine& line = l->lines[row];
    if (p.y > el.frame.maxY()) return line.start + line.length;
    QFontMetricsF fm(l->font);
    double x = p.x - lineX(el, line);
    return line.start + nearestCaretOffset(fm, line.text.left(line.length), x);
  }
  // The string as shown, after the case change, so copying from an uppercased "Hello" yields
  // "HELLO".
  const QString& selectableText(Element& el) const { return layouts(el).text(); }
  std::pair<int, int> selectedRange(Element& el) const;
  void paintSelection(Element& el, Painter& p, const TextLayoutResult& l, const TextLine& line, double x,
                      std::pair<int, int> range) const {
    int a = std::max(range.first, line.start), b = std::min(range.second, line.start + line.length);
    if (a >= b) return;
    QFontMetricsF fm(l.font);
    // An elided line may show fewer characters than it covers, so both ends are capped to what is
    // drawn.
    int shownLen = int(line.text.size());
    double xa = x + fm.horizontalAdvance(line.text.left(std::min(a - line.start, shownLen)));
    double xb = x + fm.horizontalAdvance(line.text.left(std::min(b - line.start, shownLen)));
    p.q.fillRect(QRectF(xa, el.frame.y + line.y, std::max(1.0, xb - xa), l.lineHeight), el.env->tint.opacity(0.28).toQColor());
  }
  std::vector<TextRun> runs;
  int keptTail = 0;  // characters at the end a cut leaves whole
  std::string plain;
  QString qtext;
};

// ---- selection area -----------------------------------------------------------------------------

bool isText(const Element& e) { return e.node && e.node->kind() == kindOf<TextNode>(); }
// Valid only for an element that passed `isText()`; the cast does not check.
const TextNode& textNode(const Element& e) { return static_cast<const TextNode&>(*e.node); }

// `anchor` stays where the press began while `cursor` follows the drag, so either may be the
// larger.
struct SelectionSlot : ElementSlot {
  ElementRef text;  // the text the selection lies in
  int anchor = 0, cursor = 0;
  // Orders the two ends and clamps them to the text as it is now, which may have become shorter:
  // anchor 9 and cursor 4 in a text of 6 give 4–6.
  std::pair<int, int> range(int length) const {
    int a = std::clamp(std::min(anchor, cursor), 0, length), b = std::clamp(std::max(anchor, cursor), 0, length);
    return {a, b};
  }
};

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Texts inside select by drag, a double click selects a word and a triple click the whole text;
// Command-C (Control-C) copies the selection, Command-A selects the whole text, Escape clears it.
class TextSelectionNode : public KindedModifier<TextSelectionNode> {
 public:
  // The highlight is painted by the text inside, not by this wrapper, so there is nothing of its
  // own to compare.
  bool paintsLike(const ViewNode&) const override { return true; }
  explicit TextSelectionNode(View c) : KindedModifier(std::move(c)) {
    handlers.focusable = true;
    handlers.keyNeedsFocus = true;
    handlers.pressDown = [](Element& el, Point p) {
      auto& s = el.slotAs<SelectionSlot>();
      Element* hit = nullptr;
      el.visit([&](Element& e) {
        if (isText(e) && e.frame.contains(p)) hit = &e;
      });
      // A press beside the texts empties the reference, which ends the selection; a press on one
      // starts an empty range there.
      s.text = hit ? hit->ref() : ElementRef();
      s.anchor = s.cursor = hit ? textNode(*hit).indexAt(*hit, p) : 0;
      el.host.setNeedsRepaint();
    };
    // Only the cursor moves, and always within the text first pressed, so a selection does not
    // spread over several texts.
    handlers.pressDrag = [](Element& el, Point p) {
      auto& s = el.slotAs<SelectionSlot>();
      if (Element* t = s.text.get()) {
        s.cursor = textNode(*t).indexAt(*t, p);
        el.host.setNeedsRepaint();
      }
    };
    handlers.tap = [](Element& el, Point, int count) {
      auto& s = el.slotAs<SelectionSlot>();
      Element* t = s.text.get();
      // Works from the anchor that `pressDown` set; a single tap leaves the range as it is.
      if (!t || count < 2) return;
      QString text = textNode(*t).selectableText(*t);
      int n = int(text.size());
      if (count >= 3) {
        s.anchor = 0;
        s.cursor = n;
      } else {
        int i = std::clamp(s.anchor, 0, n);
        // A press after the last character steps back onto it, so a double click at the end of
        // "cat" (3 becomes 2) still selects the word.
        if (i == n && i > 0) --i;
        int a = i, b = i;
        if (i < n && isWordChar(text[i])) {
          while (a > 0 && isWordChar(text[a - 1])) --a;
          while (b < n && isWordChar(text[b])) ++b;
        } else {
          // Off a word, one character such as a space or comma is selected; the minimum keeps the
          // range empty in an empty text.
          b = std::min(n, i + 1);
        }
        s.anchor = a;
        s.cursor = b;
      }
      el.host.setNeedsRepaint();
    };
    handlers.key = [](Element& el, const KeyPress& k) {
      if (el.host.focused() != &el || k.phase == KeyPhase::up) return KeyResult::ignored;
      auto& s = el.slotAs<SelectionSlot>();
      Element* t = s.text.get();
      bool cmd = has(k.modifiers, EventModifiers::command) || has(k.modifiers, EventModifiers::control);
      if (!t) return KeyResult::ignored;
      QString text = textNode(*t).selectableText(*t);
      auto [a, b] = s.range(int(text.size()));
      if (cmd && k.key == KeyEquivalent('c')) {
        // With nothing selected the pasteboard keeps what it held.
        if (b <= a) return KeyResult::ignored;
        el.host.setPasteboard(text.mid(a, b - a).toStdString());
        return KeyResult::handled;
      }
      if (cmd && k.key == KeyEquivalent('a')) {
        s.anchor = 0;
        s.cursor = int(text.size());
        el.host.setNeedsRepaint();
        return KeyResult::handled;
      }
      if (k.key == KeyEquivalent::escape && b > a) {
        // Collapses the range onto the cursor but keeps the text reference, so Command-A still
        // works afterwards.
        s.anchor = s.cursor;
        el.host.setNeedsRepaint();
        return KeyResult::handled;
      }
      return KeyResult::ignored;
    };
  }
  const InputHandlers* input() const override { return &handlers; }
  const char* debugName() const override { return "TextSelection"; }
  InputHandlers handlers;
};

// Stops at the nearest enclosing selection area: if that one selects another text or lacks focus,
// areas further out are not asked.
const SelectionSlot* selectionIn(Element& el) {
  for (Element* x = el.parent; x; x = x->parent)
    if (x->node && x->node->kind() == kindOf<TextSelectionNode>()) {
      // Shown while the area has focus: a click elsewhere hides it, as it ends the selection.
      auto* s = dynamic_cast<const SelectionSlot*>(x->slot.get());
      return s && s->text.get() == &el && el.host.focused() == x ? s : nullptr;
    }
  return nullptr;
}

// An empty pair means no selection, which `paint()` recognises by the end not exceeding the start.
std::pair<int, int> TextNode::selectedRange(Element& el) const {
  const SelectionSlot* s = selectionIn(el);
  if (!s) return {0, 0};
  return s->range(int(layouts(el).text().size()));
}

struct NumericSlot : ElementSlot {
  Animated<double> value;
};

class NumericTextNode : public ViewNode {
 public:
  NumericTextNode(double v, std::function<std::string(double)> f) : value(v), format(std::move(f)) {}
  const void* kind() const override { return kindOf<NumericTextNode>(); }
  void update(Element& el) const override {
    auto& s = el.slotAs<NumericSlot>();
    animationStarted(el, s.value.set(value, currentTransactionAnimation(), el.host.now()), AnimationReach::paint);
    el.reconcileSingle(Text(format(s.value.value(el.host.now()))));
  }
  // Paints through `children[0]`, the text that `update()` reconciled, so `update()` has to have
  // run first.
  void paint(Element& el, Painter& p) const override {
    auto& s = el.slotAs<NumericSlot>();
    if (s.value.isAnimating(p.time)) {
      // Count through the values while animating; the final text is laid out as usual.
      auto tmp = std::make_shared<TextNode>(std::vector<TextRun>{{format(s.value.value(p.time))}});
      el.children[0]->node = tmp;
      // What the child cached was measured for the previous number's text.
      el.children[0]->clearLayoutCache();
    } else if (el.children[0]->node->text() != format(value)) {
      // Once the count ends, the child may still hold an in-between number. The comparison above
      // makes this swap happen once rather than at each paint, provided `format` returns the same
      // string for the same value.
      el.children[0]->node = Text(format(value)).node();
      el.children[0]->clearLayoutCache();
    }
    el.children[0]->paint(p);
  }
  // Gives the target value even while the count is still running.
  std::string text() const override { return format(value); }
  double value;
  std::function<std::string(double)> format;
};

}  // namespace

View Text(std::string text) { return View(std::make_shared<TextNode>(std::vector<TextRun>{{std::move(text)}})); }
// A negative count is taken as zero, which makes an ordinary text.
View TextKeepingTail(std::string text, int characters) {
  return View(std::make_shared<TextNode>(std::vector<TextRun>{{std::move(text)}}, std::max(0, characters)));
}
View Text(std::vector<TextRun> runs) {
  // An empty list becomes one empty run, so a node built here has a first run.
  if (runs.empty()) runs.push_back({});
  return View(std::make_shared<TextNode>(std::move(runs)));
}
View View::textSelection(bool on) const {
  // The flag lets the texts inside paint a selection, and the wrapper handles the input. Turning
  // selection off sets only the flag, without a wrapper.
  View inner = transformEnvironment([on](EnvironmentValues& e) { e.textSelectable = on; });
  return on ? View(std::make_shared<TextSelectionNode>(std::move(inner))) : inner;
}

// `format` must hold a callable, since calling an empty std::function throws. It also receives the
// in-between values of a count, so it should cope with fractions even when the targets are whole.
View NumericText(double value, std::function<std::string(double)> format) {
  return View(std::make_shared<NumericTextNode>(value, std::move(format)));
}

}  // namespace platform::ui
