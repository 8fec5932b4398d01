/*
 * Lays out grids, a first-that-fits choice, size-dependent content and delegated layouts as nodes
 * over a tree of elements. The factory functions near the end wrap each node in a View; update
 * then reconciles the node's views into child elements, sizeThatFits measures those children, and
 * place gives them their rectangles. Nodes keep no computed geometry, so place works out columns,
 * rows or the chosen candidate again from the rectangle it gets. What must last between passes
 * sits on the element: its frame, the hitTestingDisabled flag that marks rejected candidates, and
 * the slot holding the size a reader's content was built for.
 */
#include <cmath>

#include "Platform/UI/Nodes.h"
#include "Platform/UI/Scroll.h"

namespace platform::ui {

namespace {
// One resolved column; spacingAfter is the gap to its right, 0 for the last one, so summing both
// fields over all columns gives the full width used.
struct Column {
  double width, spacingAfter;
  HAlign alignment;
};

// Turns items into actual columns in two passes: the first takes gaps and fixed widths off the
// width, the second deals the rest out from left to right. With width 300, spacing 20 and two
// flexible items, 280 remains and each gets 140; if the first may be at most 50, the second is
// offered 230. Space a later item declines does not go back to earlier ones.
std::vector<Column> columns(const std::vector<GridItem>& items, double width, double defSpacing) {
  std::vector<Column> out;
  if (items.empty()) return out;
  double spacingTotal = 0;
  // Only gaps between items count, so the last item's spacing is left out here, as it is in
  // `after` below.
  for (size_t i = 0; i + 1 < items.size(); ++i) spacingTotal += items[i].spacing.value_or(defSpacing);
  double remaining = width - spacingTotal;
  size_t flexible = 0;
  for (auto& it : items) {
    if (it.kind == GridItem::Kind::fixed) remaining -= it.minimum;
    else ++flexible;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& it = items[i];
    double sp = it.spacing.value_or(defSpacing);
    double after = i + 1 < items.size() ? sp : 0;
    switch (it.kind) {
      case GridItem::Kind::fixed: out.push_back({it.minimum, after, it.alignment}); break;
      case GridItem::Kind::flexible: {
        double share = flexible ? std::max(0.0, remaining) / double(flexible) : 0;
        // The upper bound is raised to at least the minimum because std::clamp is undefined when
        // its bounds cross. An item can thus exceed its share, and the columns together the width;
        // the max with 0 above keeps later shares from going negative.
        double w = std::clamp(share, it.minimum, std::max(it.minimum, it.maximum));
        out.push_back({w, after, it.alignment});
        remaining -= w;
        --flexible;
        break;
      }
      case GridItem::Kind::adaptive: {
        double share = flexible ? std::max(0.0, remaining) / double(flexible) : 0;
        // The largest k with k * minimum + (k - 1) * sp within the share; adding sp to both sides
        // accounts for the one gap fewer than columns. A share of 350 with minimum 100 and spacing
        // 10 gives floor(360 / 110) = 3 columns of (350 - 20) / 3 = 110, if the maximum allows it.
        // At least one column is made even when the share is below the minimum.
        int k = std::max(1, int(std::floor((share + sp) / (it.minimum + sp))));
        double w = std::clamp((share - double(k - 1) * sp) / k, it.minimum, std::max(it.minimum, it.maximum));
        // Gaps inside the item use its own spacing; only its last column carries the gap to the
        // next item.
        for (int c = 0; c < k; ++c) out.push_back({w, c + 1 < k ? sp : after, it.alignment});
        remaining -= w * k + sp * (k - 1);
        --flexible;
        break;
      }
    }
  }
  return out;
}

// Fills the resolved columns row by row: child i goes to row i / columns, column i % columns, and
// the last row may be short. Row heights follow the tallest child.
class LazyVGridNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  LazyVGridNode(std::vector<GridItem> c, double s, Views v, HAlign a)
      : items(std::move(c)), spacing(s), children(std::move(v)), alignment(a) {}
  const void* kind() const override { return kindOf<LazyVGridNode>(); }
  void update(Element& el) const override { el.reconcileChildren(children); }
  // The width used when none, or an infinite one, is proposed: every item at its minimum, an
  // adaptive one counted as a single column. Two items of minimum 50 with spacing 8 give 108, the
  // trailing gap taken off again.
  double naturalWidth() const {
    double w = 0;
    for (auto& it : items) w += it.minimum + it.spacing.value_or(defaultSpacing);
    return std::max(0.0, w - (items.empty() ? 0 : items.back().spacing.value_or(defaultSpacing)));
  }
  Size sizeThatFits(Element& el, ProposedSize p) const override {
    double width = p.width && !std::isinf(*p.width) ? *p.width : naturalWidth();
    auto cols = columns(items, width, defaultSpacing);
    // Also needed for the row loop below to end: with zero columns, row * cols.size() would stay 0
    // and never reach n.
    if (cols.empty()) return {width, 0};
    double total = 0;
    size_t n = el.children.size();
    for (size_t row = 0; row * cols.size() < n; ++row) {
      double h = 0;
      for (size_t c = 0; c < cols.size() && row * cols.size() + c < n; ++c)
        h = std::max(h, el.children[row * cols.size() + c]->measure({cols[c].width, std::nullopt}).height);
      total += h + (row ? spacing : 0);
    }
    double used = 0;
    for (auto& c : cols) used += c.width + c.spacingAfter;
    // A proposed width is answered with the width the columns were resolved for, even if they fill
    // less of it; place then aligns them within it.
    return {p.width ? width : used, total};
  }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    auto cols = columns(items, r.width, defaultSpacing);
    if (cols.empty()) return;
    double used = 0;
    for (auto& c : cols) used += c.width + c.spacingAfter;
    double x0 = r.x + alignOffset(alignment, r.width, used);
    size_t n = el.children.size();
    double y = r.y;
    for (size_t row = 0; row * cols.size() < n; ++row) {
      double h = 0;
      // Children are measured for the whole row before any is placed, since centring one
      // vertically needs the height of the tallest.
      std::vector<Size> sizes;
      for (size_t c = 0; c < cols.size() && row * cols.size() + c < n; ++c) {
        sizes.push_back(el.children[row * cols.size() + c]->measure({cols[c].width, std::nullopt}));
        h = std::max(h, sizes.back().height);
      }
      double x = x0;
      for (size_t c = 0; c < sizes.size(); ++c) {
        Size s = sizes[c];
        el.children[row * cols.size() + c]->place(
            Rect(x + alignOffset(cols[c].alignment, cols[c].width, s.width), y + (h - s.height) / 2, s.width, s.height));
        x += cols[c].width + cols[c].spacingAfter;
      }
      y += h + spacing;
    }
  }
  const char* debugName() const override { return "LazyVGrid"; }
  std::vector<GridItem> items;
  double spacing;
  Views children;
  HAlign alignment;
};

