/*
 * Implements the standard controls as nodes that the builder functions near the end wrap in views.
 * A node holds content, bindings and input handlers, while what must outlive a re-render, such as
 * a press or a text cursor, sits in the element's slot. Buttons, toggles, menus and pickers paint
 * nothing themselves: update reads the binding or slot, gets a body from a style or composes one,
 * and reconciles it as the single child. Sliders, text fields, spinners, bars and symbols paint
 * within the element's frame. Handlers write through the binding, or change the slot and ask the
 * host for a new render or repaint.
 */
#include "Platform/UI/Controls.h"
#include "Platform/UI/AnimatedElements.h"

#include <QFontMetricsF>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "Platform/UI/ImageOver.h"
#include "Platform/UI/Lifecycle.h"
#include "Platform/UI/ThreadCache.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/SymbolPicker.h"
#include "Platform/UI/Text.h"

#if __has_include("Platform/UI/Symbols/Symbols.h")
#include "Platform/UI/Symbols/Symbols.h"
// Without the symbol header, SymbolImageNode guesses its size from the font and draws a dashed
// box, and symbolImage is not compiled at all.
#define SKORVEL_UI_HAS_SYMBOLS 1
#endif

namespace platform::ui {

namespace {

// Controls keep their interaction state in a component slot so the host re-renders just them.
struct ControlSlot : ComponentSlotBase {
  // The press and hover flags are read in update, so a handler that changes one must also mark the
  // element dirty, or the style goes on showing the old look.
  bool pressed = false;
  bool hovered = false;
  bool editing = false;
  // Offsets into the text in QString's UTF-16 units, not in bytes of the bound string. The
  // selection lies between the two, whichever is greater, and equal values mean a bare caret.
  int cursor = 0, anchor = 0;
};

ControlSlot& controlSlot(Element& el) { return el.slotAs<ControlSlot>(); }

// Climbs to the root of the element's tree and compares it with the overlay's root, so depth
// inside the overlay doesn't matter.
bool insideOverlay(Element& el) {
  Element* top = &el;
  while (top->parent) top = top->parent;
  return top == el.host.overlayElement();
}

// Ten significant digits hide the rounding noise of binary fractions: 0.1 + 0.2 gives "0.3", and
// 5.0 gives "5".
std::string formatNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

const Color kControlBorder = Color::rgb(0, 0, 0, 0.18);
const Color kControlFill = Color::white();
const Color kControlPressed = Color::rgb(0.85, 0.85, 0.87);

// ---- button -------------------------------------------------------------------------------------

class ButtonNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  // The tap handler captures this node by pointer, so the node must stay at the address it was
  // built at; the builders construct it inside a shared pointer.
  ButtonNode(View l, std::function<void()> a, ButtonRole r) : label(std::move(l)), action(std::move(a)), role(r) {
    handlers.pressDown = [](Element& el, Point) {
      controlSlot(el).pressed = true;
      el.host.markDirty(el);
    };
    handlers.pressUp = [](Element& el, Point, bool) {
      controlSlot(el).pressed = false;
      el.host.markDirty(el);
    };
    handlers.tap = [this](Element& el, Point, int clickCount) {
      // Asked before the action runs, because the action may change the tree the answer is read
      // from. The overlay closes last, so a menu item does its work and then its menu goes away.
      bool inOverlay = insideOverlay(el);
      // The second click of a double click opens, where the button has an opening action.
      if (doubleClickAction && InputHandlers::endsDoubleClick(clickCount)) doubleClickAction();
      else if (action) action();
      if (inOverlay) el.host.dismissOverlay();
    };
    handlers.hover = [](Element& el, bool in) {
      controlSlot(el).hovered = in;
      el.host.markDirty(el);
    };
    info.role = AccessibilityRole::button;
  }
  const void* kind() const override { return kindOf<ButtonNode>(); }
  void update(Element& el) const override {
    auto& s = controlSlot(el);
    s.dirty = false;
    // Stands in when the environment names no style. Being static, it outlives the reference bound
    // to it below.
    static const BorderedButtonStyle fallback;
    const ButtonStyle& style = el.env->buttonStyle ? *el.env->buttonStyle : fallback;
    el.reconcileSingle(style.makeBody({label, s.pressed, el.env->isEnabled, s.hovered}));
  }
  const InputHandlers* input() const override { return &handlers; }
  const AccessibilityInfo* accessibility() const override { return &info; }
  const char* debugName() const override { return "Button"; }
  View label;
  std::function<void()> action;
  std::function<void()> doubleClickAction;
  ButtonRole role;
  InputHandlers handlers;
  AccessibilityInfo info;
};

// ---- toggle -------------------------------------------------------------------------------------

class ToggleNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  ToggleNode(View l, Binding<bool> b) : label(std::move(l)), binding(std::move(b)) {
    // Flips the value the binding holds at the tap, not the one last shown, so a change made
    // elsewhere in between is respected.
    handlers.tap = [this](Element&, Point, int) { binding.set(!binding.get()); };
    info.role = AccessibilityRole::toggle;
  }
  const void* kind() const override { return kindOf<ToggleNode>(); }
  void update(Element& el) const override {
    static const CheckboxToggleStyle fallback;
    const ToggleStyle& style = el.env->toggleStyle ? *el.env->toggleStyle : fallback;
    bool on = binding.get();
    // Builds a string of one character, "1" or "0". The info is mutable because update is const
    // yet has to refresh this value.
    info.value.emplace(1, on ? '1' : '0');
    el.reconcileSingle(style.makeBody({label, on, el.env->isEnabled, [b = binding] { b.set(!b.get()); }}));
  }
  const InputHandlers* input() const override { return &handlers; }
  const AccessibilityInfo* accessibility() const override { return &info; }
  View label;
  Binding<bool> binding;
  InputHandlers handlers;
  mutable AccessibilityInfo info;
};

