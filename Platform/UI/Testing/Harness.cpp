/*
 * Queries a laid-out element tree and feeds it synthetic input through a ViewHost, on a clock that
 * moves only in advanceSeconds and runAsWindow. Input calls settle the host after acting and
 * Harness look-ups settle it before reading, so a query sees the effect of the step before it.
 * Look-ups walk the content and then any overlay, and hand back Found objects whose getters read
 * the element when called. The helpers at the top derive the spoken label and value of an element
 * from its own accessibility info, its wrappers or its children. runAsWindow is the exception to
 * settling, since extra frames would spoil its counts.
 */
#include "Platform/UI/Testing/Harness.h"

#include "Platform/UI/AccessibilityText.h"
#include "Platform/UI/AccessibilityChildren.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace platform::ui::test {

// Does nothing when an application already exists, so it may be called before each host is built.
void ensureApplication() {
  if (QGuiApplication::instance()) return;
  // Has to be set before the application is constructed, as Qt picks its platform plugin then. A
  // value already in the environment wins.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these must
  // outlive this call.
  static int argc = 1;
  static char name[] = "skorvel-ui-tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

namespace {
// Appends texts depth first with single spaces between them, leaving no leading space when `out`
// starts empty.
void collectText(Element& e, std::string& out) {
  if (!e.node) return;
  std::string t = e.node->text();
  if (!t.empty()) {
    if (!out.empty()) out += ' ';
    out += t;
    return;  // a text's child (numeric text) repeats it
  }
  for (auto& c : e.children) collectText(*c, out);
}

// The content and, above it, any presented menu.
template <class F>
void visitAll(ViewHost& h, F&& f) {
  // Content comes first, so a search that keeps its first hit prefers it to a menu showing the
  // same text.
  h.rootElement()->visit(f);
  if (Element* o = h.overlayElement()) o->visit(f);
}

const AccessibilityInfo* a11y(Element& e) { return e.node ? e.node->accessibility() : nullptr; }

// The element whose accessibility info describes this one: itself, or the nearest wrapping
// modifier's, or one it wraps.
Element* describingElement(Element& e, bool (*pick)(const AccessibilityInfo&)) {
  // Looks at the element itself, then climbs while it is an only child. Info on a parent with
  // several children describes the group, so it isn't borrowed for one of them.
  for (Element* x = &e; x; x = x->parent) {
    if (auto* a = a11y(*x); a && pick(*a)) return x;
    // Stop at the first element that is not a single-child wrapper.
    if (x->parent && x->parent->children.size() != 1) break;
  }
  // And downward through single-child chains.
  for (Element* x = &e; x;) {
    // Reached when nothing above matched. The descent ends at a leaf or at the first element with
    // several children.
    if (auto* a = a11y(*x); a && pick(*a)) return x;
    x = x->children.size() == 1 ? x->children[0].get() : nullptr;
  }
  return nullptr;
}

// What a combined element says: its children's labels (or texts) in order, as one. Hidden
// children say nothing; a child with its own label says only that.
void gatherLabels(Element& e, std::vector<std::string>& parts);
// No parts gives nullopt rather than an empty string, so callers can tell "says nothing" from a
// label.
std::optional<std::string> joined(const std::vector<std::string>& parts) {
  if (parts.empty()) return std::nullopt;
  std::string out;
  for (auto& p : parts) {
    if (!out.empty()) out += kAccessibilityPartSeparator;
    out += p;
  }
  return out;
}
std::optional<std::string> combinedLabel(Element& e) {
  std::vector<std::string> parts;
  for (auto& c : e.children) gatherLabels(*c, parts);
  return joined(parts);
}
// The first rule that applies decides: hidden, symbol, own label, combined children, a control's
// text, own text. If none does, the children are asked in turn, and combinedLabel and this method
// recurse through each other for nested groups.
void gatherLabels(Element& e, std::vector<std::string>& parts) {
  const AccessibilityInfo* a = a11y(e);
  if (a && a->hidden) return;
  if (const auto symbol = a ? spokenSymbolPart(*a) : std::nullopt) {
    // An empty spoken part still ends the search here, so the symbol is silent and its drawn glyph
    // is not read out.
    if (!symbol->empty()) parts.emplace_back(*symbol);
    return;
  }
  if (a && a->label) {
    // An empty label likewise silences everything below the element.
    if (!a->label->empty()) parts.push_back(*a->label);
    return;
  }
  if (a && a->combine) {
    if (auto l = combinedLabel(e)) parts.push_back(*l);
    return;
  }
  // Images and plain texts are left to the rules below. A control without any text also falls
  // through to them, so labels on its children can still be found.
  if (a && a->role != AccessibilityRole::none && a->role != AccessibilityRole::image && a->role != AccessibilityRole::text) {
    // A control says the text of its label, not the parts it is drawn with (a checkbox's tick).
    std::string t;
    collectText(e, t);
    if (!t.empty()) {
      parts.push_back(std::move(t));
      return;
    }
  }
  if (e.node) {
    std::string t = e.node->text();
    if (!t.empty()) {
      parts.push_back(std::move(t));
      return;
    }
  }
  for (auto& c : e.children) gatherLabels(*c, parts);
}
// A value found on an element hides those of its descendants, so nested values are not reported
// twice.
void gatherValues(Element& e, std::vector<std::string>& parts) {
  const AccessibilityInfo* a = a11y(e);
  if (a && a->hidden) return;
  if (a && a->value) {
    parts.push_back(*a->value);
    return;
  }
  for (auto& c : e.children) gatherValues(*c, parts);
}

// The label an element reports: its own, else the combined one of a combining element, else the
// name of the group it is.
std::optional<std::string> reportedLabel(Element& e) {
  const AccessibilityInfo* a = a11y(e);
  if (!a) return std::nullopt;
  if (a->label) return a->label;
  // A combining element whose children say nothing yields nullopt here; its group name is not
  // consulted.
  if (a->combine) return combinedLabel(e);
  return a->groupLabel;
}

// Whether an ancestor merges this element into itself.
bool insideCombined(const Element& e) {
  // Starts at the parent, so a combining element does not count as merged into itself.
  for (const Element* x = e.parent; x; x = x->parent)
    if (auto* a = a11y(const_cast<Element&>(*x)); a && a->combine) return true;
  return false;
}

// `any` matches even an element without accessibility info; the other roles need info with the
// matching role.
bool matchesRole(Element& e, role r) {
  auto* a = a11y(e);
  if (r == role::any) return true;
  if (!a) return false;
  switch (r) {
    case role::button: return a->role == AccessibilityRole::button;
    case role::toggle: return a->role == AccessibilityRole::toggle;
    case role::slider: return a->role == AccessibilityRole::slider;
    case role::textField: return a->role == AccessibilityRole::textField;
    case role::text: return a->role == AccessibilityRole::text;
    case role::image: return a->role == AccessibilityRole::image;
    case role::picker: return a->role == AccessibilityRole::picker;
    case role::menu: return a->role == AccessibilityRole::menu;
    case role::link: return a->role == AccessibilityRole::link;
    case role::progress: return a->role == AccessibilityRole::progress;
    case role::any: return true;
  }
  return false;
}
}  // namespace

// An empty Found gives a default Rect, so test exists() first where that could pass for a real
// frame.
Rect Found::frame() const {
  Element* e = element();
  return e ? e->frame : Rect();
}
std::string Found::text() const {
  std::string s;
  if (Element* e = element()) collectText(*e, s);
  return s;
}
std::optional<std::string> Found::accessibilityLabel() const {
  Element* e = element();
  if (!e) return std::nullopt;
  // A combining element is accepted even without a label, because reportedLabel can build one from
  // its children.
  Element* d = describingElement(*e, [](const AccessibilityInfo& i) { return i.label.has_value() || i.combine; });
  return d ? reportedLabel(*d) : std::nullopt;
}
std::optional<std::string> Found::accessibilityValue() const {
  Element* e = element();
  if (!e) return std::nullopt;
  Element* d = describingElement(*e, [](const AccessibilityInfo& i) { return i.value.has_value() || i.combine; });
  if (!d) return std::nullopt;
  // An explicit value wins. Otherwise the describing element combines, and its children's values
  // are joined in order.
  if (a11y(*d)->value) return a11y(*d)->value;
  std::vector<std::string> parts;
  for (auto& c : d->children) gatherValues(*c, parts);
  return joined(parts);
}
std::optional<std::string> Found::accessibilityHint() const {
  Element* e = element();
  if (!e) return std::nullopt;
  Element* d = describingElement(*e, [](const AccessibilityInfo& i) { return i.hint.has_value(); });
  return d ? a11y(*d)->hint : std::nullopt;
}
// Reads the leading number and ignores what follows, so "40%" gives 40, while a value such as
// "high" gives NaN.
double Found::value() const {
  auto v = accessibilityValue();
  if (!v) return std::nan("");
  char* end = nullptr;
  double d = std::strtod(v->c_str(), &end);
  return end == v->c_str() ? std::nan("") : d;
}
// Multiplies up to the root, since a parent's fade dims its children too: 0.5 inside 0.5 gives
// 0.25. An empty Found gives 1.
double Found::opacity() const {
  double o = 1;
  for (Element* x = element(); x; x = x->parent) o *= x->node->paintOpacity(*x, x->host.now());
  return o;
}
bool Found::isRedacted() const {
  Element* e = element();
  return e && e->env && e->env->redactedPlaceholder;
}
// Climbs from the focused element looking for this one, so a container counts as focused when
// something inside it has the focus.
bool Found::isFocused() const {
  Element* e = element();
  if (!e) return false;
  for (Element* f = e->host.focused(); f; f = f->parent)
    if (f == e) return true;
  // The focused element may sit inside the found one's single-child chain.
  for (Element* x = e; x; x = x->children.size() == 1 ? x->children[0].get() : nullptr)
    if (x == e->host.focused()) return true;
  return false;
}
// The opposite direction to isFocused: climbs from this element to see whether it or an ancestor
// holds the focus.
bool Found::isInFocusedView() const {
  for (Element* x = element(); x; x = x->parent)
    if (x == x->host.focused()) return true;
  return false;
}
bool Found::isEnabled() const {
  Element* e = element();
  return e && e->env && e->env->isEnabled;
}
std::size_t Found::accessibilityChildCount() const {
  Element* e = element();
  return e ? platform::ui::accessibilityChildCount(*e) : 0;
}
std::optional<AccessibilityElementInfo> Found::accessibilityChild(std::size_t i) const {
  Element* e = element();
  return e ? platform::ui::accessibilityChild(*e, i) : std::nullopt;
}
bool Found::activateAccessibilityChild(std::size_t i) const {
  Element* e = element();
  return e && performAccessibilityDefaultAction(*e, i);
}

// The nearest non-empty help wins, beginning with the element's own, so text set on a container
// serves the views inside it.
std::string Found::help() const {
  for (Element* x = element(); x; x = x->parent)
    if (auto* h = x->node->input(); h && !h->help.empty()) return h->help;
  return {};
}

// The application must exist before the host is built. Settling here lets tests query or click
// straight away.
Harness::Harness(View root, Size size, EnvironmentValues env) {
  ensureApplication();
  host_ = std::make_unique<ViewHost>(std::move(root), size, std::move(env));
  settle();
}
Harness::~Harness() = default;

// Runs frames without moving the clock, so time-based animation doesn't progress. The limit of 8
// makes this return even when a view asks for a new frame forever.
void Harness::settle() {
  for (int i = 0; i < 8 && host_->needsFrame(); ++i) host_->advanceFrame(clock_);
  host_->update();
}

// Skips an element whose parent has the same text, so a text and the child that repeats it count
// once.
std::vector<Found> findAllTextIn(ViewHost& host, std::string_view text) {
  std::vector<Found> out;
  visitAll(host, [&](Element& e) {
    if (e.node && e.node->text() == text && !(e.parent && e.parent->node && e.parent->node->text() == text))
      out.emplace_back(&e);
  });
  return out;
}

Found findLabelIn(ViewHost& host, std::string_view label) {
  // Elements merged into a combining ancestor are not elements of their own.
  Element* hit = nullptr;
  visitAll(host, [&](Element& e) {
    // The walk can't be stopped early, so later elements are passed over once there is a hit.
    if (hit || !a11y(e)) return;
    if (auto l = reportedLabel(e); l && *l == label && !insideCombined(e)) hit = &e;
  });
  return Found(hit);
}

std::vector<Found> Harness::findAllText(std::string_view text) {
  settle();
  return findAllTextIn(*host_, text);
}
Found Harness::findText(std::string_view text) {
  auto all = findAllText(text);
  return all.empty() ? Found() : all.front();
}
// Compares each node's own text, not text joined across children. An empty `part` matches the
// first element that has a node.
Found Harness::findTextContaining(std::string_view part) {
  settle();
  Element* hit = nullptr;
  visitAll(*host_, [&](Element& e) {
    if (!hit && e.node && e.node->text().find(part) != std::string::npos) hit = &e;
  });
  return Found(hit);
}
// Drops an element whose parent has any text, even a different one, where findAllTextIn drops only
// an equal text.
std::vector<std::string> Harness::allTexts() {
  settle();
  std::vector<std::string> out;
  visitAll(*host_, [&](Element& e) {
    if (e.node && !e.node->text().empty() && !(e.parent && e.parent->node && !e.parent->node->text().empty()))
      out.push_back(e.node->text());
  });
  return out;
}
std::string Harness::dump() {
  settle();
  std::string out;
  auto line = [&](Element& e) {
    // Long or deeply indented lines are cut to fit. The text and label are appended to the string
    // afterwards, so they are kept whole.
    char buf[160];
    std::snprintf(buf, sizeof buf, "%*s%s (%.1f, %.1f, %.1f x %.1f)", e.depth * 2, "", e.node ? e.node->debugName() : "?",
                  e.frame.x, e.frame.y, e.frame.width, e.frame.height);
    out += buf;
    if (e.node && !e.node->text().empty()) out += " \"" + e.node->text() + "\"";
    if (auto* a = a11y(e); a && a->label) out += " [" + *a->label + "]";
    out += '\n';
  };
  visitAll(*host_, line);
  return out;
}

// Checks the vertical extent only. In a host 400 high, a row at y 390 with height 24 ends at 414
// and fails.
bool Harness::showsWhole(const Found& found) {
  if (!found.exists()) return false;
  const Rect f = found.frame();
  return f.y >= 0 && f.maxY() <= host_->size().height;
}

Found Harness::findLabel(std::string_view label) {
  settle();
  return findLabelIn(*host_, label);
}
std::optional<std::pair<Found, std::size_t>> Harness::findAccessibilityChild(std::string_view label) {
  settle();
  std::optional<std::pair<Found, std::size_t>> hit;
  visitAll(*host_, [&](Element& e) {
    const AccessibilityInfo* a = a11y(e);
    // Both callbacks must be set before either is called.
    if (hit || !a || !a->lazyChildren || !a->lazyChildren->count || !a->lazyChildren->element) return;
    // Children are built one at a time and the loop ends at the match, so those after it are not
    // created.
    const std::size_t n = a->lazyChildren->count();
    for (std::size_t i = 0; i < n && !hit; ++i)
      if (a->lazyChildren->element(i).label == label) hit.emplace(Found(&e), i);
  });
  return hit;
}
// Without a label the first element of the role is returned; with one, either its accessibility
// label or its joined text may match.
Found Harness::find(role r, std::optional<std::string_view> label) {
  for (auto& f : findAll(r)) {
    if (!label) return f;
    if (f.accessibilityLabel() == std::optional<std::string>(std::string(*label)) || f.text() == *label) return f;
  }
  return Found();
}
std::vector<Found> Harness::findAll(role r) {
  settle();
  std::vector<Found> out;
  visitAll(*host_, [&](Element& e) {
    // Requires accessibility info even for role::any, which would otherwise return every layout
    // element.
    if (a11y(e) && matchesRole(e, r)) out.emplace_back(&e);
  });
  return out;
}

// Tries tappable elements that carry the label or text themselves, then goes from a labelled
// element to a tappable one. The result says that a click was sent, not that a handler ran.
bool Harness::press(std::string_view label) {
  settle();
  // A tappable element whose accessibility label, or whose text, is the label.
  Element* hit = nullptr;
  visitAll(*host_, [&](Element& e) {
    if (hit || !e.node) return;
    auto* in = e.node->input();
    if (!in || !in->wantsPress()) return;
    Found f(&e);
    if (f.accessibilityLabel() == std::optional<std::string>(std::string(label)) || f.text() == label) hit = &e;
  });
  if (!hit) {
    // The label may sit on a wrapper around the tappable element.
    Found l = findLabel(label);
    if (!l.exists()) l = findText(label);
    if (l.exists()) {
      // Looks inside the labelled element first, then outwards through its ancestors, so the
      // closest enclosing control is used only when nothing within is tappable.
      l.element()->visit([&](Element& e) {
        if (!hit && e.node && e.node->input() && e.node->input()->wantsPress()) hit = &e;
      });
      for (Element* x = l.element(); !hit && x; x = x->parent)
        if (x->node && x->node->input() && x->node->input()->wantsPress()) hit = x;
    }
  }
  if (!hit) return false;
  // Clicks the centre through the host's normal mouse path, so the host decides what receives it,
  // as with a real pointer.
  Rect f = hit->frame;
  Point c{f.midX(), f.midY()};
  click(c);
  return true;
}

// Moves the pointer there first, so hover state is up to date when the button goes down.
void Harness::click(Point p, int clickCount) {
  host_->mouseMoved(p);
  host_->mouseDown(p, MouseButton::left, EventModifiers::none, clickCount);
  host_->mouseUp(p);
  settle();
}
// Sends the press alone, with neither a move before it nor a release after it.
void Harness::rightClick(Point p) {
  host_->mouseDown(p, MouseButton::right);
  settle();
}
void Harness::drag(Point from, Point to, int steps) {
  host_->mouseMoved(from);
  host_->mouseDown(from);
  // Points are evenly spaced and the last is `to` itself: from x 0 to 100 in 4 steps gives 25, 50,
  // 75 and 100. With 0 steps, only the press and release are sent.
  for (int i = 1; i <= steps; ++i)
    host_->mouseDragged({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
  host_->mouseUp(to);
  settle();
}
void Harness::hover(Point p) {
  host_->mouseMoved(p);
  settle();
}
// An accessibility label takes precedence over a visible text, and false means neither was found.
bool Harness::hover(std::string_view label) {
  Found f = findLabel(label);
  if (!f.exists()) f = findText(label);
  if (!f.exists()) return false;
  hover(f.frame().center());
  return true;
}
void Harness::unhover() {
  host_->mouseExited();
  settle();
}
void Harness::scroll(Point p, double dx, double dy) {
  host_->scrollWheel(p, dx, dy);
  settle();
}
void Harness::wheel(Point p, WheelDelta d) {
  host_->scrollWheel(p, d);
  settle();
}
void Harness::type(std::string_view text) {
  // One key press per UTF-8 character.
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: "a" is 1 byte, "é" starts with 0xC3 and is 2, "€" starts
    // with 0xE2 and is 3. The input must be valid UTF-8.
    size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    std::string ch(text.substr(i, len));
    KeyPress k;
    k.key = len == 1 ? KeyEquivalent(char(c)) : KeyEquivalent(uint32_t(0x10FFFF));
    if (ch == " ") k.key = KeyEquivalent::space;
    k.characters = ch;
    host_->keyDown(k);
    i += len;
  }
  // Settles once after the last key, not between keys.
  settle();
}
// `characters` is not derived from the key, so pass it when the view should receive text. The
// result is whether the host handled the press.
bool Harness::key(KeyEquivalent k, EventModifiers m, std::string characters) {
  KeyPress p;
  p.key = k;
  p.modifiers = m;
  p.characters = std::move(characters);
  bool handled = host_->keyDown(p);
  settle();
  return handled;
}
void Harness::advance(std::chrono::milliseconds ms) { advanceSeconds(double(ms.count()) / 1000.0); }
void Harness::advanceSeconds(double s) {
  // Step in frames so tasks and animations see intermediate times.
  double target = clock_ + s;
  // The last step is shortened to land on the target: 0.02 s runs a frame at 1/60 and one at 0.02.
  // The tolerance prevents an extra, near-zero step from rounding.
  while (clock_ < target - 1e-9) {
    clock_ = std::min(target, clock_ + 1.0 / 60.0);
    // The hook runs before the frame, so work it completes is visible in that same frame.
    if (onAdvance) onAdvance(clock_);
    host_->advanceFrame(clock_);
  }
  settle();
}
Harness::WindowFrames Harness::runAsWindow(double seconds) {
  constexpr double kTick = 1.0 / 60;
  const Size size = host_->size();
  // Rounded up to whole pixels, and at least 1 by 1 so that the image is valid for an empty size.
  QImage window(std::max(1, int(std::ceil(size.width))), std::max(1, int(std::ceil(size.height))), QImage::Format_ARGB32_Premultiplied);
  window.fill(Qt::transparent);
  WindowFrames out;
  // Counts whole ticks instead of comparing times, so rounding can't add or lose one: 0.5 s is 30
  // ticks.
  for (long tick = std::lround(seconds / kTick); tick > 0; --tick) {
    // Decided before the hook runs, so a change the hook makes on this tick is drawn on the next
    // one at the earliest.
    const bool due = host_->needsFrame() && host_->nextFrameTime() <= clock_ + kTick + 1e-9;
    clock_ += kTick;
    if (onAdvance) onAdvance(clock_);
    if (!due) continue;
    host_->advanceFrame(clock_);
    ++out.frames;
    // Read after the frame has run and before it is painted, so a frame that changed nothing adds
    // to `frames` but not to `painted`.
    out.painted += !host_->dirtyRegion().empty();
    host_->paintDirty(window);
  }
  return out;
}
void Harness::resize(Size s) {
  host_->resize(s);
  settle();
}

QImage Harness::render(double scale) {
  settle();
  return host_->renderImage(scale);
}

// An unset or empty variable skips rendering altogether. A failed save also returns an empty
// string, so the two can't be told apart by the result.
std::string Harness::writePng(const std::string& name, double scale) {
  const char* dir = std::getenv("SKORVEL_UI_PNG_DIR");
  if (!dir || !*dir) return {};
  std::filesystem::create_directories(dir);
  std::string path = (std::filesystem::path(dir) / name).string();
  return render(scale).save(QString::fromStdString(path), "PNG") ? path : std::string();
}

// Uses a temporary host and doesn't settle it. The target folder must already exist, as saving an
// image doesn't create it.
bool renderPng(View v, Size size, const std::string& path, double scale, Color background) {
  ensureApplication();
  ViewHost host(std::move(v), size);
  return host.renderImage(scale, background).save(QString::fromStdString(path), "PNG");
}

}  // namespace platform::ui::test
