// Appear, disappear and change actions, tasks tied to a view's life, animation scopes,
// transitions on insertion, context menus and popovers.
#include "Platform/UI/Lifecycle.h"
#include "Platform/UI/AnimatedElements.h"

#include <QPainterPath>

#include <algorithm>

#include "Platform/UI/Nodes.h"

namespace platform::ui {

namespace {

// Lives in the element's slot, so destroying the slot is what reports the disappearance. The
// action goes through the host's defer instead of running inside the destructor, while the element
// is being torn down. Until the first update sets the host, nothing is reported.
struct AppearSlot : ElementSlot {
  ViewHost* host = nullptr;
  std::function<void()> onDisappear;
  bool appeared = false;
  ~AppearSlot() override {
    if (host && onDisappear) host->defer(onDisappear);
  }
};

class AppearNode : public KindedModifier<AppearNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  AppearNode(View c, std::function<void()> a, std::function<void()> d)
      : KindedModifier(std::move(c)), onAppear(std::move(a)), onDisappear(std::move(d)) {}
  void update(Element& el) const override {
    auto& s = el.slotAs<AppearSlot>();
    s.host = &el.host;
    // Replaced on each update, so the closure that runs at the end is the one from the latest
    // render. The appear action is taken from the first update only.
    s.onDisappear = onDisappear;
    if (!s.appeared) {
      s.appeared = true;
      if (onAppear) el.host.defer(onAppear);
    }
    ModifierNode::update(el);
  }
  std::function<void()> onAppear, onDisappear;
};

struct ChangeSlot : ElementSlot {
  AnyValue last;
  bool initialised = false;
};

class ChangeNode : public KindedModifier<ChangeNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  ChangeNode(View c, AnyValue v, std::function<void(const AnyValue&, const AnyValue&)> a)
      : KindedModifier(std::move(c)), value(std::move(v)), action(std::move(a)) {}
  // The first update only records the value, so appearing does not count as a change. Values 1, 1,
  // 2 over three updates run the action once, with (1, 2).
  void update(Element& el) const override {
    auto& s = el.slotAs<ChangeSlot>();
    if (!s.initialised) {
      s.initialised = true;
      s.last = value;
    } else if (!(s.last == value)) {
      AnyValue old = s.last;
      s.last = value;
      // The action and both values are captured by copy, so the deferred call depends on neither
      // this node nor the slot, which may have changed by then.
      if (action) el.host.defer([a = action, old, v = value] { a(old, v); });
    }
    ModifierNode::update(el);
  }
  AnyValue value;
  std::function<void(const AnyValue&, const AnyValue&)> action;
};

struct AnimationSlot : ElementSlot {
  AnyValue last;
  bool initialised = false;
};

class AnimationNode : public KindedModifier<AnimationNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  AnimationNode(View c, std::optional<Animation> a, AnyValue v) : KindedModifier(std::move(c)), animation(a), value(std::move(v)) {}
  void update(Element& el) const override {
    auto& s = el.slotAs<AnimationSlot>();
    // Compared before last is overwritten below. The first update has nothing to compare with and
    // so never animates.
    bool changed = s.initialised && !(s.last == value);
    s.initialised = true;
    s.last = value;
    if (changed) {
      std::optional<Animation> a = el.env->reduceMotion ? std::nullopt : animation;
      // The scope is open only while the child updates, so nodes below that ask for the current
      // transaction's animation find this one. With reduced motion it is still opened, but carries
      // no animation.
      detail::TransactionScope scope(a);
      ModifierNode::update(el);
    } else {
      ModifierNode::update(el);
    }
  }
  std::optional<Animation> animation;
  AnyValue value;
};

struct TransitionSlot : ElementSlot {
  Animated<double> amount;  // 1 = fully out, 0 = in
};

// Whether a view coming in under `t` is moved while it does: that offset is given where the view
// is placed, so the window has to lay it out again on each frame of the animation.
bool movesOnInsertion(const Transition& t) {
  switch (t.kind) {
    case Transition::Kind::move:
    case Transition::Kind::slide: return true;
    case Transition::Kind::offset: return t.dx != 0 || t.dy != 0;
    // Only the first part decides, being the one used for coming in. A list that does not have
    // exactly two parts counts as not moving.
    case Transition::Kind::asymmetric: return t.parts.size() == 2 && movesOnInsertion(t.parts[0]);
    case Transition::Kind::combined: return std::ranges::any_of(t.parts, movesOnInsertion);
    case Transition::Kind::identity:
    case Transition::Kind::opacity:
    case Transition::Kind::scale: break;
  }
  return false;
}