// Only holds the cells of one row; GridNode measures and places them itself, because column widths
// depend on all rows.
class GridRowNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  explicit GridRowNode(Views c) : cells(std::move(c)) {}
  const void* kind() const override { return kindOf<GridRowNode>(); }
  void update(Element& el) const override { el.reconcileChildren(cells); }
  Views cells;
};

class SpanNode : public KindedModifier<SpanNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  SpanNode(View c, int s) : KindedModifier(std::move(c)), span(s) {}
  int span;
};

// Only the cell's own node is tested, and the kind check is what makes the cast valid. A span
// below 1 counts as 1, so each cell moves the column index forward.
int spanOf(const Element& e) {
  if (e.node->kind() == kindOf<SpanNode>()) return std::max(1, static_cast<const SpanNode*>(e.node.get())->span);
  return 1;
}

class GridNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  GridNode(HAlign a, double h, double v, Views r) : alignment(a), hSpacing(h), vSpacing(v), rows(std::move(r)) {}
  const void* kind() const override { return kindOf<GridNode>(); }
  void update(Element& el) const override { el.reconcileChildren(rows); }
  bool isRow(const Element& e) const { return e.node->kind() == kindOf<GridRowNode>(); }
  // Column widths from the cells' ideal sizes: single-column cells set a maximum per column, then
  // spanning cells widen what is still too narrow. Children that are not rows have no say. The
  // result has as many entries as the widest row has columns, spans included.
  std::vector<double> widths(Element& el) const {
    std::vector<double> w;
    struct Spanning {
      size_t column;
      int span;
      double width;
    };
    std::vector<Spanning> spanning;
    for (auto& r : el.children) {
      if (!isRow(*r)) continue;
      size_t col = 0;
      for (auto& c : r->children) {
        int span = spanOf(*c);
        // Grown for spanning cells too, so the second pass can index every column a span covers.
        if (w.size() < col + size_t(span)) w.resize(col + size_t(span), 0);
        double cw = c->measure(ProposedSize()).width;
        if (span == 1) w[col] = std::max(w[col], cw);
        else spanning.push_back({col, span, cw});
        col += size_t(span);
      }
    }
    // A cell wider than the columns it spans widens them, the extra shared evenly; narrower
    // spans first, so a wide span sees the columns the narrow ones already widened.
    std::stable_sort(spanning.begin(), spanning.end(), [](const Spanning& a, const Spanning& b) { return a.span < b.span; });
    // A span also covers the gaps between its columns. Columns of 30 and 40 with spacing 10 offer
    // 80; a cell of 100 across both adds 10 to each, making 40 and 50.
    for (const auto& s : spanning) {
      double have = hSpacing * double(s.span - 1);
      for (int k = 0; k < s.span; ++k) have += w[s.column + size_t(k)];
      if (s.width <= have + 0.001) continue;
      double extra = (s.width - have) / double(s.span);
      for (int k = 0; k < s.span; ++k) w[s.column + size_t(k)] += extra;
    }
    return w;
  }
  Size sizeThatFits(Element& el, ProposedSize) const override {
    auto w = widths(el);
    double total = 0;
    for (double x : w) total += x;
    total += w.empty() ? 0 : hSpacing * double(w.size() - 1);
    double h = 0;
    bool first = true;
    for (auto& r : el.children) {
      double rh = 0;
      if (isRow(*r)) for (auto& c : r->children) rh = std::max(rh, c->measure(ProposedSize()).height);
      else rh = r->measure({total, std::nullopt}).height;
      h += rh + (first ? 0 : vSpacing);
      first = false;
    }
    return {total, h};
  }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    auto w = widths(el);
    double total = 0;
    for (double x : w) total += x;
    total += w.empty() ? 0 : hSpacing * double(w.size() - 1);
    double y = r.y;
    for (auto& row : el.children) {
      double rh = 0;
      if (!isRow(*row)) {
        Size s = row->measure({total, std::nullopt});
        row->place(Rect(r.x, y, total, s.height));
        y += s.height + vSpacing;
        continue;
      }
      // Row height comes from the same unspecified proposal as in sizeThatFits, so the rows add up
      // to the height reported there; the cells are then measured again against their real slot.
      for (auto& c : row->children) rh = std::max(rh, c->measure(ProposedSize()).height);
      const Rect rowFrame(r.x, y, total, rh);
      // The row's own place is bypassed, so its frame is set here and a differing one has to be
      // reported by hand, before the old value is overwritten.
      if (!(row->frame == rowFrame)) row->noteChanged();
      row->frame = rowFrame;
      double x = r.x;
      size_t col = 0;
      for (auto& c : row->children) {
        int span = spanOf(*c);
        double cw = 0;
        // The slot of a spanning cell includes the gaps it bridges: columns of 40 and 50 with
        // spacing 10 make 100.
        for (int k = 0; k < span && col + size_t(k) < w.size(); ++k) cw += w[col + size_t(k)] + (k ? hSpacing : 0);
        Size s = c->measure({cw, rh});
        c->place(Rect(x + alignOffset(alignment, cw, s.width), y + (rh - s.height) / 2, s.width, s.height));
        x += cw + hSpacing;
        col += size_t(span);
      }
      y += rh + vSpacing;
    }
  }
  const char* debugName() const override { return "Grid"; }
  HAlign alignment;
  double hSpacing, vSpacing;
  Views rows;
};

