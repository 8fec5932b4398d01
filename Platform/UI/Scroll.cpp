#include "Platform/UI/Scroll.h"

#include <cmath>
#include <unordered_map>

#include "Platform/UI/AnimatedElements.h"
#include "Platform/UI/KeptPlacement.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/ScrollReveal.h"
#include "Platform/UI/UniformLazyItems.h"

namespace platform::ui {

struct ScrollProxy::Target {
  std::optional<uint64_t> id;
  UnitPoint anchor;
  std::optional<Point> offset;
  std::optional<Rect> visible;
  Point current;
  ElementRef scrollElement;
};

ScrollProxy::ScrollProxy() : target(std::make_shared<Target>()) {}
// Ids hash the same way `.id(...)` does.
void ScrollProxy::scrollTo(std::string_view id, UnitPoint anchor) {
  scrollToExplicitId(hashCombine(std::hash<std::string_view>()(id), 0x1e), anchor);
}
void ScrollProxy::scrollTo(uint64_t id, UnitPoint anchor) { scrollToExplicitId(hashCombine(id, 0x1d), anchor); }
void ScrollProxy::scrollToExplicitId(uint64_t explicitId, UnitPoint anchor) {
  target->id = explicitId;
  target->anchor = anchor;
  detail::noteScrollOffsetChange();
  if (Element* e = target->scrollElement.get()) e->host.setNeedsLayout();
}
void ScrollProxy::scrollToOffset(Point o) {
  target->offset = o;
  detail::noteScrollOffsetChange();
  if (Element* e = target->scrollElement.get()) e->host.setNeedsLayout();
}
void ScrollProxy::scrollToVisible(Rect r) {
  target->visible = r;
  detail::noteScrollOffsetChange();
  if (Element* e = target->scrollElement.get()) e->host.setNeedsLayout();
}
Point ScrollProxy::offset() const { return target->current; }

namespace {

// A scroll view offers its content any length along the axes it scrolls.
ProposedSize contentProposal(ScrollAxes axes, ProposedSize p) {
  return {axes != ScrollAxes::vertical ? std::nullopt : p.width, axes != ScrollAxes::horizontal ? std::nullopt : p.height};
}

// A scroll view (or a view that follows one) takes a finite offer whole; its content matters only
// for ideal sizes.
Size scrollViewSize(Element& el, ScrollAxes axes, ProposedSize p) {
  if (p.width && p.height && !std::isinf(*p.width) && !std::isinf(*p.height)) return {*p.width, *p.height};
  const Size c = el.children[0]->measure(contentProposal(axes, p));
  return {p.width && !std::isinf(*p.width) ? *p.width : c.width, p.height && !std::isinf(*p.height) ? *p.height : c.height};
}

// The strip along an edge where a bar takes the pointer, and the shortest a thumb is drawn however
// long the content (100,000 rows still leave one to hold). The thumb is drawn inset from the
// stretch of the track it stands for.
constexpr double kBarBreadth = 12;
constexpr double kMinThumbLength = 32;
constexpr double kThumbInset = 2;
// A press held in the track pages again after a first delay, then at each interval, as the
// desktop's bars do.
constexpr double kTrackRepeatDelay = 0.5;
constexpr double kTrackRepeatInterval = 0.05;

size_t barIndex(Axis a) { return a == Axis::vertical ? 0 : 1; }
Axis otherAxis(Axis a) { return a == Axis::vertical ? Axis::horizontal : Axis::vertical; }
double& along(Point& p, Axis a) { return a == Axis::vertical ? p.y : p.x; }
double along(const Point& p, Axis a) { return a == Axis::vertical ? p.y : p.x; }
double startOf(const Rect& r, Axis a) { return a == Axis::vertical ? r.y : r.x; }
double lengthOf(const Rect& r, Axis a) { return a == Axis::vertical ? r.height : r.width; }

// A page keeps one line of the one before in view.
double pageLength(double viewport) { return std::max(viewport - scrollLineLength, viewport / 2); }

// Keys a focused text field moves its caret with stay its own.
bool focusIsOnTextField(const ViewHost& host) {
  for (Element* f = host.focused(); f; f = f->children.size() == 1 ? f->children[0].get() : nullptr)
    if (const AccessibilityInfo* a = f->node ? f->node->accessibility() : nullptr; a && a->role == AccessibilityRole::textField)
      return true;
  return false;
}

struct ScrollSlot : ElementSlot {
  Point offset;
  Size content;
  Size viewport;
  double lastScrollTime = -10;
  // The offset and content size the indicator was last placed for.
  Point placedOffset;
  Size placedContent;
  // The bars (vertical, horizontal): elements of their own laid over the content's edges, outside
  // the tree, so that they take the pointer there ahead of the content without moving its views.
  std::unique_ptr<Element> bars[2];
  bool hovered[2] = {false, false};
  // Where along its thumb the pointer holds a bar that it drags.
  std::optional<double> grip[2];
  // A press held in a track: the way it pages, where the pointer is (nothing while it is off the
  // track) and when it pages next.
  struct TrackHold {
    Axis axis;
    double direction;
    std::optional<Point> pointer;
    double nextPage;
  };
  std::optional<TrackHold> trackHold;
  // End was asked for: rows measured on the way there may change the length, so the end is found
  // again as they are placed.
  bool toEnd = false;
};

// Where a bar lies (root coordinates) and how its thumb maps to the offset.
struct BarGeometry {
  Rect track, thumb;
  double range;   // how far the content moves
  double travel;  // how far the thumb moves
};

std::shared_ptr<const ViewNode> scrollBarNode(Axis a);

class ScrollNode : public ViewNode {
 public:
  ScrollNode(View c, ScrollAxes a, bool ind, std::optional<ScrollProxy> p)
      : content(std::move(c)), axes(a), indicators(ind), proxy(std::move(p)) {
    handlers.scroll = [this](Element& el, double dx, double dy) { return scrollBy(el, dx, dy); };
    handlers.key = [this](Element& el, const KeyPress& k) { return key(el, k); };
    // Never the root content's key handler: a scroll view takes keys for the focus around it.
    handlers.keyNeedsFocus = true;
    handlers.keyBelowFocus = true;
  }
  const void* kind() const override { return kindOf<ScrollNode>(); }
  bool scrollsContent() const override { return true; }
  bool placesContentInViewport() const override { return true; }
  bool scrollsHorizontally() const override { return horizontal(); }
  bool scrollsVertically() const override { return vertical(); }
  bool vertical() const { return axes != ScrollAxes::horizontal; }
  bool horizontal() const { return axes != ScrollAxes::vertical; }
  bool scrollsAlong(Axis a) const { return a == Axis::vertical ? vertical() : horizontal(); }
  // The axis keys move along: down where the view scrolls down.
  Axis keyAxis() const { return vertical() ? Axis::vertical : Axis::horizontal; }
  bool overflows(const ScrollSlot& s, Axis a) const {
    return scrollsAlong(a) && along(s.content, a) > along(s.viewport, a) + 0.5;
  }
  void update(Element& el) const override {
    el.reconcileSingle(content);
    el.children[0]->stackAxis = std::nullopt;
    if (proxy) proxy->target->scrollElement = el.ref();
    auto& s = el.slotAs<ScrollSlot>();
    for (Axis a : {Axis::vertical, Axis::horizontal}) {
      auto& bar = s.bars[barIndex(a)];
      if (!bar) {
        bar = std::make_unique<Element>(el.host, &el);
        bar->node = scrollBarNode(a);
      }
      bar->env = el.env;
    }
  }
  Size sizeThatFits(Element& el, ProposedSize p) const override { return scrollViewSize(el, axes, p); }
  static Element* findId(Element& e, uint64_t id) {
    if (e.node && e.node->explicitId() == id) return &e;
    for (auto& c : e.children)
      if (Element* f = findId(*c, id)) return f;
    return nullptr;
  }
  void clamp(ScrollSlot& s) const {
    s.offset.x = horizontal() ? std::clamp(s.offset.x, 0.0, std::max(0.0, s.content.width - s.viewport.width)) : 0;
    s.offset.y = vertical() ? std::clamp(s.offset.y, 0.0, std::max(0.0, s.content.height - s.viewport.height)) : 0;
  }
  Size measureContent(Element& el, const Rect& r) const { return el.children[0]->measure(contentProposal(axes, r.size())); }
  void placeContent(Element& el, const Rect& r, ScrollSlot& s) const {
    Element& c = *el.children[0];
    Size cs = measureContent(el, r);
    s.content = cs;
    s.viewport = r.size();
    clamp(s);
    double x = r.x - s.offset.x, y = r.y - s.offset.y;
    // Content narrower than the viewport is centred across the scroll axis.
    if (!horizontal() && cs.width < r.width) x += (r.width - cs.width) / 2;
    if (!vertical() && cs.height < r.height) y += (r.height - cs.height) / 2;
    el.host.viewports.push_back(r);
    c.place(Rect(x, y, cs.width, cs.height));
    el.host.viewports.pop_back();
  }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    auto& s = el.slotAs<ScrollSlot>();
    placeContent(el, r, s);
    if (proxy) {
      auto& t = *proxy->target;
      if (t.offset || t.id || t.visible) s.toEnd = false;
      if (t.offset) {
        s.offset = *t.offset;
        t.offset.reset();
        placeContent(el, r, s);
      }
      if (t.id) {
        if (Element* target = findId(*el.children[0], *t.id)) {
          Rect f = target->frame;
          double cy = f.y - el.children[0]->frame.y, cx = f.x - el.children[0]->frame.x;
          if (vertical()) s.offset.y = cy - t.anchor.y * (r.height - f.height);
          if (horizontal()) s.offset.x = cx - t.anchor.x * (r.width - f.width);
          placeContent(el, r, s);
        }
        t.id.reset();
      }
      if (t.visible) {
        const Rect v = *t.visible;
        t.visible.reset();
        const Point showing = offsetRevealing(v, s.offset, r.size());
        if (vertical()) s.offset.y = showing.y;
        if (horizontal()) s.offset.x = showing.x;
        placeContent(el, r, s);
      }
    }
    if (s.toEnd) {
      s.toEnd = false;
      const Axis a = keyAxis();
      for (int pass = 0; pass < 4; ++pass) {
        along(s.offset, a) = along(s.content, a);
        placeContent(el, r, s);
        if (measureContent(el, r) == s.content) break;
      }
    }
    if (pageHeldTrack(el, s)) placeContent(el, r, s);
    if (proxy) {
      auto& t = *proxy->target;
      // A follower placed before this view (a ruler above it) read the offset from before this
      // placement settled it: one more layout places it again.
      if (t.current != s.offset) el.host.setNeedsLayout();
      t.current = s.offset;
    }
    for (Axis a : {Axis::vertical, Axis::horizontal}) {
      const auto g = bar(el, s, a);
      if (auto& b = s.bars[barIndex(a)]) b->frame = g ? g->track : Rect();
    }
    // The indicator moves with the offset, not with a node or a frame.
    if (!(s.offset == s.placedOffset) || !(s.content == s.placedContent)) {
      s.placedOffset = s.offset;
      s.placedContent = s.content;
      el.host.setNeedsRepaint(el);
    }
  }
  // Moves the content to `to`, kept inside its bounds; false when it stays where it was.
  bool moveTo(Element& el, ScrollSlot& s, Point to) const {
    const Point before = s.offset;
    s.offset = to;
    clamp(s);
    if (s.offset == before) return false;
    s.toEnd = false;
    s.lastScrollTime = el.host.now();
    if (proxy) proxy->target->current = s.offset;
    detail::noteScrollOffsetChange();
    el.host.setNeedsLayout();
    return true;
  }
  bool scrollBy(Element& el, double dx, double dy) const {
    if (!horizontal() && vertical() && dy == 0 && dx != 0) return false;
    auto& s = el.slotAs<ScrollSlot>();
    return moveTo(el, s, {s.offset.x + dx, s.offset.y + dy});
  }
  KeyResult key(Element& el, const KeyPress& k) const {
    if (k.phase == KeyPhase::up || focusIsOnTextField(el.host)) return KeyResult::ignored;
    auto& s = el.slotAs<ScrollSlot>();
    const Axis a = keyAxis();
    if (!overflows(s, a)) return KeyResult::ignored;
    const bool plain = k.modifiers == EventModifiers::none;
    // Ctrl+Home and Ctrl+End (the command modifier where Ctrl is the shortcut key) go there too.
    const bool toEdge = plain || k.modifiers == EventModifiers::command || k.modifiers == EventModifiers::control;
    Point to = s.offset;
    switch (k.key.code) {
      case KeyEquivalent::home:
        if (!toEdge) return KeyResult::ignored;
        along(to, a) = 0;
        break;
      case KeyEquivalent::end:
        if (!toEdge) return KeyResult::ignored;
        along(to, a) = along(s.content, a);
        moveTo(el, s, to);
        s.toEnd = true;
        el.host.setNeedsLayout();
        return KeyResult::handled;
      case KeyEquivalent::pageUp:
      case KeyEquivalent::pageDown: {
        if (!plain) return KeyResult::ignored;
        const double page = pageLength(along(s.viewport, a));
        along(to, a) += k.key.code == KeyEquivalent::pageUp ? -page : page;
        break;
      }
      default: return KeyResult::ignored;
    }
    moveTo(el, s, to);
    return KeyResult::handled;
  }