// ---- slider -------------------------------------------------------------------------------------

class SliderNode : public ViewNode {
 public:
  SliderNode(Binding<double> b, SliderRange r, std::optional<double> st, std::function<void(bool)> e)
      : binding(std::move(b)), range(r), step(st), onEditing(std::move(e)) {
    // A press moves the knob at once, without a drag. The callback hears true before the first
    // value and false on release, so a caller can treat the values in between as one change.
    handlers.pressDown = [this](Element& el, Point p) {
      if (onEditing) onEditing(true);
      setFrom(el, p);
    };
    handlers.pressDrag = [this](Element& el, Point p) { setFrom(el, p); };
    handlers.pressUp = [this](Element&, Point, bool) {
      if (onEditing) onEditing(false);
    };
    handlers.key = [this](Element& el, const KeyPress& k) {
      if (el.host.focused() != &el) return KeyResult::ignored;
      // Without a step, an arrow key moves by a twentieth of the range: 5 for a range of 0 to 100.
      double d = step.value_or((range.upper - range.lower) / 20);
      if (k.key == KeyEquivalent::rightArrow || k.key == KeyEquivalent::upArrow) { set(binding.get() + d); return KeyResult::handled; }
      if (k.key == KeyEquivalent::leftArrow || k.key == KeyEquivalent::downArrow) { set(binding.get() - d); return KeyResult::handled; }
      return KeyResult::ignored;
    };
    handlers.focusable = true;
    info.role = AccessibilityRole::slider;
  }
  static constexpr double knob = 16;
  const void* kind() const override { return kindOf<SliderNode>(); }
  // Rounds to the nearest step counted from the lower end, then clamps, in that order, because
  // rounding can overshoot: with a range of 0 to 10 and a step of 4, 10 rounds to 12 and comes
  // back to 10. The range's lower end must not exceed its upper one, as std::clamp requires.
  void set(double v) const {
    if (step && *step > 0) v = range.lower + std::round((v - range.lower) / *step) * *step;
    v = std::clamp(v, range.lower, range.upper);
    binding.set(v);
  }
  // Maps the pointer to the travel of the knob's centre, which stops half a knob short of the
  // frame at both ends. In a frame 116 wide the travel is 100, so a pointer 58 from the left gives
  // (58 - 8) / 100 = 0.5. The minimum travel of 1 avoids dividing by zero in a frame no wider than
  // the knob.
  void setFrom(Element& el, Point p) const {
    double w = std::max(1.0, el.frame.width - knob);
    double t = std::clamp((p.x - el.frame.x - knob / 2) / w, 0.0, 1.0);
    set(range.lower + t * (range.upper - range.lower));
  }
  void update(Element& el) const override {
    info.value = formatNumber(binding.get());
    el.children.clear();
  }
  Size sizeThatFits(Element&, ProposedSize p) const override {
    double w = p.width.value_or(160);
    // An unbounded proposal can't be filled, so it gets the same width as no proposal.
    if (std::isinf(w)) w = 160;
    return {std::max(w, knob), 20};
  }
  void paint(Element& el, Painter& p) const override {
    Rect f = el.frame;
    double span = range.upper - range.lower;
    // An empty range puts the knob at the left end instead of dividing by zero. A bound value
    // outside the range is drawn at the nearer end but not written back.
    double t = span > 0 ? std::clamp((binding.get() - range.lower) / span, 0.0, 1.0) : 0;
    double cy = f.midY();
    double x0 = f.x + knob / 2, x1 = f.maxX() - knob / 2;
    double kx = x0 + (x1 - x0) * t;
    p.q.save();
    p.q.setRenderHint(QPainter::Antialiasing, true);
    p.q.setPen(Qt::NoPen);
    double alpha = el.env->isEnabled ? 1 : 0.4;
    p.q.setBrush(Color::rgb(0, 0, 0, 0.12 * alpha).toQColor());
    p.q.drawRoundedRect(QRectF(x0, cy - 2, x1 - x0, 4), 2, 2);
    p.q.setBrush(el.env->tint.opacity(alpha).toQColor());
    p.q.drawRoundedRect(QRectF(x0, cy - 2, kx - x0, 4), 2, 2);
    p.q.setBrush(QColor(255, 255, 255));
    p.q.setPen(QPen(Color::rgb(0, 0, 0, 0.25).toQColor(), 0.75));
    // A radius of 7, one less than half the knob, leaves room for the outline within the frame's
    // width at either end.
    p.q.drawEllipse(QPointF(kx, cy), knob / 2 - 1, knob / 2 - 1);
    p.q.restore();
  }
  const InputHandlers* input() const override { return &handlers; }
  const AccessibilityInfo* accessibility() const override { return &info; }
  const char* debugName() const override { return "Slider"; }
  Binding<double> binding;
  SliderRange range;
  std::optional<double> step;
  std::function<void(bool)> onEditing;
  InputHandlers handlers;
  mutable AccessibilityInfo info;
};

// ---- text field ---------------------------------------------------------------------------------