// Runs amount from 1 to 0 when the element is new. Placing applies the offset and painting applies
// the opacity and scale, each from the amount at its own moment, so both must go through
// transitionEffect with the same transition.
class TransitionNode : public KindedModifier<TransitionNode> {
 public:
  TransitionNode(View c, Transition t) : KindedModifier(std::move(c)), transition(std::move(t)) {}
  const Transition* removalTransition() const override { return &transition; }
  void update(Element& el) const override {
    // Has to be read before slotAs, which fills the slot; after that a new element can't be told
    // from an old one.
    bool fresh = !el.slot;
    auto& s = el.slotAs<TransitionSlot>();
    if (fresh) {
      // The transition's own animation goes before that of the surrounding transaction.
      auto a = transition.animation ? transition.animation : currentTransactionAnimation();
      // An inserted view animates in when its insertion was animated.
      if (a && el.parent && el.parent->frame.width >= 0 && !el.env->reduceMotion) {
        // Jumps to fully out with no animation, then heads for 0 with one. The time at which that
        // ends is passed on so that frames keep coming until then.
        s.amount.set(1, std::nullopt, el.host.now());
        const double end = s.amount.set(0, a, el.host.now());
        animationStarted(el, end, AnimationReach::paint);
        // Opacity and scale need only a repaint, but an offset is applied in place and would stand
        // still without layout.
        if (movesOnInsertion(transition)) animationStarted(el, end, AnimationReach::layout);
      } else {
        s.amount.set(0, std::nullopt, el.host.now());
      }
    }
    ModifierNode::update(el);
  }
  void place(Element& el, const Rect& r) const override {
    // The element keeps its resting frame; only the child is shifted. The effect is thus worked
    // out from a size and anchor that don't move with it.
    el.frame = r;
    double amount = el.slotAs<TransitionSlot>().amount.value(el.host.now());
    auto e = transitionEffect(transition, true, amount, r.size());
    el.children[0]->place(r.offsetBy(e.dx, e.dy));
  }
  void paint(Element& el, Painter& p) const override {
    double amount = el.slotAs<TransitionSlot>().amount.value(p.time);
    if (amount <= 0) { el.children[0]->paint(p); return; }
    auto e = transitionEffect(transition, true, amount, el.frame.size());
    if (e.opacity <= 0.001) return;
    p.q.save();
    p.q.setOpacity(p.q.opacity() * e.opacity);
    if (e.scale != 1) {
      // Moves the anchor to the origin, scales, and moves it back, so the anchor stays put. A
      // frame at x = 100, 50 wide, with anchor 0.5 has c.x = 125; at scale 0.5 its left edge is
      // drawn at 112.5.
      Point c{el.frame.x + el.frame.width * e.anchor.x, el.frame.y + el.frame.height * e.anchor.y};
      p.q.translate(c.x, c.y);
      p.q.scale(e.scale, e.scale);
      p.q.translate(-c.x, -c.y);
    }
    el.children[0]->paint(p);
    p.q.restore();
  }
  // While it comes in, scaled about an anchor.
  double paintReach(const Element& el) const override {
    // Reads the slot directly because the element is const, and allows for there being none yet.
    const auto* s = static_cast<const TransitionSlot*>(el.slot.get());
    return s && s->amount.value(el.host.now()) > 0 ? std::max(el.frame.width, el.frame.height) : 0;
  }
  Transition transition;
};

// The closure that made a coroutine must outlive it (the coroutine reads its captures): the
// wrapper's frame keeps a reference to it for as long as the inner task runs.
concurrency::Task<void> keepingClosureAlive(std::shared_ptr<const std::function<concurrency::Task<void>()>> body) {
  co_await (*body)();
}

// `pending` carries an animation from update to the next place. `placed` tells the first
// placement, which picks a starting frame, from later ones.
struct MatchedSlot : ElementSlot {
  Animated<Rect> rect;
  std::optional<Animation> pending;
  bool placed = false;
};