  // ---- bars ----
  std::optional<BarGeometry> bar(const Element& el, const ScrollSlot& s, Axis a) const {
    if (!indicators || !overflows(s, a)) return std::nullopt;
    const Rect f = el.frame;
    // Where both bars show, each stops short of the corner they share.
    const double corner = overflows(s, otherAxis(a)) ? kBarBreadth : 0;
    const Rect track = a == Axis::vertical ? Rect(f.maxX() - kBarBreadth, f.y, kBarBreadth, f.height - corner)
                                           : Rect(f.x, f.maxY() - kBarBreadth, f.width - corner, kBarBreadth);
    const double length = lengthOf(track, a);
    const double thumbLength =
        std::min(length, std::max(kMinThumbLength + 2 * kThumbInset, length * along(s.viewport, a) / along(s.content, a)));
    const double range = along(s.content, a) - along(s.viewport, a), travel = length - thumbLength;
    const double at = startOf(track, a) + (range > 0 ? travel * along(s.offset, a) / range : 0);
    const Rect thumb = a == Axis::vertical ? Rect(track.x, at, track.width, thumbLength) : Rect(at, track.y, thumbLength, track.height);
    return BarGeometry{track, thumb, range, travel};
  }
  // Which way the content pages for the pointer at `p` on a bar: toward it, or not at all where
  // the thumb lies under it.
  static double pagingDirection(const BarGeometry& g, Axis a, Point p) {
    const double at = along(p, a), thumbStart = startOf(g.thumb, a);
    if (at < thumbStart) return -1;
    return at < thumbStart + lengthOf(g.thumb, a) ? 0 : 1;
  }
  // Keeps frames coming, with a layout at the next page of a held track: a hair early, as a
  // clock summed from frame steps reaches that time a rounding error short of it.
  static void awaitNextPage(Element& el, double at) {
    animationStarted(el, at + kTrackRepeatInterval, AnimationReach::layout);
    layoutDueAt(el, at - 1e-9);
  }
  // A press on the thumb holds it; one beside it pages toward the press, and again while held.
  void barPressed(Element& el, Axis a, Point p) const {
    auto& s = el.slotAs<ScrollSlot>();
    const auto g = bar(el, s, a);
    if (!g) return;
    if (const double direction = pagingDirection(*g, a, p); direction == 0) {
      s.grip[barIndex(a)] = along(p, a) - startOf(g->thumb, a);
    } else {
      Point to = s.offset;
      along(to, a) += direction * pageLength(along(s.viewport, a));
      moveTo(el, s, to);
      s.trackHold = ScrollSlot::TrackHold{a, direction, p, el.host.now() + kTrackRepeatDelay};
      awaitNextPage(el, s.trackHold->nextPage);
    }
    el.host.setNeedsRepaint(el);
  }
  // The held track pages once more when it is due, while the pointer stays on the track beyond
  // the thumb; it stops for good once the thumb reaches the pointer or the content its end. True
  // when the offset moved.
  bool pageHeldTrack(Element& el, ScrollSlot& s) const {
    if (!s.trackHold) return false;
    auto& hold = *s.trackHold;
    const double now = el.host.now();
    if (now + 1e-9 < hold.nextPage) {
      awaitNextPage(el, hold.nextPage);
      return false;
    }
    const auto g = bar(el, s, hold.axis);
    if (!g || (hold.pointer && pagingDirection(*g, hold.axis, *hold.pointer) != hold.direction)) {
      s.trackHold.reset();
      return false;
    }
    // On the beat of the first page, without catching up on late frames.
    hold.nextPage = std::max(hold.nextPage + kTrackRepeatInterval, now);
    awaitNextPage(el, hold.nextPage);
    if (!hold.pointer) return false;  // off the track: waits for it to come back
    const Point before = s.offset;
    along(s.offset, hold.axis) += hold.direction * pageLength(along(s.viewport, hold.axis));
    clamp(s);
    if (s.offset == before) {
      s.trackHold.reset();
      return false;
    }
    s.toEnd = false;
    s.lastScrollTime = now;
    detail::noteScrollOffsetChange();
    return true;
  }
  void barDragged(Element& el, Axis a, Point p) const {
    auto& s = el.slotAs<ScrollSlot>();
    if (s.trackHold && s.trackHold->axis == a) {
      const auto g = bar(el, s, a);
      s.trackHold->pointer = g && g->track.contains(p) ? std::optional<Point>(p) : std::nullopt;
      return;
    }
    const auto& grip = s.grip[barIndex(a)];
    const auto g = bar(el, s, a);
    if (!grip || !g || g->travel <= 0) return;
    Point to = s.offset;
    along(to, a) = (along(p, a) - *grip - startOf(g->track, a)) / g->travel * g->range;
    moveTo(el, s, to);
  }
  void barReleased(Element& el, Axis a) const {
    auto& s = el.slotAs<ScrollSlot>();
    s.grip[barIndex(a)].reset();
    if (s.trackHold && s.trackHold->axis == a) s.trackHold.reset();
    el.host.setNeedsRepaint(el);
  }
  void barHovered(Element& el, Axis a, bool on) const {
    el.slotAs<ScrollSlot>().hovered[barIndex(a)] = on;
    el.host.setNeedsRepaint(el);
  }
  Element* inputOver(Element& el, Point p) const override {
    if (!el.slot) return nullptr;
    for (auto& b : el.slotAs<ScrollSlot>().bars)
      if (b && b->frame.contains(p)) return b.get();
    return nullptr;
  }
  // Slim at rest; wider, over a faint track, while the pointer is on it or drags it.
  void paintBar(Element& el, Painter& p, const ScrollSlot& s, Axis a) const {
    const auto g = bar(el, s, a);
    if (!g) return;
    const size_t i = barIndex(a);
    const bool active = s.hovered[i] || s.grip[i];
    const double breadth = active ? 9 : 5, inset = kThumbInset;
    const Rect& t = g->thumb;
    const QRectF thumb = a == Axis::vertical
                             ? QRectF(el.frame.maxX() - inset - breadth, t.y + inset, breadth, t.height - 2 * inset)
                             : QRectF(t.x + inset, el.frame.maxY() - inset - breadth, t.width - 2 * inset, breadth);
    // A part of the window painted away from the bar (on every frame of a live run) leaves it as it is.
    if (p.q.hasClipping() && !p.q.clipBoundingRect().intersects((active ? toQRect(g->track).united(thumb) : thumb).adjusted(-1, -1, 1, 1)))
      return;
    p.q.setRenderHint(QPainter::Antialiasing, true);
    p.q.setPen(Qt::NoPen);
    if (active) {
      p.q.setBrush(QColor(128, 128, 128, 28));
      p.q.drawRect(toQRect(g->track));
    }
    p.q.setBrush(active ? QColor(128, 128, 128, 170) : QColor(128, 128, 128, 90));
    p.q.drawRoundedRect(thumb, breadth / 2, breadth / 2);
  }
  void paint(Element& el, Painter& p) const override {
    auto& s = el.slotAs<ScrollSlot>();
    p.q.save();
    p.q.setClipRect(toQRect(el.frame), Qt::IntersectClip);
    Rect saved = p.visible;
    bool cull = p.cull;
    p.visible = p.visible.intersected(el.frame);
    p.cull = true;
    if (!p.visible.isEmpty()) el.children[0]->paint(p);
    p.visible = saved;
    p.cull = cull;
    paintBar(el, p, s, Axis::vertical);
    paintBar(el, p, s, Axis::horizontal);
    p.q.restore();
  }
  bool clipsContent() const override { return true; }
  const InputHandlers* input() const override { return &handlers; }
  const char* debugName() const override { return "ScrollView"; }
  // The indicator follows the offset, which repaints the view when it moves.
  bool paintsLike(const ViewNode& shown) const override {
    const auto& o = static_cast<const ScrollNode&>(shown);
    return o.axes == axes && o.indicators == indicators;
  }
  View content;
  ScrollAxes axes;
  bool indicators;
  std::optional<ScrollProxy> proxy;
  InputHandlers handlers;
};

// A bar's element: its presses, drags and hover go to the scroll view it belongs to.
class ScrollBarNode : public ViewNode {
 public:
  explicit ScrollBarNode(Axis a) : axis(a) {
    auto owner = [](Element& bar) -> std::pair<Element*, const ScrollNode*> {
      Element* view = bar.parent;
      if (!view || !view->node || view->node->kind() != kindOf<ScrollNode>()) return {nullptr, nullptr};
      return {view, static_cast<const ScrollNode*>(view->node.get())};
    };
    handlers.pressDown = [owner, a](Element& bar, Point p) {
      if (auto [view, node] = owner(bar); node) node->barPressed(*view, a, p);
    };
    handlers.pressDrag = [owner, a](Element& bar, Point p) {
      if (auto [view, node] = owner(bar); node) node->barDragged(*view, a, p);
    };
    handlers.pressUp = [owner, a](Element& bar, Point, bool) {
      if (auto [view, node] = owner(bar); node) node->barReleased(*view, a);
    };
    handlers.hover = [owner, a](Element& bar, bool on) {
      if (auto [view, node] = owner(bar); node) node->barHovered(*view, a, on);
    };
  }
  const void* kind() const override { return kindOf<ScrollBarNode>(); }
  const InputHandlers* input() const override { return &handlers; }
  const char* debugName() const override { return "ScrollBar"; }
  Axis axis;
  InputHandlers handlers;
};

std::shared_ptr<const ViewNode> scrollBarNode(Axis a) {
  static const auto vertical = std::make_shared<const ScrollBarNode>(Axis::vertical);
  static const auto horizontal = std::make_shared<const ScrollBarNode>(Axis::horizontal);
  return a == Axis::vertical ? vertical : horizontal;
}

class ScrollFollowingNode : public ViewNode {
 public:
  ScrollFollowingNode(View c, ScrollProxy p, ScrollAxes a) : content(std::move(c)), proxy(std::move(p)), axes(a) {}
  const void* kind() const override { return kindOf<ScrollFollowingNode>(); }
  bool placesContentInViewport() const override { return true; }
  bool vertical() const { return axes != ScrollAxes::horizontal; }
  bool horizontal() const { return axes != ScrollAxes::vertical; }
  void update(Element& el) const override {
    el.reconcileSingle(content);
    el.children[0]->stackAxis = std::nullopt;
  }
  Size sizeThatFits(Element& el, ProposedSize p) const override { return scrollViewSize(el, axes, p); }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    Element& c = *el.children[0];
    const Size cs = c.measure(contentProposal(axes, r.size()));
    // Placed after the scroll view it follows, which has settled its offset by then.
    const Point o = proxy.offset();
    el.host.viewports.push_back(r);
    c.place(Rect(r.x - (horizontal() ? o.x : 0), r.y - (vertical() ? o.y : 0), cs.width, cs.height));
    el.host.viewports.pop_back();
  }
  void paint(Element& el, Painter& p) const override {
    p.q.save();
    p.q.setClipRect(toQRect(el.frame), Qt::IntersectClip);
    const Rect saved = p.visible;
    const bool cull = p.cull;
    p.visible = p.visible.intersected(el.frame);
    p.cull = true;
    if (!p.visible.isEmpty()) el.children[0]->paint(p);
    p.visible = saved;
    p.cull = cull;
    p.q.restore();
  }
  bool clipsContent() const override { return true; }
  const char* debugName() const override { return "ScrollFollowing"; }
  View content;
  ScrollProxy proxy;
  ScrollAxes axes;
};

class SectionNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  SectionNode(View h, Views c) : header(std::move(h)), content(std::move(c)) {}
  const void* kind() const override { return kindOf<SectionNode>(); }
  // Outside a lazy stack a section is its header followed by its rows.
  bool isMulti() const override { return true; }
  size_t multiCount() const override { return 1 + content.size(); }
  View multiChild(size_t i) const override { return i == 0 ? header : content[i - 1]; }
  View header;
  Views content;
};

// ---- lazy vertical stack ----------------------------------------------------------------------

struct LazyItem {
  const ViewNode* source;  // the multi node, or nullptr for a plain child
  size_t child, index;
  uint64_t key;
  bool header;
  size_t section;  // index of the section header item, or SIZE_MAX
};

struct LazySlot : ElementSlot {
  std::unordered_map<uint64_t, double> heights;
  double estimate = 0;
  double knownTotal = 0;
  size_t knownCount = 0;
  // The items of the current description and, per item, its measured height (NaN while only
  // estimated): made once per description, so a frame walks a long list without hashing.
  const void* listFor = nullptr;
  std::vector<LazyItem> list;
  std::vector<double> itemHeights;
  // The description the rows on show were last brought up to date with: placed again under it (a
  // scroll elsewhere, a layout pass), they are kept as they are instead of being built again.
  const void* rowsFor = nullptr;
};

class LazyVStackNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  LazyVStackNode(HAlign a, double s, Views c, bool pinned) : alignment(a), spacing(s), children(std::move(c)), pinned(pinned) {}
  const void* kind() const override { return kindOf<LazyVStackNode>(); }

  void items(std::vector<LazyItem>& out) const {
    out.clear();
    size_t count = 0;
    for (const auto& c : children) {
      const auto& n = c.node();
      if (n->kind() == kindOf<SectionNode>()) {
        auto* sec = static_cast<const SectionNode*>(n.get());
        count += 1;
        for (const auto& v : sec->content) count += v.node()->isMulti() ? v.node()->multiCount() : 1;
      } else {
        count += n->isMulti() ? n->multiCount() : 1;
      }
    }
    out.reserve(count);
    for (size_t i = 0; i < children.size(); ++i) {
      const auto& n = children[i].node();
      if (n->kind() == kindOf<SectionNode>()) {
        auto* s = static_cast<const SectionNode*>(n.get());
        size_t headerIndex = SIZE_MAX;
        if (!s->header.isEmpty()) {
          headerIndex = out.size();
          out.push_back({n.get(), i, 0, hashCombine(i, 0x4ead), true, headerIndex});
        }
        for (size_t j = 0; j < s->content.size(); ++j) {
          const auto& cn = s->content[j].node();
          if (cn->isMulti()) {
            for (size_t k = 0; k < cn->multiCount(); ++k)
              out.push_back({cn.get(), i, k, hashCombine(hashCombine(i, j + 1), cn->multiKey(k)), false, headerIndex});
          } else {
            out.push_back({cn.get(), i, SIZE_MAX, hashCombine(hashCombine(i, j + 1), 0x5eed), false, headerIndex});
          }
        }
      } else if (n->isMulti()) {
        for (size_t k = 0; k < n->multiCount(); ++k)
          out.push_back({n.get(), i, k, hashCombine(i + 1, n->multiKey(k)), false, SIZE_MAX});
      } else {
        out.push_back({nullptr, i, 0, hashCombine(i + 1, 0x51a7), false, SIZE_MAX});
      }
    }
  }
  View viewOf(const LazyItem& it) const {
    if (it.header) return static_cast<const SectionNode*>(it.source)->header;
    if (!it.source) return children[it.child];
    if (it.index == SIZE_MAX) {
      // A plain row of a section: find it by pointer.
      auto* s = static_cast<const SectionNode*>(children[it.child].node().get());
      for (auto& v : s->content)
        if (v.node().get() == it.source) return v;
      return View();
    }
    return it.source->multiChild(it.index);
  }
  // Children of a lazy stack are keyed by item; a row whose view changes kind or id is made anew.
  Element& materialise(Element& el, const LazyItem& it, std::unordered_map<uint64_t, std::unique_ptr<Element>>& pool) const {
    View v = viewOf(it);
    std::unique_ptr<Element> e;
    if (auto found = pool.find(it.key); found != pool.end()) {
      Element& old = *found->second;
      if (old.node && old.node->kind() == v.node()->kind() && old.node->explicitId() == v.node()->explicitId())
        e = std::move(found->second);
      pool.erase(found);
    }
    if (!e) {
      e = std::make_unique<Element>(el.host, &el);
      e->key = it.key;
    }
    e->stackAxis = Axis::vertical;
    e->update(v, el.env);
    el.children.push_back(std::move(e));
    return *el.children.back();
  }
  // A row already made from this description is kept as it is; others are made.
  Element& keepOrMaterialise(Element& el, const LazyItem& it,
                             std::unordered_map<uint64_t, std::unique_ptr<Element>>& pool) const {
    auto found = pool.find(it.key);
    if (found == pool.end()) return materialise(el, it, pool);
    el.children.push_back(std::move(found->second));
    pool.erase(found);
    return *el.children.back();
  }
  const std::vector<LazyItem>& prepared(LazySlot& s) const {
    if (s.listFor != this) {
      items(s.list);
      s.itemHeights.resize(s.list.size());
      for (size_t i = 0; i < s.list.size(); ++i) {
        auto it = s.heights.find(s.list[i].key);
        s.itemHeights[i] = it != s.heights.end() ? it->second : std::nan("");
      }
      s.listFor = this;
    }
    return s.list;
  }
  void update(Element& el) const override {
    // A new description: its items are listed anew (the old node's address may be reused).
    auto& slot = el.slotAs<LazySlot>();
    slot.listFor = nullptr;
    slot.rowsFor = this;
    // Rows on show are brought up to date; the rest are made when they scroll into view.
    if (el.children.empty()) return;
    const auto& list = prepared(slot);
    std::unordered_map<uint64_t, std::unique_ptr<Element>> pool;
    for (auto& c : el.children) pool.emplace(c->key, std::move(c));
    el.children.clear();
    for (auto& it : list) {
      if (pool.empty()) break;
      if (pool.count(it.key)) materialise(el, it, pool);
    }
  }

  static double heightAt(const LazySlot& s, size_t i) {
    double h = s.itemHeights[i];
    return std::isnan(h) ? s.estimate : h;
  }
  // Returns true when the height differs from what layout assumed.
  bool record(LazySlot& s, size_t index, double h) const {
    uint64_t key = s.list[index].key;
    s.itemHeights[index] = h;
    double assumed = s.estimate;
    auto [it, inserted] = s.heights.emplace(key, h);
    bool changed = inserted ? std::abs(h - assumed) > 0.01 : std::abs(it->second - h) > 0.01;
    if (inserted) { s.knownTotal += h; ++s.knownCount; }
    else if (it->second != h) { s.knownTotal += h - it->second; it->second = h; }
    s.estimate = s.knownCount ? s.knownTotal / double(s.knownCount) : h;
    return changed;
  }
  Size sizeThatFits(Element& el, ProposedSize p) const override {
    auto& s = el.slotAs<LazySlot>();
    const auto& list = prepared(s);
    if (list.empty()) return {0, 0};
    if (s.knownCount == 0) {
      // Measure the first row for an estimate.
      std::unordered_map<uint64_t, std::unique_ptr<Element>> pool;
      auto saved = std::move(el.children);
      el.children.clear();
      Element& e = materialise(el, list[0], pool);
      Size sz = e.measure({p.width, std::nullopt});
      record(s, 0, sz.height);
      el.children = std::move(saved);
    }
    double total = 0, width = 0;
    for (size_t i = 0; i < list.size(); ++i) total += heightAt(s, i);
    total += spacing * double(list.size() - 1);
    for (auto& c : el.children) width = std::max(width, c->measure({p.width, std::nullopt}).width);
    return {p.width && !std::isinf(*p.width) ? *p.width : std::max(width, 1.0), total};
  }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    auto& s = el.slotAs<LazySlot>();
    const auto& list = prepared(s);
    Rect view = el.host.currentViewport();
    constexpr double overscan = 80;
    double top = view.y - overscan, bottom = view.maxY() + overscan;
    std::unordered_map<uint64_t, std::unique_ptr<Element>> byItem;
    for (auto& c : el.children) byItem.emplace(c->key, std::move(c));
    el.children.clear();
    double y = r.y;
    bool heightsChanged = false;
    std::vector<std::pair<size_t, double>> shown;  // item index, y
    // Which items show: those in the viewport and, with pinned headers, the header of every
    // section that shows.
    std::vector<char> want(list.size(), 0);
    std::vector<double> assumed(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      double h = assumed[i] = heightAt(s, i);
      if (y + h >= top && y <= bottom) {
        want[i] = 1;
        if (pinned && list[i].section != SIZE_MAX) want[list[i].section] = 1;
      }
      y += h + spacing;
    }
    y = r.y;
    const bool rowsCurrent = s.rowsFor == this;
    for (size_t i = 0; i < list.size(); ++i) {
      double h = assumed[i];
      if (want[i]) {
        Element& e = rowsCurrent ? keepOrMaterialise(el, list[i], byItem) : materialise(el, list[i], byItem);
        Size sz = e.measure({r.width, std::nullopt});
        if (record(s, i, sz.height)) heightsChanged = true;
        h = sz.height;
        shown.emplace_back(i, y);
        double x = r.x + alignOffset(alignment, r.width, sz.width);
        e.place(Rect(x, y, sz.width, sz.height));
      }
      y += h + spacing;
    }
    // Rows measured for the first time change the total: lay out again on the next pass.
    if (heightsChanged) el.invalidateLayout();
    if (pinned) {
      // A section's header sticks to the top of the viewport while its rows scroll under it.
      for (size_t idx = 0; idx < el.children.size(); ++idx) {
        auto [i, iy] = shown[idx];
        if (!list[i].header) continue;
        Element& h = *el.children[idx];
        // End of the section: the next header's top.
        double sectionEnd = infinity;
        for (size_t j = idx + 1; j < el.children.size(); ++j)
          if (list[shown[j].first].header) { sectionEnd = shown[j].second; break; }
        double pinnedY = std::max(iy, std::min(view.y, sectionEnd - h.frame.height));
        if (pinnedY != iy) h.place(Rect(h.frame.x, pinnedY, h.frame.width, h.frame.height));
      }
      // Headers paint above rows.
      std::stable_partition(el.children.begin(), el.children.end(), [&](const std::unique_ptr<Element>& c) {
        return !isHeader(*c, list, shown, el);
      });
    }
  }
  bool isHeader(const Element& c, const std::vector<LazyItem>& list, const std::vector<std::pair<size_t, double>>& shown,
                const Element& el) const {
    for (size_t idx = 0; idx < el.children.size(); ++idx)
      if (el.children[idx].get() == &c) return list[shown[idx].first].header;
    return false;
  }
  const char* debugName() const override { return "LazyVStack"; }
  HAlign alignment;
  double spacing;
  Views children;
  bool pinned;
};