// One candidate of a ViewThatFits: a candidate that was not chosen is still laid out (at its own
// size), so it reads as fully transparent, and what lists or clicks visible views passes over it.
class FitCandidateNode : public ViewNode {
 public:
  explicit FitCandidateNode(View c) : content(std::move(c)) {}
  const void* kind() const override { return kindOf<FitCandidateNode>(); }
  void update(Element& el) const override { el.reconcileSingle(content); }
  bool paintsLike(const ViewNode&) const override { return true; }
  // Reads the flag that ViewThatFitsNode::place sets on this wrapper's element, so the answer is
  // current only after a placement.
  double paintOpacity(Element& el, double) const override { return el.hitTestingDisabled ? 0 : 1; }
  View content;
};

class ViewThatFitsNode : public ViewNode {
 public:
  ViewThatFitsNode(Views c, ScrollAxes a) : candidates(std::move(c)), axes(a) {}
  const void* kind() const override { return kindOf<ViewThatFitsNode>(); }
  void update(Element& el) const override { el.reconcileChildren(candidates); }
  // Index of the first candidate whose ideal size fits, so candidates must be ordered by
  // preference; the last one is taken when none fits. Only the tested axes are left unspecified
  // when measuring: for vertical the width is proposed and just the height compared. An
  // unspecified dimension in `p` fits anything, and 0.001 absorbs rounding. With no children it
  // returns 0, which is not a valid index.
  size_t choose(Element& el, ProposedSize p) const {
    for (size_t i = 0; i < el.children.size(); ++i) {
      ProposedSize q{axes == ScrollAxes::vertical ? p.width : std::nullopt, axes == ScrollAxes::horizontal ? p.height : std::nullopt};
      Size ideal = el.children[i]->measure(q);
      bool fitsW = axes == ScrollAxes::vertical || !p.width || ideal.width <= *p.width + 0.001;
      bool fitsH = axes == ScrollAxes::horizontal || !p.height || ideal.height <= *p.height + 0.001;
      if (fitsW && fitsH) return i;
    }
    return el.children.empty() ? 0 : el.children.size() - 1;
  }
  Size sizeThatFits(Element& el, ProposedSize p) const override {
    if (el.children.empty()) return {};
    return el.children[choose(el, p)]->measure(p);
  }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    // Chosen afresh from the final size, which may differ from the proposal sizeThatFits answered.
    size_t c = choose(el, r.size());
    for (size_t i = 0; i < el.children.size(); ++i) {
      el.children[i]->hitTestingDisabled = i != c;
      Size s = el.children[i]->measure(r.size());
      // Rejected candidates still get a frame, an empty one at the corner, so none keeps the
      // rectangle from when it was last chosen.
      el.children[i]->place(i == c ? Rect(alignedOrigin(r, s, Alignment::center()), s) : Rect(r.x, r.y, 0, 0));
    }
  }
  void paint(Element& el, Painter& p) const override {
    for (auto& c : el.children)
      if (!c->hitTestingDisabled) c->paint(p);
  }
  std::string text() const override { return {}; }
  Views candidates;
  ScrollAxes axes;
};