class TextFieldNode : public ViewNode {
 public:
  TextFieldNode(std::string ph, Binding<std::string> b, TextFieldOptions o, bool multi)
      : placeholder(std::move(ph)), binding(std::move(b)), options(std::move(o)), multiline(multi) {
    handlers.focusable = true;
    handlers.cursor = CursorShape::iBeam;
    // A press puts both ends of the selection under the pointer, which clears the old one; a drag
    // then moves the cursor alone, and the anchor left behind makes the new selection.
    handlers.pressDown = [this](Element& el, Point p) {
      auto& s = controlSlot(el);
      QString t = current();
      int i = indexAt(el, t, p);
      s.cursor = s.anchor = i;
      el.host.setNeedsRepaint();
    };
    handlers.pressDrag = [this](Element& el, Point p) {
      auto& s = controlSlot(el);
      s.cursor = indexAt(el, current(), p);
      el.host.setNeedsRepaint();
    };
    handlers.tap = [](Element& el, Point, int count) {
      if (count == 2) {
        auto& s = controlSlot(el);
        s.anchor = 0;
        // Any value past the end selects up to the end: update and key clamp it to the real
        // length, and paint cuts the highlight at each line's end.
        s.cursor = 1 << 30;
      }
      el.host.setNeedsRepaint();
    };
    handlers.key = [this](Element& el, const KeyPress& k) { return key(el, k); };
    info.role = AccessibilityRole::textField;
    info.label = placeholder;
  }
  const void* kind() const override { return kindOf<TextFieldNode>(); }
  QString current() const { return QString::fromStdString(binding.get()); }
  // One bullet per unit of text keeps the masked string as long as the real one, so an offset
  // found in one fits the other.
  QString shown(const QString& t) const { return options.secure ? QString(t.size(), QChar(0x2022)) : t; }
  double padX() const { return options.bordered ? 6 : 0; }
  double padY() const { return options.bordered ? 3 : 0; }
  void update(Element& el) const override {
    auto& s = controlSlot(el);
    s.dirty = false;
    int n = int(current().size());
    // The bound text may have become shorter since the last render: a cursor at 8 in a text now 5
    // long moves back to 5.
    s.cursor = std::clamp(s.cursor, 0, n);
    s.anchor = std::clamp(s.anchor, 0, n);
    // A secure field gives accessibility an empty value in place of its text.
    info.value = options.secure ? std::string() : binding.get();
    el.children.clear();
  }
  QFont font(Element& el) const { return el.env->resolvedFont().qfont(); }
  // Finds the row from the line height, then the caret within that line. A point above the text
  // counts as in the first row, and one below it as in the last.
  int indexAt(Element& el, const QString& t, Point p) const {
    QFontMetricsF fm(font(el));
    QString line = shown(t);
    int lineStart = 0;
    if (multiline) {
      int row = std::max(0, int((p.y - el.frame.y - padY()) / fm.height()));
      auto lines = t.split(u'\n');
      // Each earlier line adds its length plus one for the newline the split took out, so with
      // "ab" above "cd" the second line starts at 3.
      for (int r = 0; r < row && r < int(lines.size()) - 1; ++r) lineStart += int(lines[r].size()) + 1;
      line = lines[std::min(row, int(lines.size()) - 1)];
    }
    return lineStart + nearestCaretOffset(fm, line, p.x - el.frame.x - padX());
  }
  // Typing, deleting, cutting and pasting all end here, so the length limit and the new caret are
  // handled in one place. The caller passes ordered offsets that lie within the text.
  void replace(Element& el, int from, int to, const QString& with) const {
    auto& s = controlSlot(el);
    QString t = current();
    QString ins = with;
    if (options.maxLength) {
      // Room is counted as if the selection were already gone. With a limit of 10, a text of 9 and
      // 2 selected, 10 - 7 leaves 3, so "abcde" goes in as "abc". A text already over its limit
      // gives a negative room, taken as 0, and the selection is still removed.
      int room = *options.maxLength - int(t.size() - (to - from));
      if (room < int(ins.size())) ins = ins.left(std::max(0, room));
    }
    t.replace(from, to - from, ins);
    // The caret lands after what was really inserted, once cut to fit.
    s.cursor = s.anchor = from + int(ins.size());
    binding.set(t.toStdString());
    el.host.setNeedsRepaint();
  }
  KeyResult key(Element& el, const KeyPress& k) const {
    // Releases are left alone, since acting on them too would edit twice for one keystroke.
    if (el.host.focused() != &el || k.phase == KeyPhase::up) return KeyResult::ignored;
    auto& s = controlSlot(el);
    QString t = current();
    int n = int(t.size());
    // Clamped here as well, because the binding may have changed, or a double click may have set
    // its far-off cursor, with no update since.
    s.cursor = std::clamp(s.cursor, 0, n);
    s.anchor = std::clamp(s.anchor, 0, n);
    // The selection's ends in order, whichever way it was made; they are equal when nothing is
    // selected.
    int a = std::min(s.cursor, s.anchor), b = std::max(s.cursor, s.anchor);
    bool cmd = has(k.modifiers, EventModifiers::command) || has(k.modifiers, EventModifiers::control);
    bool shift = has(k.modifiers, EventModifiers::shift);
    // Without shift the anchor follows the cursor, which drops the selection; with shift it stays,
    // which extends it.
    auto move = [&](int to) {
      s.cursor = std::clamp(to, 0, n);
      if (!shift) s.anchor = s.cursor;
      el.host.setNeedsRepaint();
      return KeyResult::handled;
    };
    if (cmd) {
      if (k.key == KeyEquivalent('a')) { s.anchor = 0; s.cursor = n; el.host.setNeedsRepaint(); return KeyResult::handled; }
      // With nothing selected, or in a secure field, the pasteboard keeps what it had, yet the key
      // still counts as handled.
      if (k.key == KeyEquivalent('c')) { if (b > a && !options.secure) el.host.setPasteboard(t.mid(a, b - a).toStdString()); return KeyResult::handled; }
      if (k.key == KeyEquivalent('x')) {
        if (b > a && !options.secure) { el.host.setPasteboard(t.mid(a, b - a).toStdString()); replace(el, a, b, {}); }
        return KeyResult::handled;
      }
      if (k.key == KeyEquivalent('v')) {
        QString paste = QString::fromStdString(el.host.pasteboard());
        // Line breaks become spaces, because a single-line field lays its whole text out as one
        // line.
        if (!multiline) paste.replace(u'\n', u' ');
        replace(el, a, b, paste);
        return KeyResult::handled;
      }
      // Other shortcuts must stop here: falling through to the typing code below could insert
      // their letter.
      return KeyResult::ignored;
    }
    switch (k.key.code) {
      case KeyEquivalent::returnKey:
        // Return breaks the line in an editor. In a single-line field it submits, and it counts as
        // handled even without a callback.
        if (multiline) { replace(el, a, b, "\n"); return KeyResult::handled; }
        if (options.onSubmit) options.onSubmit();
        return KeyResult::handled;
      case KeyEquivalent::deleteKey:
        // A selection is removed as a whole. Without one, a is the caret, and at the start of the
        // text there is nothing before it to delete.
        if (b > a) replace(el, a, b, {});
        else if (a > 0) replace(el, a - 1, a, {});
        return KeyResult::handled;
      case KeyEquivalent::deleteForward:
        if (b > a) replace(el, a, b, {});
        else if (a < n) replace(el, a, a + 1, {});
        return KeyResult::handled;
      // Without shift an arrow collapses a selection to its own side instead of stepping: with 2
      // to 5 selected, left goes to 2 and right to 5.
      case KeyEquivalent::leftArrow: return move(!shift && b > a ? a : s.cursor - 1);
      case KeyEquivalent::rightArrow: return move(!shift && b > a ? b : s.cursor + 1);
      // In a single-line field up and down act as home and end. An editor leaves them unhandled,
      // while its home and end go to the ends of the whole text, not of the line.
      case KeyEquivalent::home: case KeyEquivalent::upArrow: return multiline && k.key.code == KeyEquivalent::upArrow ? KeyResult::ignored : move(0);
      case KeyEquivalent::end: case KeyEquivalent::downArrow: return multiline && k.key.code == KeyEquivalent::downArrow ? KeyResult::ignored : move(n);
      case KeyEquivalent::escape: case KeyEquivalent::tab: return KeyResult::ignored;
      default: break;
    }
    if (!k.characters.empty()) {
      QString ins = QString::fromStdString(k.characters);
      // A key may carry control characters, which must not get into the text; a single one leaves
      // the whole key unhandled.
      bool printable = std::all_of(ins.begin(), ins.end(), [](QChar c) { return c.isPrint() || c == u' '; });
      if (printable) { replace(el, a, b, ins); return KeyResult::handled; }
    }
    return KeyResult::ignored;
  }
  Size sizeThatFits(Element& el, ProposedSize p) const override {
    QFontMetricsF fm(font(el));
    if (multiline) return p.replacingUnspecified({200, 80});
    // With no width proposed the field fits its placeholder plus some slack: a bordered one with
    // 100 of placeholder asks for 100 + 12 + 20 = 132. The typed text plays no part, so typing
    // doesn't resize the field.
    double w = p.width.value_or(fm.horizontalAdvance(QString::fromStdString(placeholder)) + 2 * padX() + 20);
    if (std::isinf(w)) w = 200;
    return {w, std::ceil(fm.ascent() + fm.descent()) + 2 * padY()};
  }
  void paint(Element& el, Painter& p) const override {
    Rect f = el.frame;
    auto& s = controlSlot(el);
    bool focused = el.host.focused() == &el;
    QFont qf = font(el);
    QFontMetricsF fm(qf);
    p.q.save();
    p.q.setRenderHint(QPainter::Antialiasing, true);
    const EnvironmentValues::TextFieldColors colors = el.env->resolvedTextFieldColors();
    if (options.bordered) {
      QPainterPath path;
      // Set in by half a unit, a stroke of width 1 covers one row of pixels instead of straddling
      // two, when the frame lies on whole pixels at scale 1.
      path.addRoundedRect(toQRect(f.insetBy(0.5, 0.5)), 5, 5);
      p.q.fillPath(path, colors.fill.toQColor());
      p.q.setPen(QPen(focused ? el.env->tint.opacity(0.8).toQColor() : colors.border.toQColor(), focused ? 2 : 1));
      p.q.drawPath(path);
    }
    // A colour the view gives wins; else the field's own text colour.
    const Color textColor = el.env->foreground.color() ? el.env->foregroundColor() : colors.text;
    // Keeps long text from running over the border and the neighbours. It is set after the border
    // is drawn, since it would cut into that stroke.
    p.q.setClipRect(toQRect(f.insetBy(1, 1)), Qt::IntersectClip);
    QString t = current();
    p.q.setFont(qf);
    double x0 = f.x + padX(), y0 = f.y + padY();
    double lh = fm.height();
    if (t.isEmpty()) {
      p.q.setPen(options.placeholderColor.value_or(colors.placeholder).toQColor());
      p.q.drawText(QPointF(x0, y0 + fm.ascent()), QString::fromStdString(placeholder));
    }
    QStringList lines = multiline ? t.split(u'\n') : QStringList{shown(t)};
    int a = std::min(s.cursor, s.anchor), b = std::max(s.cursor, s.anchor);
    // Where the current line starts within the whole text, the measure that cursor and anchor use.
    int pos = 0;
    for (int r = 0; r < int(lines.size()); ++r) {
      const QString& line = lines[r];
      double y = y0 + r * lh;
      int ls = pos, le = pos + int(line.size());
      if (focused && b > a && b > ls && a <= le) {
        // The selection is cut to the line and made relative to it. With "ab" above "cd" and 1 to
        // 4 selected, the first line gets 1 to 2, and the second, which starts at 3, gets 0 to 1.
        int sa = std::max(a, ls) - ls, sb = std::min(b, le) - ls;
        double xa = x0 + fm.horizontalAdvance(line.left(sa)), xb = x0 + fm.horizontalAdvance(line.left(sb));
        // At least 2 wide, so an empty line or a lone newline inside the selection still shows.
        // The text is drawn afterwards, on top.
        p.q.fillRect(QRectF(xa, y, std::max(2.0, xb - xa), lh), el.env->tint.opacity(0.25).toQColor());
      }
      p.q.setPen(textColor.toQColor());
      p.q.drawText(QPointF(x0, y + fm.ascent()), line);
      // A cursor at a line's end belongs to that line, because the next one starts a position
      // later, past the newline; so no two lines draw the caret.
      if (focused && s.cursor >= ls && s.cursor <= le) {
        double cx = x0 + fm.horizontalAdvance(line.left(s.cursor - ls));
        p.q.fillRect(QRectF(cx, y + 1, 1.2, lh - 2), textColor.toQColor());
      }
      pos = le + 1;
    }
    p.q.restore();
  }
  const InputHandlers* input() const override { return &handlers; }
  const AccessibilityInfo* accessibility() const override { return &info; }
  const char* debugName() const override { return "TextField"; }
  std::string placeholder;
  Binding<std::string> binding;
  TextFieldOptions options;
  bool multiline;
  InputHandlers handlers;
  mutable AccessibilityInfo info;
};

