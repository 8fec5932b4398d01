#pragma once
// Scrolling and lazy containers: ScrollView (with a proxy to scroll to an id), LazyVStack with
// sections and pinned headers, LazyVGrid with fixed, flexible and adaptive columns.
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/View.h"

namespace platform::ui {

enum class ScrollAxes { vertical, horizontal, both };

// Scrolls its ScrollView so that the view with `.id(...)` shows at `anchor` on the next layout.
class ScrollProxy {
 public:
  ScrollProxy();
  void scrollTo(std::string_view id, UnitPoint anchor = UnitPoint::top());
  void scrollTo(uint64_t id, UnitPoint anchor = UnitPoint::top());
  void scrollToOffset(Point offset);
  // Scrolls as little as it takes to show `rect` (in the content's coordinates, from its top-left
  // corner) whole: a row brought into view by the keyboard. A rect longer than the viewport shows
  // its start.
  void scrollToVisible(Rect rect);
  Point offset() const;
  struct Target;
  std::shared_ptr<Target> target;

 private:
  void scrollToExplicitId(uint64_t explicitId, UnitPoint anchor);
};

View ScrollView(View content, ScrollAxes axes = ScrollAxes::vertical, bool showsIndicators = true,
                std::optional<ScrollProxy> proxy = std::nullopt);

// Shows `content` moved along `axes` as the ScrollView given `proxy` scrolls, clipped to its own
// frame: a label column or a header that stays beside the part of the scrolled content it names.
// The content is offered the follower's size, unspecified along `axes`; lazy stacks in it make
// only the rows inside the follower's frame. It takes the whole size it is offered.
View ScrollFollowing(View content, ScrollProxy proxy, ScrollAxes axes = ScrollAxes::vertical);

// A block of a lazy stack: an optional header and its rows.
View Section(View header, Views content);
View Section(Views content);

View LazyVStack(HAlign alignment, double spacing, Views children, bool pinnedHeaders = false);
View LazyVStack(Views children);
// A lazy stack of `count` rows that are all `rowHeight` high: the rows on show are found by
// arithmetic, and `key` and `row` are called only for them, so a frame costs the same for
// 100 rows as for 100,000. Each row is offered the stack's width and exactly `rowHeight`.
View LazyVStack(HAlign alignment, double spacing, double rowHeight, size_t count,
                std::function<uint64_t(size_t)> key, std::function<View(size_t)> row);

struct GridItem {
  enum class Kind { fixed, flexible, adaptive };
  Kind kind = Kind::flexible;
  double minimum = 10, maximum = infinity;  // fixed: minimum is the width
  std::optional<double> spacing;
  HAlign alignment = HAlign::center;
  static GridItem fixed(double w, std::optional<double> spacing = std::nullopt) {
    return {Kind::fixed, w, w, spacing};
  }
  static GridItem flexible(double mn = 10, double mx = infinity, std::optional<double> spacing = std::nullopt) {
    return {Kind::flexible, mn, mx, spacing};
  }
  static GridItem adaptive(double mn, double mx = infinity, std::optional<double> spacing = std::nullopt) {
    return {Kind::adaptive, mn, mx, spacing};
  }
};

// Widths of the columns a lazy grid makes of `items` in `width`.
std::vector<double> gridColumnWidths(const std::vector<GridItem>& items, double width, double defaultSpacing = 8);

View LazyVGrid(std::vector<GridItem> columns, double spacing, Views children, HAlign alignment = HAlign::center);

// A table-like grid: rows of cells, a cell may span columns.
View Grid(HAlign alignment, double horizontalSpacing, double verticalSpacing, Views rows);
View GridRow(Views cells);
View gridCellColumns(View cell, int span);

// The first child that fits the proposal along `axes` (the last one otherwise).
View ViewThatFits(Views candidates, ScrollAxes axes = ScrollAxes::both);

// Offers its whole proposed size and hands it to `content`.
View GeometryReader(std::function<View(Size)> content);

// A custom layout: size the subviews and place them.
class LayoutSubview {
 public:
  explicit LayoutSubview(Element* e) : e_(e) {}
  Size sizeThatFits(ProposedSize p) const;
  void place(Point at, UnitPoint anchor, ProposedSize p) const;
  double priority() const;
 private:
  Element* e_;
};
class Layout {
 public:
  virtual ~Layout() = default;
  virtual Size sizeThatFits(ProposedSize proposal, const std::vector<LayoutSubview>& subviews) const = 0;
  virtual void placeSubviews(const Rect& bounds, ProposedSize proposal, const std::vector<LayoutSubview>& subviews) const = 0;
};
View CustomLayout(std::shared_ptr<const Layout> layout, Views children);

}  // namespace platform::ui
