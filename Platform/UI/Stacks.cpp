/*
 * Implements the default behaviour of view nodes, the simple leaves and groups, and the stacks,
 * along with the functions that build them. Nodes are shared and const, so whatever differs per
 * place in the tree, such as children, frame and stack axis, lives in the Element handed to each
 * method. update() builds an element's children, sizeThatFits() measures them for a proposal and
 * place() gives them their frames. A stack's size, placement and baselines all start from
 * childSizes(), which keeps them in agreement. An empty view keeps its slot among a stack's
 * children, but adds neither length nor spacing to the stack's size.
 */
#include <algorithm>
#include <cmath>
#include <numeric>

#include "Platform/UI/ImageOver.h"
#include "Platform/UI/Nodes.h"

namespace platform::ui {

// ---- defaults -------------------------------------------------------------------------------

View ViewNode::multiChild(size_t) const { return View(); }
void ViewNode::update(Element& el) const { el.children.clear(); }
// Forwards to a lone child. With none or several it reports a default Size, so a node that keeps
// more children has to override this.
Size ViewNode::sizeThatFits(Element& el, ProposedSize p) const {
  if (el.children.size() == 1) return el.children[0]->measure(p);
  return {};
}
// Gives every child the full rectangle without measuring it first; nodes that align or share out
// space override this.
void ViewNode::place(Element& el, const Rect& r) const {
  el.frame = r;
  for (auto& c : el.children) c->place(r);
}
void ViewNode::paint(Element& el, Painter& p) const {
  for (auto& c : el.children) p.paintChild(*c);
}
// A baseline passes through only when there is one child to ask; otherwise the caller gets nullopt
// and must pick its own fallback, as crossOffsets() does with the bottom edge.
std::optional<double> ViewNode::firstBaseline(Element& el, Size s) const {
  if (el.children.size() == 1) return el.children[0]->node->firstBaseline(*el.children[0], s);
  return std::nullopt;
}
std::optional<double> ViewNode::lastBaseline(Element& el, Size s) const {
  if (el.children.size() == 1) return el.children[0]->node->lastBaseline(*el.children[0], s);
  return std::nullopt;
}

// Modifiers index children[0] without a check, so update() must have given the element its child
// before any of these methods run.
Size ModifierNode::sizeThatFits(Element& el, ProposedSize p) const { return el.children[0]->measure(p); }
void ModifierNode::place(Element& el, const Rect& r) const {
  el.frame = r;
  el.children[0]->place(r);
}
void ModifierNode::paint(Element& el, Painter& p) const { el.children[0]->paint(p); }
std::optional<double> ModifierNode::firstBaseline(Element& el, Size s) const {
  return el.children[0]->node->firstBaseline(*el.children[0], s);
}
std::optional<double> ModifierNode::lastBaseline(Element& el, Size s) const {
  return el.children[0]->node->lastBaseline(*el.children[0], s);
}

// Transforms a copy, because el.env is held by shared pointer: changing it in place would leak the
// new values to whoever else holds it. Only the content below sees the copy.
void EnvironmentModifierNode::update(Element& el) const {
  auto e = std::make_shared<EnvironmentValues>(*el.env);
  transform(*e);
  el.reconcileSingle(content, std::move(e));
}

// ---- leaves and groups ----------------------------------------------------------------------

namespace {
class EmptyNode : public ViewNode {
 public:
  const void* kind() const override { return kindOf<EmptyNode>(); }
  const char* debugName() const override { return "EmptyView"; }
  bool paintsLike(const ViewNode&) const override { return true; }
};

// One node serves every default View. Being a function-local static, it is built on first use, so
// a View made during static initialisation elsewhere finds it ready.
const std::shared_ptr<const ViewNode>& emptyNode() {
  static const std::shared_ptr<const ViewNode> n = std::make_shared<EmptyNode>();
  return n;
}

// Compares kinds, not pointers, so any EmptyNode counts and not just the shared one.
bool isEmptyElement(const Element& e) { return e.node->kind() == kindOf<EmptyNode>(); }

class SpacerNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  explicit SpacerNode(std::optional<double> m) : minLength(m) {}
  const void* kind() const override { return kindOf<SpacerNode>(); }
  bool isSpacer() const override { return true; }
  std::optional<double> spacerMinLength() const override { return minLength.value_or(defaultSpacing); }
  // In a stack the spacer has length only along the axis and zero across it, so it never widens
  // the stack. With a minimum of 8, an offer of 5 gives 8, an offer of 40 gives 40 and no offer
  // gives 8.
  Size sizeThatFits(Element& el, ProposedSize p) const override {
    double m = minLength.value_or(defaultSpacing);
    // No stack axis means the spacer stands outside a stack, where it expands both ways.
    // StackNode::update() is what sets the axis.
    if (!el.stackAxis) return {std::max(m, p.width.value_or(0)), std::max(m, p.height.value_or(0))};
    if (*el.stackAxis == Axis::horizontal) return {std::max(m, p.width.value_or(m)), 0};
    return {0, std::max(m, p.height.value_or(m))};
  }
  const char* debugName() const override { return "Spacer"; }
  std::optional<double> minLength;
};

class DividerNode : public ViewNode {
 public:
  const void* kind() const override { return kindOf<DividerNode>(); }
  // The line runs across the stack's axis: upright in a row, level in a column. An unset stackAxis
  // does not equal horizontal, so a divider outside a stack is level too.
  Size sizeThatFits(Element& el, ProposedSize p) const override {
    if (el.stackAxis == Axis::horizontal) return {1, p.height.value_or(1)};
    return {p.width.value_or(1), 1};
  }
  void paint(Element& el, Painter& p) const override {
    Color c = Color::rgb(0, 0, 0, 0.1);
    if (el.env->colorScheme == ColorScheme::dark) c = Color::white(1, 0.1);
    p.q.fillRect(toQRect(el.frame), c.toQColor());
  }
  const char* debugName() const override { return "Divider"; }
};

class FillNode : public ViewNode {
 public:
  explicit FillNode(ShapeStyle s) : style(std::move(s)) {}
  const void* kind() const override { return kindOf<FillNode>(); }
  // Accepts whatever is offered, which makes a fill fully flexible: childSizes() serves it after
  // the rigid children of its priority.
  Size sizeThatFits(Element&, ProposedSize p) const override { return p.replacingUnspecified(); }
  void paint(Element& el, Painter& p) const override {
    // A plain colour straight into the window's pixels: the painter would split a tall fill
    // under a clip over worker threads and wait for them.
    p.reachCover(el);
    QRegion laid;
    // fillStraight() may decline, and a gradient or foreground style has no colour() to try it
    // with; both cases fall through to the painter below.
    if (const Color* c = style.color(); c && fillStraight(p.q, toQRect(el.frame), c->toQColor(), &laid)) {
      // Only a fully opaque colour may be noted, as what lies under a translucent one still shows
      // through. The noted region is the one reported in `laid`, not the frame.
      if (c->alpha >= 1) p.noteOpaqueFill(el, laid);
      return;
    }
    // It paints its frame and nothing around it.
    p.q.fillRect(toQRect(el.frame), style.brush(el.frame, el.env->foregroundColor(), p.q, 1, el.frame));
  }
  const char* debugName() const override { return "Color"; }
  const ShapeStyle* flatFill() const override { return &style; }
  // Errs on the side of no: gradients and the foreground style answer false even if all their
  // colours are opaque.
  bool fillsFrameOpaquely() const override { return style.color() && style.color()->alpha >= 1; }
  // The cast holds only if `shown` is a FillNode too, so the kinds must have been matched before
  // this is asked.
  bool paintsLike(const ViewNode& shown) const override { return static_cast<const FillNode&>(shown).style == style; }
  ShapeStyle style;
};

// Works in two ways: a container can read the children one at a time through multiCount() and
// multiChild(), while update() and the layout methods serve a group that stands as an element of
// its own.
class GroupNode : public ViewNode {
 public:
  explicit GroupNode(Views c) : children(std::move(c)) {}
  const void* kind() const override { return kindOf<GroupNode>(); }
  bool paintsLike(const ViewNode&) const override { return true; }
  bool isMulti() const override { return true; }
  size_t multiCount() const override { return children.size(); }
  View multiChild(size_t i) const override { return children[i]; }
  // Outside a container a group lays out its children like a ZStack.
  void update(Element& el) const override { el.reconcileChildren(children); }
  Size sizeThatFits(Element& el, ProposedSize p) const override {
    Size s;
    for (auto& c : el.children) {
      Size cs = c->measure(p);
      s.width = std::max(s.width, cs.width);
      s.height = std::max(s.height, cs.height);
    }
    return s;
  }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    for (auto& c : el.children) {
      // Measures again for the final size, which can differ from the proposal sizeThatFits() saw,
      // then centres each child by that result.
      Size cs = c->measure(r.size());
      c->place(Rect(alignedOrigin(r, cs, Alignment::center()), cs));
    }
  }
  Views children;
};