// One indicator moving between places: a view that appears with the id of one that was shown
// elsewhere starts at the old frame and moves to its own, when the change was animated.
class MatchedNode : public KindedModifier<MatchedNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  MatchedNode(View c, std::string k, bool source) : KindedModifier(std::move(c)), key(std::move(k)), source(source) {}
  void update(Element& el) const override {
    auto& s = el.slotAs<MatchedSlot>();
    auto a = currentTransactionAnimation();
    // The transaction can be asked for here, but the new frame is known only in place, so the
    // animation waits in the slot.
    if (a && !el.env->reduceMotion) s.pending = a;
    ModifierNode::update(el);
  }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    auto& s = el.slotAs<MatchedSlot>();
    double now = el.host.now();
    auto it = el.host.matchedFrames.find(key);
    if (!s.placed) {
      s.placed = true;
      // The first placement starts from the frame recorded under the key if there is one and an
      // animation is pending. Otherwise it starts at r, and the set below has no distance to
      // cover.
      s.rect.set(it != el.host.matchedFrames.end() && s.pending ? it->second : r, std::nullopt, now);
    }
    animationStarted(el, s.rect.set(r, s.pending, now), AnimationReach::layout);
    // Used up by this placement, so a later layout without an animated update does not reuse it.
    s.pending.reset();
    // Written after the lookup above, or a new view would find its own frame there. The recorded
    // frame is the destination r, not the rectangle in between that the child is given.
    if (source) el.host.matchedFrames[key] = r;
    el.children[0]->place(s.rect.value(now));
  }
  std::string key;
  bool source;
};

struct TaskSlot : ElementSlot {
  std::optional<concurrency::TaskHandle<void>> handle;
  AnyValue id;
  bool started = false;
  // Cancelling here ties the task to the slot: when the element goes, so does its task.
  ~TaskSlot() override {
    if (handle) handle->cancel();
  }
};

class TaskNode : public KindedModifier<TaskNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  TaskNode(View c, AnyValue id, std::function<concurrency::Task<void>()> f)
      : KindedModifier(std::move(c)), id(std::move(id)), body(std::move(f)) {}
  void update(Element& el) const override {
    auto& s = el.slotAs<TaskSlot>();
    // `started` is needed besides the id, since a first id could equal the slot's default value
    // and the task would then never start.
    if (!s.started || !(s.id == id)) {
      // A new id cancels the running task and starts another, after this render.
      if (s.handle) s.handle->cancel();
      s.handle.reset();
      s.started = true;
      s.id = id;
      // Holds a reference that can turn null, not the element itself, as the element may be gone
      // before this runs. In that case no task is started.
      el.host.defer([ref = el.ref(), f = body] {
        Element* e = ref.get();
        if (!e || !f) return;
        auto& slot = e->slotAs<TaskSlot>();
        slot.handle = concurrency::spawnOnMain(
            keepingClosureAlive(std::make_shared<const std::function<concurrency::Task<void>()>>(f)));
      });
    }
    ModifierNode::update(el);
  }
  AnyValue id;
  std::function<concurrency::Task<void>()> body;
};

class MenuHostNode : public KindedModifier<MenuHostNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  MenuHostNode(View c, Views items) : KindedModifier(std::move(c)), items(std::move(items)) {
    // The handler captures this and reads `items` on each click, so the node must stay at one
    // address once it is built.
    handlers.secondaryClick = [this](Element& el, Point p) { presentMenu(el, p); };
  }
  void presentMenu(Element& el, Point p) const { showContextMenu(el.host, items, p); }
  const InputHandlers* input() const override { return &handlers; }
  Views items;
  InputHandlers handlers;
};