// ---- menus and pickers --------------------------------------------------------------------------

class MenuItemStyle : public ButtonStyle {
 public:
  View makeBody(const ButtonStyleConfiguration& c) const override {
    bool lit = c.isHovered && c.isEnabled;
    return c.label.padding(10, 4)
        .frame(FrameBounds{.maxWidth = infinity, .alignment = Alignment::leading()})
        .foreground(lit ? Color::white() : Color::rgb(0.1, 0.1, 0.12))
        .background(RoundedRectangle(4).fill(lit ? Color::accentDefault() : Color::clear()))
        .opacity(c.isEnabled ? 1 : 0.4);
  }
};

// The style is set on the whole stack, so the buttons in it find it in their environment and the
// items need no styling of their own.
View menuContent(Views items) {
  return VStack(HAlign::leading, 0, std::move(items))
      .padding(4)
      .frame(FrameBounds{.minWidth = 150})
      .fixedSize()
      .buttonStyle(MenuItemStyle{});
}

class MenuNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  MenuNode(View l, Views i, bool indicator = true) : label(std::move(l)), items(std::move(i)), showsIndicator(indicator) {
    handlers.tap = [this](Element& el, Point, int) {
      // Opens with its left edge on the control's and 2 below its bottom: a control at y 10 and 20
      // high gives 32. The items are copied, so the menu can be opened again.
      el.host.presentOverlay(menuContent(items), Point{el.frame.x, el.frame.maxY() + 2});
    };
    handlers.pressDown = [](Element& el, Point) { controlSlot(el).pressed = true; el.host.markDirty(el); };
    handlers.pressUp = [](Element& el, Point, bool) { controlSlot(el).pressed = false; el.host.markDirty(el); };
    info.role = AccessibilityRole::menu;
  }
  const void* kind() const override { return kindOf<MenuNode>(); }
  void update(Element& el) const override {
    auto& s = controlSlot(el);
    s.dirty = false;
    // The chevron joins the label before the style sees it, so the style's padding and background
    // enclose both.
    View body = showsIndicator ? HStack(4, {label, Image("chevron.down").font(Font::system(9, FontWeight::bold))}) : label;
    static const BorderedButtonStyle bordered;
    const ButtonStyle& style = el.env->buttonStyle ? *el.env->buttonStyle : bordered;
    el.reconcileSingle(style.makeBody({body, s.pressed, el.env->isEnabled, s.hovered}));
  }
  const InputHandlers* input() const override { return &handlers; }
  const AccessibilityInfo* accessibility() const override { return &info; }
  View label;
  Views items;
  bool showsIndicator = true;
  InputHandlers handlers;
  AccessibilityInfo info;
};

class PickerNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  PickerNode(std::string l, Binding<size_t> b, std::vector<std::string> o, std::vector<std::string> s = {})
      : label(std::move(l)), binding(std::move(b)), options(std::move(o)), symbols(std::move(s)) {
    info.role = AccessibilityRole::picker;
    info.label = label;
  }
  const void* kind() const override { return kindOf<PickerNode>(); }
  void update(Element& el) const override {
    size_t sel = binding.get();
    // A selection past the options, as with an empty list, reads as an empty string instead of
    // indexing out of bounds, and no option is then marked.
    info.value = sel < options.size() ? options[sel] : std::string();
    View body;
    if (el.env->pickerStyle == PickerStyle::segmented) {
      Views segs;
      for (size_t i = 0; i < options.size(); ++i) {
        bool on = i == sel;
        const std::string symbol = i < symbols.size() ? symbols[i] : std::string();
        View face = symbol.empty() ? Text(options[i]) : HStack(VAlign::center, 4, {Image(symbol), Text(options[i])});
        // The closure owns copies of the binding and the index, so it doesn't depend on this node
        // or on the loop variable.
        segs.push_back(Button(face, [b = binding, i] { b.set(i); })
                           .buttonStyle(PlainButtonStyle{})
                           .accessibilityLabel(options[i])
                           .padding(10, 3)
                           .background(RoundedRectangle(5).fill(on ? Color::white() : Color::clear()))
                           .shadow(on ? Color::black().opacity(0.15) : Color::clear(), 1, 0, 0.5));
      }
      body = HStack(2, std::move(segs)).padding(2).background(RoundedRectangle(7).fill(Color::rgb(0, 0, 0, 0.07)));
    } else {
      Views items;
      for (size_t i = 0; i < options.size(); ++i)
        items.push_back(MenuItem(options[i], i == sel, [b = binding, i] { b.set(i); }));
      body = Menu(Text(sel < options.size() ? options[sel] : std::string()), std::move(items));
    }
    el.reconcileSingle(body);
  }
  const AccessibilityInfo* accessibility() const override { return &info; }
  std::string label;
  Binding<size_t> binding;
  std::vector<std::string> options;
  std::vector<std::string> symbols;  // by position; empty: the title alone
  mutable AccessibilityInfo info;
};