// Holds functions rather than views: a row is made when asked for, and made anew on each call, so
// `row` must give the same content for the same index while the node is in use.
class ForEachNode : public ViewNode {
 public:
  ForEachNode(size_t n, std::function<uint64_t(size_t)> k, std::function<View(size_t)> r)
      : count(n), key(std::move(k)), row(std::move(r)) {}
  const void* kind() const override { return kindOf<ForEachNode>(); }
  bool paintsLike(const ViewNode&) const override { return true; }
  bool isMulti() const override { return true; }
  size_t multiCount() const override { return count; }
  View multiChild(size_t i) const override { return row(i); }
  // Without a key function the index is the key, so inserting a row at the front shifts the keys
  // of all rows after it.
  uint64_t multiKey(size_t i) const override { return key ? key(i) : i; }
  // Calls row() for every index up front and hands the rows on inside one GroupNode; the key
  // function is not consulted here.
  void update(Element& el) const override {
    std::vector<View> v;
    for (size_t i = 0; i < count; ++i) v.push_back(row(i));
    el.reconcileChildren({View(std::make_shared<GroupNode>(std::move(v)))});
  }
  size_t count;
  std::function<uint64_t(size_t)> key;
  std::function<View(size_t)> row;
};

class BranchNode : public ModifierNode {
 public:
  BranchNode(View c, size_t which) : ModifierNode(std::move(c)), which(which) {}
  const void* kind() const override { return kindOf<BranchNode>(); }
  // Gives each arm its own id, so two arms differ even when their content is of the same kind.
  // If() passes 1 or 2 and Switch() passes 10 and up, which keeps their ids apart.
  uint64_t explicitId() const override { return 0xb7a0c4 + which; }
  const char* debugName() const override { return "Branch"; }
  bool paintsLike(const ViewNode&) const override { return true; }
  size_t which;
};
}  // namespace