// Child 0 is the content and child 1 the popover, which exists only while shown. Placing and
// painting therefore go by the number of children.
class PopoverNode : public KindedModifier<PopoverNode> {
 public:
  PopoverNode(View c, bool shown, std::function<void()> dismiss, View content, Edge edge)
      : KindedModifier(std::move(c)), shown(shown), dismiss(std::move(dismiss)), popover(std::move(content)), edge(edge) {}
  void update(Element& el) const override {
    if (shown) el.reconcileChildren({content, popover});
    else el.reconcileChildren({content});
  }
  // The popover is left out, so showing it does not change the layout around the content.
  Size sizeThatFits(Element& el, ProposedSize p) const override { return el.children[0]->measure(p); }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    el.children[0]->place(r);
    if (el.children.size() > 1) {
      Element& pop = *el.children[1];
      // An empty proposal lets the popover choose its own size, whatever the size of the content.
      Size s = pop.measure(ProposedSize());
      Rect at;
      switch (edge) {
        case Edge::bottom: at = Rect(r.midX() - s.width / 2, r.maxY() + 6, s.width, s.height); break;
        case Edge::top: at = Rect(r.midX() - s.width / 2, r.y - 6 - s.height, s.width, s.height); break;
        case Edge::leading: at = Rect(r.x - 6 - s.width, r.midY() - s.height / 2, s.width, s.height); break;
        case Edge::trailing: at = Rect(r.maxX() + 6, r.midY() - s.height / 2, s.width, s.height); break;
      }
      // Keep it inside the window.
      Size win = el.host.size();
      // The inner max keeps the upper bound from dropping below 0, which std::clamp requires. In a
      // window 300 wide, a popover 200 wide at x = 150 moves to 100; one wider than the window
      // starts at 0.
      at.x = std::clamp(at.x, 0.0, std::max(0.0, win.width - at.width));
      at.y = std::clamp(at.y, 0.0, std::max(0.0, win.height - at.height));
      pop.place(at);
    }
  }
  void paint(Element& el, Painter& p) const override {
    el.children[0]->paint(p);
    if (el.children.size() > 1) {
      Element& pop = *el.children[1];
      p.q.save();
      p.q.setRenderHint(QPainter::Antialiasing, true);
      QPainterPath path;
      path.addRoundedRect(toQRect(pop.frame.insetBy(-1, -1)), 9, 9);
      p.q.fillPath(path, QColor(255, 255, 255, 250));
      p.q.setPen(QPen(QColor(0, 0, 0, 40), 1));
      p.q.drawPath(path);
      bool cull = p.cull;
      Rect vis = p.visible;
      // The popover lies outside the content's frame, so the visible area set for the content
      // could wrongly cull it. Culling is off and the whole window counts as visible while it
      // paints; both are put back for what is painted next.
      p.cull = false;
      p.visible = Rect(0, 0, el.host.size().width, el.host.size().height);
      pop.paint(p);
      p.visible = vis;
      p.cull = cull;
      p.q.restore();
    }
  }
  View contentView() const { return content; }
  bool shown;
  std::function<void()> dismiss;
  View popover;
  Edge edge;
};

}  // namespace

View View::onAppear(std::function<void()> a) const { return wrapped<AppearNode>(std::move(a), std::function<void()>()); }
View View::onDisappear(std::function<void()> d) const { return wrapped<AppearNode>(std::function<void()>(), std::move(d)); }
View View::onChange(AnyValue value, std::function<void()> action) const {
  // Wrapped in a closure that is never empty, so the test for an empty action has to be made
  // inside it.
  return onChangeTyped(std::move(value), [action](const AnyValue&, const AnyValue&) { if (action) action(); });
}
View View::onChangeTyped(AnyValue value, std::function<void(const AnyValue&, const AnyValue&)> action) const {
  return wrapped<ChangeNode>(std::move(value), std::move(action));
}
View View::animation(std::optional<Animation> a, AnyValue value) const { return wrapped<AnimationNode>(a, std::move(value)); }
View View::transition(Transition t) const { return wrapped<TransitionNode>(std::move(t)); }
View View::matchedGeometryEffect(std::string id, uint64_t ns, bool isSource) const {
  // Joining the namespace to the id keeps equal ids apart: "tab" in namespace 7 is stored as
  // "tab#7".
  return wrapped<MatchedNode>(id + "#" + std::to_string(ns), isSource);
}
View View::contextMenu(std::vector<View> items) const { return wrapped<MenuHostNode>(std::move(items)); }
View View::popover(bool isPresented, std::function<void()> onDismiss, View content, Edge arrowEdge) const {
  return View(std::make_shared<PopoverNode>(*this, isPresented, std::move(onDismiss), std::move(content), arrowEdge));
}

// A constant id never differs between updates, so the task starts once for each element.
View View::task(std::function<concurrency::Task<void>()> body) const { return task(AnyValue(0), std::move(body)); }
View View::task(AnyValue id, std::function<concurrency::Task<void>()> body) const {
  return wrapped<TaskNode>(std::move(id), std::move(body));
}

}  // namespace platform::ui