// ---- progress, images ---------------------------------------------------------------------------

class SpinnerNode : public ViewNode {
 public:
  const void* kind() const override { return kindOf<SpinnerNode>(); }
  void update(Element& el) const override {
    el.children.clear();
    // The slot marks an element whose animation was started: the first update creates it, and
    // later ones find it and don't start another.
    if (!el.slot) {
      el.slotAs<ElementSlot>();
      animationStarted(el, infinity, AnimationReach::paint);
    }
  }
  Size sizeThatFits(Element&, ProposedSize) const override { return {20, 20}; }
  void paint(Element& el, Painter& p) const override {
    Point c = el.frame.center();
    double r = std::min(el.frame.width, el.frame.height) / 2;
    // It goes round for ever: painted on the steps of an endless animation (Animation.h).
    int phase = int(std::floor(endlessStepStart(p.time) * 12)) % 12;
    p.q.save();
    p.q.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < 12; ++i) {
      // Spokes stand 30 degrees apart, clockwise from the top; taking off 90 turns spoke 0 from
      // pointing right to pointing up.
      double a = (i * 30 - 90) * M_PI / 180;
      // The spoke at the phase is faintest, at 0.15, and the strength grows clockwise round to the
      // one just before it, at 0.9. With phase 3, spoke 2 gives (2 - 3 + 12) % 12 = 11, the top
      // value; the added 12 keeps the remainder from going negative.
      double alpha = 0.15 + 0.75 * double((i - phase + 12) % 12) / 11.0;
      QPen pen(el.env->foregroundColor().opacity(alpha * 0.8).toQColor(), r * 0.18, Qt::SolidLine, Qt::RoundCap);
      p.q.setPen(pen);
      p.q.drawLine(QPointF(c.x + std::cos(a) * r * 0.5, c.y + std::sin(a) * r * 0.5),
                   QPointF(c.x + std::cos(a) * r * 0.9, c.y + std::sin(a) * r * 0.9));
    }
    p.q.restore();
  }
  const AccessibilityInfo* accessibility() const override {
    static const AccessibilityInfo i{.role = AccessibilityRole::progress};
    return &i;
  }
};

class BarNode : public ViewNode {
 public:
  BarNode(double v, double t) : value(v), total(t) {
    info.role = AccessibilityRole::progress;
    // The share done as a number from 0 to 1, so 3 of 4 reads "0.75". The node holds plain values
    // and no binding, so this can be settled at construction.
    info.value = formatNumber(total > 0 ? std::clamp(v / t, 0.0, 1.0) : 0);
  }
  const void* kind() const override { return kindOf<BarNode>(); }
  Size sizeThatFits(Element&, ProposedSize p) const override {
    double w = p.width.value_or(160);
    return {std::isinf(w) ? 160 : w, 6};
  }
  void paint(Element& el, Painter& p) const override {
    Rect f = el.frame;
    // Clamped so that a value beyond the total can't draw the bar wider than its frame; a total of
    // zero or less draws it empty.
    double frac = total > 0 ? std::clamp(value / total, 0.0, 1.0) : 0;
    p.q.save();
    p.q.setRenderHint(QPainter::Antialiasing, true);
    p.q.setPen(Qt::NoPen);
    p.q.setBrush(Color::rgb(0, 0, 0, 0.1).toQColor());
    p.q.drawRoundedRect(toQRect(f), f.height / 2, f.height / 2);
    p.q.setBrush(el.env->tint.toQColor());
    p.q.drawRoundedRect(QRectF(f.x, f.y, f.width * frac, f.height), f.height / 2, f.height / 2);
    p.q.restore();
  }
  const AccessibilityInfo* accessibility() const override { return &info; }
  double value, total;
  AccessibilityInfo info;
};

int symbolWeight(FontWeight w) {
  switch (w) {
    case FontWeight::ultraLight: return 100;
    case FontWeight::thin: return 200;
    case FontWeight::light: return 300;
    case FontWeight::regular: return 400;
    case FontWeight::medium: return 500;
    case FontWeight::semibold: return 600;
    case FontWeight::bold: return 700;
    case FontWeight::heavy: return 800;
    case FontWeight::black: return 900;
  }
  // Reached by values outside the enumeration, which count as regular.
  return 400;
}

#ifdef SKORVEL_UI_HAS_SYMBOLS
// Symbols drawn into images, by name, device size, colour and weight.
const QImage& symbolImage(const std::string& name, Size size, double scale, Color colour, int weight) {
  // Keyed by the exact device size the glyph is drawn at, not the whole pixels of the image: two
  // frames that round to one image size still draw glyphs of different sizes.
  struct Key {
    std::string name;
    double width, height;
    // Packed eight-bit channels, so colours that round to the same four bytes share an image.
    uint32_t rgba;
    int weight;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      size_t h = std::hash<std::string>()(k.name);
      return h ^ (std::hash<double>()(k.width) * 0x9e3779b1u + std::hash<double>()(k.height) * 0x85ebca6bu +
                  k.rgba * 31u + size_t(k.weight));
    }
  };
  // One cache per thread, so lookups take no lock. The result refers into it and must be used
  // before the next call on the same thread, which may empty it.
  thread_local ThreadCache<std::unordered_map<Key, QImage, KeyHash>> cache;
  QColor qc = colour.toQColor();
  Key key{name, size.width * scale, size.height * scale, qc.rgba(), weight};
  if (auto it = cache->find(key); it != cache->end()) return it->second;
  // Emptied as a whole, and just before the new image goes in, so the image being returned is
  // kept.
  if (cache->size() > 1024) cache->clear();
  // Rounded up so the glyph's last partial pixel has room: a width of 22.5 gives 23. The minimum
  // of 1 avoids a null image for an empty frame.
  QImage img(std::max(1, int(std::ceil(key.width))), std::max(1, int(std::ceil(key.height))),
             QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    // The enclosing block ends the painter before the image it draws on is moved into the cache.
    QPainter q(&img);
    symbols::paint(q, QRectF(0, 0, key.width, key.height), symbols::lookup(name), qc, weight);
  }
  return cache->emplace(std::move(key), std::move(img)).first->second;
}
#endif