const void* emptyNodeKind() { return kindOf<EmptyNode>(); }

View::View() : node_(emptyNode()) {}
bool View::isEmpty() const { return node_->kind() == kindOf<EmptyNode>(); }

View EmptyView() { return View(); }
View Spacer(std::optional<double> minLength) { return View(std::make_shared<SpacerNode>(minLength)); }
View Divider() { return View(std::make_shared<DividerNode>()); }
View Color_(Color c) { return View(std::make_shared<FillNode>(c)); }
View Fill(ShapeStyle s) { return View(std::make_shared<FillNode>(std::move(s))); }
View Group(Views children) { return View(std::make_shared<GroupNode>(std::move(children))); }
// Both arms are built by the caller before the choice is made; the one not taken is dropped here.
View If(bool condition, View then, View otherwise) {
  return View(std::make_shared<BranchNode>(condition ? std::move(then) : std::move(otherwise), condition ? 1 : 2));
}
// An index past the end shows an empty view but still gets its own id: Switch(5, ...) with three
// branches wraps View() with 15.
View Switch(size_t which, Views branches) {
  View v = which < branches.size() ? branches[which] : View();
  return View(std::make_shared<BranchNode>(std::move(v), which + 10));
}
View ForEach(size_t count, std::function<uint64_t(size_t)> key, std::function<View(size_t)> row) {
  return View(std::make_shared<ForEachNode>(count, std::move(key), std::move(row)));
}
View ForEach(size_t count, std::function<View(size_t)> row) {
  return View(std::make_shared<ForEachNode>(count, nullptr, std::move(row)));
}