// The size the content was last built with, empty until the first placement.
struct GeometrySlot : ElementSlot {
  std::optional<Size> built;
};

// Builds its content from the size it is placed at, so the children appear only during place. Its
// own size follows the proposal alone and never asks the content.
class GeometryReaderNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  explicit GeometryReaderNode(std::function<View(Size)> f) : content(std::move(f)) {}
  const void* kind() const override { return kindOf<GeometryReaderNode>(); }
  void update(Element& el) const override {
    auto& s = el.slotAs<GeometrySlot>();
    // The closure may have changed along with the node, so the content is rebuilt at once with the
    // last known size. Before the first placement there is no size, and building waits for place.
    if (s.built) el.reconcileSingle(content(*s.built));
    else s.built.reset();
  }
  Size sizeThatFits(Element&, ProposedSize p) const override { return p.replacingUnspecified(); }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    auto& s = el.slotAs<GeometrySlot>();
    // Rebuilds only on a new size or when nothing has been built; otherwise update has already
    // refreshed the content.
    if (!s.built || *s.built != r.size() || el.children.empty()) {
      s.built = r.size();
      el.reconcileSingle(content(r.size()));
    }
    Size c = el.children[0]->measure(r.size());
    el.children[0]->place(Rect(r.x, r.y, c.width, c.height));
  }
  std::function<View(Size)> content;
};