class SymbolImageNode : public ViewNode {
 public:
  explicit SymbolImageNode(std::string n) : name(std::move(n)) {
    info.role = AccessibilityRole::image;
    info.label = name;
    info.symbolName = name;
  }
  const void* kind() const override { return kindOf<SymbolImageNode>(); }
  Size sizeThatFits(Element& el, ProposedSize) const override {
    double pt = el.env->resolvedFont().size;
#ifdef SKORVEL_UI_HAS_SYMBOLS
    QSizeF s = symbols::imageSize(pt);
    return {s.width(), s.height()};
#else
    return {pt * 1.2, pt * 1.2};
#endif
  }
  std::optional<double> firstBaseline(Element& el, Size s) const override {
    double pt = el.env->resolvedFont().size;
    // Puts the baseline 0.35 of the font size below the centre: a symbol 24 high at size 20 has it
    // at 12 + 7 = 19 from the top.
    return s.height / 2 + pt * 0.35;
  }
  std::optional<double> lastBaseline(Element& el, Size s) const override { return firstBaseline(el, s); }
  void paint(Element& el, Painter& p) const override {
    if (el.env->redactedPlaceholder) return paintRedactedBar(p, el.frame);
    Color c = el.env->foregroundColor();
#ifdef SKORVEL_UI_HAS_SYMBOLS
    int weight = symbolWeight(el.env->resolvedFont().weight);
    const QTransform& t = p.q.transform();
    // A turned, mirrored or unevenly scaled painter can't copy an image made for a single scale,
    // so it takes the direct drawing below.
    if (t.type() <= QTransform::TxScale && t.m11() == t.m22() && t.m11() > 0) {
      // Unrotated: the symbol is filled once per size, colour and weight and then copied.
      const QImage& img = symbolImage(name, el.frame.size(), t.m11(), c, weight);
      // The image's whole pixels divided by the scale, not the frame's size, so it is drawn one to
      // one. A frame 15 wide at scale 1.5 has a 23 pixel image, laid out 15.33 wide; squeezing it
      // into 15 would resample it.
      const QRectF at(el.frame.x, el.frame.y, img.width() / t.m11(), img.height() / t.m11());
      // At whole pixels laid straight into the window's, as the painter would lay it, without
      // its span machinery (a row's icon beside a marching dash, on every frame).
      if (!layImageStraight(p.q, at, img)) p.q.drawImage(at, img);
      return;
    }
    p.q.save();
    symbols::paint(p.q, toQRect(el.frame), symbols::lookup(name), c.toQColor(), weight);
    p.q.restore();
#else
    p.q.save();
    QPen pen(c.toQColor(), 1, Qt::DashLine);
    p.q.setPen(pen);
    p.q.drawRect(toQRect(el.frame.insetBy(1, 1)));
    p.q.restore();
#endif
  }
  const AccessibilityInfo* accessibility() const override { return &info; }
  const char* debugName() const override { return "Image"; }
  std::string name;
  AccessibilityInfo info;
};

}  // namespace

// ---- styles -------------------------------------------------------------------------------------

View PlainButtonStyle::makeBody(const ButtonStyleConfiguration& c) const { return c.label; }

View BorderlessButtonStyle::makeBody(const ButtonStyleConfiguration& c) const {
  // Pressed is tested first, so a pressed button shows 0.5 whether enabled or not.
  return c.label.foreground(Color::accentDefault()).opacity(c.isPressed ? 0.5 : c.isEnabled ? 1 : 0.4);
}

View BorderedButtonStyle::makeBody(const ButtonStyleConfiguration& c) const {
  return c.label.padding(10, 3)
      .background(RoundedRectangle(5).fill(c.isPressed ? kControlPressed : kControlFill))
      .overlay(RoundedRectangle(5).strokeBorder(kControlBorder, 1))
      .opacity(c.isEnabled ? 1 : 0.45);
}

View BorderedProminentButtonStyle::makeBody(const ButtonStyleConfiguration& c) const {
  return c.label.foreground(Color::white())
      .padding(10, 3)
      .background(RoundedRectangle(5).fill(ForegroundStyle{}))
      .transformEnvironment([pressed = c.isPressed](EnvironmentValues& e) {
        // The background's fill takes the environment's foreground, so this gives the shape the
        // tint, dimmed while pressed. The label stays white because its own colour is set nearer
        // to it.
        e.foreground = pressed ? e.tint.opacity(0.8) : e.tint;
      })
      .opacity(c.isEnabled ? 1 : 0.45);
}