// ---- stacks ---------------------------------------------------------------------------------

View VStack(Views c) { return VStack(HAlign::center, std::move(c)); }
// One constructor takes both alignment enums as an int, so each of these functions must pair the
// axis with the right one: HAlign for vertical, VAlign for horizontal. No spacing means
// defaultSpacing at layout.
View VStack(double spacing, Views c) { return View(std::make_shared<StackNode>(Axis::vertical, int(HAlign::center), spacing, std::move(c))); }
View VStack(HAlign a, Views c) { return View(std::make_shared<StackNode>(Axis::vertical, int(a), std::nullopt, std::move(c))); }
View VStack(HAlign a, double s, Views c) { return View(std::make_shared<StackNode>(Axis::vertical, int(a), s, std::move(c))); }
View HStack(Views c) { return HStack(VAlign::center, std::move(c)); }
View HStack(double spacing, Views c) { return View(std::make_shared<StackNode>(Axis::horizontal, int(VAlign::center), spacing, std::move(c))); }
View HStack(VAlign a, Views c) { return View(std::make_shared<StackNode>(Axis::horizontal, int(a), std::nullopt, std::move(c))); }
View HStack(VAlign a, double s, Views c) { return View(std::make_shared<StackNode>(Axis::horizontal, int(a), s, std::move(c))); }
View ZStack(Views c) { return ZStack(Alignment::center(), std::move(c)); }
View ZStack(Alignment a, Views c) { return View(std::make_shared<ZStackNode>(a, std::move(c))); }

// The axis is set after each reconcile because the children may be new ones. Spacers and dividers
// read it when measured, so it has to be in place before layout.
void StackNode::update(Element& el) const {
  el.reconcileChildren(children);
  for (auto& c : el.children) c->stackAxis = axis;
}

namespace {
// Puts lengths named by axis back into width and height order: make(vertical, 100, 50) proposes
// width 50 and height 100.
ProposedSize make(Axis a, std::optional<double> alongV, std::optional<double> acrossV) {
  return a == Axis::horizontal ? ProposedSize(alongV, acrossV) : ProposedSize(acrossV, alongV);
}
}  // namespace