// ---- lazy vertical stack of uniform rows ---------------------------------------------------------

class UniformLazyVStackNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  UniformLazyVStackNode(HAlign a, double s, double h, size_t n, std::function<uint64_t(size_t)> k,
                        std::function<View(size_t)> r)
      : alignment(a), spacing(s), rowHeight(std::max(0.0, h)), count(n), key(std::move(k)), row(std::move(r)) {}
  const void* kind() const override { return kindOf<UniformLazyVStackNode>(); }
  uint64_t keyOf(size_t i) const { return key ? key(i) : i; }
  double stride() const { return rowHeight + spacing; }
  double contentHeight() const { return count ? double(count) * rowHeight + double(count - 1) * spacing : 0; }

  void update(Element& el) const override {
    keepItemsStillShown(el, count, [this](size_t i) { return keyOf(i); }, [this](size_t i) { return row(i); });
  }
  Size sizeThatFits(Element& el, ProposedSize p) const override {
    if (p.width && !std::isinf(*p.width)) return {*p.width, contentHeight()};
    double width = 0;
    for (auto& c : el.children) width = std::max(width, c->measure({p.width, rowHeight}).width);
    return {std::max(width, 1.0), contentHeight()};
  }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    auto& s = el.slotAs<UniformItemsSlot>();
    Rect view = el.host.currentViewport();
    constexpr double overscan = 80;
    size_t first = 0, last = 0;  // [first, last)
    if (count > 0 && stride() > 0) {
      double top = view.y - overscan - r.y, bottom = view.maxY() + overscan - r.y;
      double f = std::floor(top / stride()), l = std::ceil(bottom / stride());
      first = f <= 0 ? 0 : size_t(std::min(f, double(count)));
      last = l <= 0 ? 0 : size_t(std::min(l + 1, double(count)));
      if (last < first) last = first;
    } else if (count > 0) {
      last = std::min<size_t>(count, 1);
    }
    std::unordered_map<uint64_t, std::unique_ptr<Element>> pool;
    pool.reserve(el.children.size());
    for (auto& c : el.children) pool.emplace(c->key, std::move(c));
    el.children.clear();
    s.indices.clear();
    for (size_t i = first; i < last; ++i) {
      uint64_t k = keyOf(i);
      std::unique_ptr<Element> e;
      if (auto found = pool.find(k); found != pool.end()) {
        e = std::move(found->second);
        pool.erase(found);
      } else {
        e = std::make_unique<Element>(el.host, &el);
        e->key = k;
        e->stackAxis = Axis::vertical;
        e->update(row(i), el.env);
      }
      Size sz = e->measure({r.width, rowHeight});
      double x = r.x + alignOffset(alignment, r.width, sz.width);
      e->place(Rect(x, r.y + double(i) * stride(), sz.width, rowHeight));
      el.children.push_back(std::move(e));
      s.indices.push_back(i);
    }
  }
  const char* debugName() const override { return "LazyVStack"; }
  HAlign alignment;
  double spacing, rowHeight;
  size_t count;
  std::function<uint64_t(size_t)> key;
  std::function<View(size_t)> row;
};

}  // namespace

View ScrollView(View content, ScrollAxes axes, bool showsIndicators, std::optional<ScrollProxy> proxy) {
  return View(std::make_shared<ScrollNode>(std::move(content), axes, showsIndicators, std::move(proxy)));
}
View ScrollFollowing(View content, ScrollProxy proxy, ScrollAxes axes) {
  return View(std::make_shared<ScrollFollowingNode>(std::move(content), std::move(proxy), axes));
}
View Section(View header, Views content) { return View(std::make_shared<SectionNode>(std::move(header), std::move(content))); }
View Section(Views content) { return Section(View(), std::move(content)); }
View LazyVStack(HAlign a, double s, Views c, bool pinned) { return View(std::make_shared<LazyVStackNode>(a, s, std::move(c), pinned)); }
View LazyVStack(Views c) { return LazyVStack(HAlign::center, defaultSpacing, std::move(c)); }
View LazyVStack(HAlign a, double spacing, double rowHeight, size_t count, std::function<uint64_t(size_t)> key,
                std::function<View(size_t)> row) {
  return View(std::make_shared<UniformLazyVStackNode>(a, spacing, rowHeight, count, std::move(key), std::move(row)));
}

}  // namespace platform::ui