// Hands measuring and placing to a shared Layout, which sees the children only as LayoutSubview
// handles. The node places no child itself, so placeSubviews has to reach each of them.
class CustomLayoutNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  CustomLayoutNode(std::shared_ptr<const Layout> l, Views c) : layout(std::move(l)), children(std::move(c)) {}
  const void* kind() const override { return kindOf<CustomLayoutNode>(); }
  void update(Element& el) const override { el.reconcileChildren(children); }
  // The handles are made from raw pointers to elements that `el` owns, so they are created anew
  // for each call and should not be kept beyond it.
  std::vector<LayoutSubview> subviews(Element& el) const {
    std::vector<LayoutSubview> v;
    for (auto& c : el.children) v.emplace_back(c.get());
    return v;
  }
  Size sizeThatFits(Element& el, ProposedSize p) const override { return layout->sizeThatFits(p, subviews(el)); }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    layout->placeSubviews(r, r.size(), subviews(el));
  }
  std::shared_ptr<const Layout> layout;
  Views children;
};
}  // namespace

// Widths alone, from the same resolution the grid uses; an adaptive item may yield several
// entries, so the result can be longer than `items`.
std::vector<double> gridColumnWidths(const std::vector<GridItem>& items, double width, double defSpacing) {
  std::vector<double> w;
  for (auto& c : columns(items, width, defSpacing)) w.push_back(c.width);
  return w;
}

View LazyVGrid(std::vector<GridItem> c, double s, Views v, HAlign a) {
  return View(std::make_shared<LazyVGridNode>(std::move(c), s, std::move(v), a));
}
View Grid(HAlign a, double h, double v, Views rows) { return View(std::make_shared<GridNode>(a, h, v, std::move(rows))); }
View GridRow(Views cells) { return View(std::make_shared<GridRowNode>(std::move(cells))); }
View gridCellColumns(View cell, int span) { return View(std::make_shared<SpanNode>(std::move(cell), span)); }
View ViewThatFits(Views c, ScrollAxes a) {
  Views candidates;
  candidates.reserve(c.size());
  // Each candidate gets a wrapper so that the chosen-or-not flag falls on the wrapper's element
  // and leaves the candidate's own alone.
  for (auto& v : c) candidates.push_back(View(std::make_shared<FitCandidateNode>(std::move(v))));
  return View(std::make_shared<ViewThatFitsNode>(std::move(candidates), a));
}
View GeometryReader(std::function<View(Size)> f) { return View(std::make_shared<GeometryReaderNode>(std::move(f))); }
View CustomLayout(std::shared_ptr<const Layout> l, Views c) { return View(std::make_shared<CustomLayoutNode>(std::move(l), std::move(c))); }

Size LayoutSubview::sizeThatFits(ProposedSize p) const { return e_->measure(p); }
// `anchor` is the fraction of the view's measured size that lands on `at`: a 40 by 20 view
// anchored at (0.5, 0.5) on (100, 50) gets its origin at (80, 40).
void LayoutSubview::place(Point at, UnitPoint anchor, ProposedSize p) const {
  Size s = e_->measure(p);
  e_->place(Rect(at.x - anchor.x * s.width, at.y - anchor.y * s.height, s.width, s.height));
}
double LayoutSubview::priority() const { return e_->node->layoutPriority(); }

}  // namespace platform::ui