// Returns one size per child, in child order and with empty children included, so callers can
// index it alongside el.children. Easy offers return early; otherwise every child is measured for
// its ideal, its minimum and its maximum before the length is dealt out.
std::vector<Size> StackNode::childSizes(Element& el, ProposedSize p) const {
  size_t n = el.children.size();
  std::vector<Size> sizes(n);
  double sp = spacing.value_or(defaultSpacing);
  size_t visible = 0;
  for (auto& c : el.children) visible += isEmptyElement(*c) ? 0 : 1;
  // The guard matters for zero visible children, where the unsigned visible - 1 would wrap to a
  // huge number.
  double totalSpacing = visible > 1 ? sp * double(visible - 1) : 0;
  auto acrossP = p.across(axis);
  auto alongP = p.along(axis);
  if (visible == 1 && alongP) {
    // A single child gets the whole offer; there is nothing to rank.
    for (size_t i = 0; i < n; ++i)
      sizes[i] = el.children[i]->measure(make(axis, isEmptyElement(*el.children[i]) ? std::optional<double>(0.0) : alongP, acrossP));
    return sizes;
  }
  if (!alongP || *alongP <= 0 || std::isinf(*alongP)) {
    // Nothing, zero or infinity to share: every child gets the same offer, no need to rank them.
    std::optional<double> offer = alongP;
    // A negative offer becomes zero here, while no offer and an infinite one are passed on as they
    // are.
    if (alongP && !std::isinf(*alongP)) offer = 0.0;
    for (size_t i = 0; i < n; ++i) sizes[i] = el.children[i]->measure(make(axis, offer, acrossP));
    return sizes;
  }
  {
    // Offered exactly its ideal length (a frame placing a scroll view's content offers it its
    // own height again), every child keeps its ideal length: shared out by rank, that length
    // would go first to the less flexible children, and a wrapped text beside a greedy sibling
    // could keep one line of its four while the sibling grew.
    double idealTotal = totalSpacing;
    for (size_t i = 0; i < n; ++i) {
      sizes[i] = el.children[i]->measure(make(axis, isEmptyElement(*el.children[i]) ? std::optional<double>(0.0) : std::nullopt, acrossP));
      if (!isEmptyElement(*el.children[i])) idealTotal += along(sizes[i], axis);
    }
    // The tolerance absorbs rounding in the offered length. If the totals differ, the sizes found
    // here are overwritten below, except those of empty children, which are skipped there and keep
    // their result for a zero offer.
    if (std::abs(idealTotal - *alongP) <= 0.01) return sizes;
  }
  // One visible child in the ranking. `index` leads back to its slot in `sizes`, since sorting
  // loses the child order, and `flexibility` is infinite for a child that takes any length.
  struct Item {
    size_t index;
    double priority, minimum, flexibility;
  };
  std::vector<Item> items;
  items.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    Element& c = *el.children[i];
    if (isEmptyElement(c)) continue;
    // Offers of zero and infinity draw out the shortest and longest length the child will take.
    double mn = along(c.measure(make(axis, 0.0, acrossP)), axis);
    double mx = along(c.measure(make(axis, infinity, acrossP)), axis);
    items.push_back({i, c.node->layoutPriority(), mn, mx - mn});
  }
  // Higher priority goes first, then the least flexible, so that what a rigid child leaves of its
  // share passes to children able to use it. The stable sort keeps ties in child order.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.priority != b.priority) return a.priority > b.priority;
    return a.flexibility < b.flexibility;
  });
  // Can fall below zero when the spacing alone exceeds the offer; the shares below are clamped to
  // zero for that.
  double remaining = *alongP - totalSpacing;
  size_t i = 0;
  // Each round serves one run of equal priority, items i up to but not including j.
  while (i < items.size()) {
    size_t j = i;
    while (j < items.size() && items[j].priority == items[i].priority) ++j;
    // Lower priorities are kept their minimums: of 100, with a lower child that needs 30, the
    // higher one is offered 70.
    double reservedForLower = 0;
    for (size_t k = j; k < items.size(); ++k) reservedForLower += items[k].minimum;
    double avail = remaining - reservedForLower;
    // Spacers sort last in their group (they are the most flexible) and take only what the other
    // children leave, beyond their minimum lengths: a text beside a spacer is never cut to half.
    double spacerMinimums = 0;
    // Counts the children other than spacers still to be served in this group; it drops by one per
    // turn and divides what is left.
    size_t others = 0;
    for (size_t k = i; k < j; ++k) {
      if (el.children[items[k].index]->node->isSpacer()) spacerMinimums += items[k].minimum;
      else ++others;
    }
    for (size_t k = i; k < j; ++k) {
      const bool spacer = el.children[items[k].index]->node->isSpacer();
      // Three children with 80 to share, one fixed at 20 and two greedy: the first is offered 26.7
      // and takes 20, then the others get 60 / 2 = 30 and 30. With a text and a spacer of minimum
      // 8 in 100, the text is offered 92; if it takes 60, the spacer gets 40.
      double share = spacer || others == 0 ? std::max(0.0, avail) / double(j - k)
                                           : std::max(0.0, avail - spacerMinimums) / double(others);
      if (!spacer && others > 0) --others;
      Size s = el.children[items[k].index]->measure(make(axis, share, acrossP));
      sizes[items[k].index] = s;
      // Subtracts what the child took, not what it was offered. `avail` serves this group, while
      // `remaining` carries the rest over to the next one.
      avail -= along(s, axis);
      remaining -= along(s, axis);
    }
    i = j;
  }
  return sizes;
}