View SwitchToggleStyle::makeBody(const ToggleStyleConfiguration& c) const {
  // The alignment alone moves the knob from side to side. Its padding of 2 leaves it 14 across in
  // the track of 18.
  View track = ZStack(c.isOn ? Alignment::trailing() : Alignment::leading(),
                      {Capsule().fill(c.isOn ? Color::accentDefault() : Color::rgb(0, 0, 0, 0.12)),
                       Circle().fill(Color::white()).shadow(Color::black().opacity(0.25), 1, 0, 0.5).padding(2)})
                   .frame(32, 18);
  return HStack(8, {c.label, track}).opacity(c.isEnabled ? 1 : 0.45);
}

View CheckboxToggleStyle::makeBody(const ToggleStyleConfiguration& c) const {
  // The layers share one fixed box, so the label beside it doesn't shift when the tick comes or
  // goes.
  View box = ZStack({RoundedRectangle(3.5).fill(c.isOn ? Color::accentDefault() : Color::white()),
                     RoundedRectangle(3.5).strokeBorder(c.isOn ? Color::clear() : kControlBorder, 1),
                     If(c.isOn, Image("checkmark").font(Font::system(9, FontWeight::bold)).foreground(Color::white()))})
                 .frame(14, 14);
  return HStack(6, {box, c.label}).opacity(c.isEnabled ? 1 : 0.45);
}

// ---- builders -----------------------------------------------------------------------------------

View Button(std::string title, std::function<void()> action) { return Button(Text(std::move(title)), std::move(action)); }
View Button(View label, std::function<void()> action, ButtonRole role) {
  return View(std::make_shared<ButtonNode>(std::move(label), std::move(action), role));
}
View Button(View label, std::function<void()> action, std::function<void()> doubleClickAction) {
  auto node = std::make_shared<ButtonNode>(std::move(label), std::move(action), ButtonRole::none);
  node->doubleClickAction = std::move(doubleClickAction);
  return View(std::move(node));
}
View Toggle(std::string title, Binding<bool> b) { return Toggle(Text(std::move(title)), std::move(b)); }
View Toggle(View label, Binding<bool> b) { return View(std::make_shared<ToggleNode>(std::move(label), std::move(b))); }
View Slider(Binding<double> v, SliderRange r, std::optional<double> step, std::function<void(bool)> e) {
  return View(std::make_shared<SliderNode>(std::move(v), r, step, std::move(e)));
}
View TextField(std::string placeholder, Binding<std::string> text, TextFieldOptions o) {
  return View(std::make_shared<TextFieldNode>(std::move(placeholder), std::move(text), std::move(o), false));
}
// Turns secure on whatever the caller's options say, then builds an ordinary field; the bullets,
// the empty accessibility value and the refusal to copy all follow from that flag.
View SecureField(std::string placeholder, Binding<std::string> text, TextFieldOptions o) {
  o.secure = true;
  return TextField(std::move(placeholder), std::move(text), std::move(o));
}
View TextEditor(Binding<std::string> text, TextFieldOptions options) {
  return View(std::make_shared<TextFieldNode>(std::string(), std::move(text), std::move(options), true));
}

View TextEditor(Binding<std::string> text) {
  TextFieldOptions o;
  o.bordered = true;
  return View(std::make_shared<TextFieldNode>(std::string(), std::move(text), std::move(o), true));
}
View PickerIndexed(std::string label, Binding<size_t> selection, std::vector<std::string> options) {
  return View(std::make_shared<PickerNode>(std::move(label), std::move(selection), std::move(options)));
}
// Splits the segments into two lists of equal length and order, because the node matches symbols
// to titles by position.
View SymbolPickerIndexed(std::string label, Binding<size_t> selection, std::vector<PickerSegment> segments) {
  std::vector<std::string> titles, symbols;
  for (auto& segment : segments) {
    titles.push_back(std::move(segment.title));
    symbols.push_back(std::move(segment.systemImage));
  }
  return View(std::make_shared<PickerNode>(std::move(label), std::move(selection), std::move(titles), std::move(symbols)));
}
View Menu(View label, Views items) { return View(std::make_shared<MenuNode>(std::move(label), std::move(items))); }
View MenuWithoutIndicator(View label, Views items) {
  return View(std::make_shared<MenuNode>(std::move(label), std::move(items), false));
}
View Menu(std::string title, Views items) { return Menu(Text(std::move(title)), std::move(items)); }
// An unchecked item still lays out its check mark, fully transparent and 12 wide, so all titles
// line up. Being a button, the item also closes the overlay it sits in after its action.
View MenuItem(std::string title, bool checked, std::function<void()> action) {
  return Button(HStack(6, {Image("checkmark").font(Font::system(10, FontWeight::semibold)).opacity(checked ? 1 : 0).frame(12, std::nullopt),
                           Text(title)}),
                std::move(action))
      .accessibilityLabel(title)
      .accessibilityValue(checked ? "1" : "0");
}
View MenuDivider() { return Divider().padding(Edges::vertical(), 4); }
View ProgressView() { return View(std::make_shared<SpinnerNode>()); }
View ProgressView(double value, double total) { return View(std::make_shared<BarNode>(value, total)); }
View ContentUnavailableView(std::string title, std::string systemImage, std::string description) {
  return VStack(HAlign::center, 8,
                {Image(std::move(systemImage)).font(Font::system(34)).foreground(Color::gray()),
                 Text(std::move(title)).font(Font::system(17, FontWeight::bold)),
                 If(!description.empty(), Text(description).foreground(Color::gray()).multilineTextAlignment(TextAlignment::center))})
      .padding(20)
      .frame(FrameBounds{.maxWidth = infinity, .maxHeight = infinity});
}
View Image(std::string systemName) { return View(std::make_shared<SymbolImageNode>(std::move(systemName))); }

// Shares the look and the overlay of a menu, but opens at the point the caller gives instead of
// below a control.
void showContextMenu(ViewHost& host, const Views& items, Point at) { host.presentOverlay(menuContent(items), at); }

}  // namespace platform::ui