namespace {
// Holds the result for every cross alignment, not just baselines: an offset per child, and the
// extent that contains them all.
struct BaselineInfo {
  std::vector<double> offsets;  // along the cross axis, for each child
  double extent = 0;
};
}  // namespace

// `sizes` must come from childSizes() for the same element, as the two are matched by index.
// `crossExtent` plays no part in baseline alignment, whose block is centred by place() instead.
static BaselineInfo crossOffsets(const StackNode& st, Element& el, const std::vector<Size>& sizes, double crossExtent) {
  BaselineInfo info;
  size_t n = sizes.size();
  info.offsets.resize(n);
  if (st.axis == Axis::horizontal &&
      (st.vAlign == VAlign::firstTextBaseline || st.vAlign == VAlign::lastTextBaseline)) {
    std::vector<double> b(n);
    double above = 0, below = 0;
    for (size_t i = 0; i < n; ++i) {
      Element& c = *el.children[i];
      auto bl = st.vAlign == VAlign::firstTextBaseline ? c.node->firstBaseline(c, sizes[i])
                                                      : c.node->lastBaseline(c, sizes[i]);
      // A child without a baseline stands on the line with its bottom edge.
      b[i] = bl.value_or(sizes[i].height);
      above = std::max(above, b[i]);
      below = std::max(below, sizes[i].height - b[i]);
    }
    // Heights 20 and 40 with baselines at 15 and 30 give above = 30 and below = 10: the offsets
    // are 15 and 0 and the extent is 40, which can exceed the tallest child in other mixes.
    for (size_t i = 0; i < n; ++i) info.offsets[i] = above - b[i];
    info.extent = above + below;
    return info;
  }
  double extent = 0;
  for (auto& s : sizes) extent = std::max(extent, across(s, st.axis));
  info.extent = extent;
  // Children larger than the offered extent are still aligned with one another, in a box as large
  // as the largest of them.
  double box = std::max(extent, crossExtent);
  for (size_t i = 0; i < n; ++i) {
    double a = across(sizes[i], st.axis);
    info.offsets[i] = st.axis == Axis::vertical ? alignOffset(st.hAlign, box, a) : alignOffset(st.vAlign, box, a);
  }
  return info;
}

Size StackNode::sizeThatFits(Element& el, ProposedSize p) const {
  auto sizes = childSizes(el, p);
  double sp = spacing.value_or(defaultSpacing);
  double total = 0;
  size_t visible = 0;
  for (size_t i = 0; i < sizes.size(); ++i) {
    if (isEmptyElement(*el.children[i])) continue;
    total += along(sizes[i], axis);
    ++visible;
  }
  // Sizes 20, 30 and 30 with spacing 10 total 100. place() advances by the same steps, so the two
  // have to change together.
  if (visible > 1) total += sp * double(visible - 1);
  // Passing 0 leaves only the children to decide the extent.
  double cross = crossOffsets(*this, el, sizes, 0).extent;
  return axis == Axis::horizontal ? Size{total, cross} : Size{cross, total};
}

void StackNode::place(Element& el, const Rect& r) const {
  el.frame = r;
  // Placed at the size it gave for a proposal (a scroll view's content at its ideal height, a
  // row at its ideal width): the children keep the sizes they had for that proposal.
  auto sizes = childSizes(el, el.proposalFor(r.size()).value_or(ProposedSize(r.size())));
  double sp = spacing.value_or(defaultSpacing);
  auto info = crossOffsets(*this, el, sizes, across(r.size(), axis));
  double crossStart = axis == Axis::horizontal ? r.y : r.x;
  // Baseline-aligned rows centre their content box in the offered height.
  if (axis == Axis::horizontal && (vAlign == VAlign::firstTextBaseline || vAlign == VAlign::lastTextBaseline))
    crossStart += (r.height - info.extent) / 2;
  double pos = axis == Axis::horizontal ? r.x : r.y;
  bool first = true;
  for (size_t i = 0; i < sizes.size(); ++i) {
    Element& c = *el.children[i];
    // An empty child still gets a frame, of zero size at the current position, but takes no
    // spacing and does not count as the first.
    if (isEmptyElement(c)) { c.place(Rect(pos, crossStart, 0, 0)); continue; }
    if (!first) pos += sp;
    first = false;
    Size s = sizes[i];
    if (axis == Axis::horizontal) c.place(Rect(pos, crossStart + info.offsets[i], s.width, s.height));
    else c.place(Rect(crossStart + info.offsets[i], pos, s.width, s.height));
    pos += along(s, axis);
  }
}

// A column answers with its front child, which sits at offset zero, so nothing is added. A row
// answers with the first child that has a baseline, shifted by that child's cross offset.
std::optional<double> StackNode::firstBaseline(Element& el, Size s) const {
  if (el.children.empty()) return std::nullopt;
  if (axis == Axis::vertical) {
    auto sizes = childSizes(el, s);
    Element& c = *el.children.front();
    return c.node->firstBaseline(c, sizes.front());
  }
  // The baseline of a row: its children's, where they sit when placed in `s`.
  auto sizes = childSizes(el, s);
  auto info = crossOffsets(*this, el, sizes, s.height);
  for (size_t i = 0; i < sizes.size(); ++i) {
    Element& c = *el.children[i];
    if (auto b = c.node->firstBaseline(c, sizes[i])) return info.offsets[i] + *b;
  }
  return std::nullopt;
}

std::optional<double> StackNode::lastBaseline(Element& el, Size s) const {
  if (el.children.empty()) return std::nullopt;
  auto sizes = childSizes(el, s);
  if (axis == Axis::vertical) {
    double sp = spacing.value_or(defaultSpacing), pos = 0;
    for (size_t i = 0; i + 1 < sizes.size(); ++i) pos += sizes[i].height + sp;
    Element& c = *el.children.back();
    auto b = c.node->lastBaseline(c, sizes.back());
    return b ? std::optional<double>(pos + *b) : std::nullopt;
  }
  auto info = crossOffsets(*this, el, sizes, s.height);
  // Walks from the last child to the first; testing i before the decrement ends the loop at zero
  // without the unsigned index wrapping.
  for (size_t i = sizes.size(); i-- > 0;) {
    Element& c = *el.children[i];
    if (auto b = c.node->lastBaseline(c, sizes[i])) return info.offsets[i] + *b;
  }
  return std::nullopt;
}

// Every child gets the same whole offer, and the result is the largest width and the largest
// height, which may come from different children.
Size ZStackNode::sizeThatFits(Element& el, ProposedSize p) const {
  Size s;
  for (auto& c : el.children) {
    Size cs = c->measure(p);
    s.width = std::max(s.width, cs.width);
    s.height = std::max(s.height, cs.height);
  }
  return s;
}

void ZStackNode::place(Element& el, const Rect& r) const {
  el.frame = r;
  for (auto& c : el.children) {
    // Children are measured for the final size, so one that fills its offer covers the whole
    // stack; smaller ones are positioned by `alignment`.
    Size cs = c->measure(r.size());
    c->place(Rect(alignedOrigin(r, cs, alignment), cs));
  }
}

}  // namespace platform::ui
