#pragma once
// Building blocks shared by node implementations: a modifier node with one content view, and
// the container nodes the builders create.
#include <functional>

#include "Platform/UI/Element.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewHost.h"

namespace platform::ui {

// What an element responds to. Handlers get their element so controls can keep state in it.
struct InputHandlers {
  std::function<void(Element&, Point, int clickCount)> tap;
  int tapCount = 1;
  // Press tracking for controls: down, drag (location) and up (inside or not).
  std::function<void(Element&, Point)> pressDown;
  std::function<void(Element&, Point)> pressDrag;
  std::function<void(Element&, Point, bool inside)> pressUp;
  std::function<void(Element&, bool)> hover;
  std::function<void(Element&, std::optional<Point>)> continuousHover;
  std::optional<DragHandlers> drag;
  // A drag that runs beside whatever the press inside this view does (a button still gets its
  // click); it never makes the view a press target of its own.
  std::optional<DragHandlers> simultaneousDrag;
  std::function<bool(Element&, double dx, double dy)> scroll;
  std::function<void(Element&, double)> magnify;
  std::function<KeyResult(Element&, const KeyPress&)> key;
  // The key handler acts only while its element has focus, so it cannot stand for the root
  // content when nothing is focused.
  bool keyNeedsFocus = false;
  // The key handler also takes the keys that the focused view (the root content when nothing has
  // focus) and its ancestors leave unhandled, when it lies inside that view: the scroll views of a
  // focused panel, the largest asked first.
  bool keyBelowFocus = false;
  bool focusable = false;
  std::optional<CursorShape> cursor;
  std::string help;
  std::optional<std::pair<KeyEquivalent, EventModifiers>> shortcut;
  std::function<void(Element&)> shortcutAction;
  std::function<void(Element&, Point)> secondaryClick;
  bool wantsPress() const { return tap || pressDown || drag.has_value(); }
  // The click that completes a double click (the 2nd, 4th, ... of a run of clicks).
  static bool endsDoubleClick(int clickCount) { return clickCount >= 2 && clickCount % 2 == 0; }
};

enum class AccessibilityRole { none, button, toggle, slider, textField, text, image, picker, menu, link, progress };

// One element a view offers accessibility on demand (a canvas's bars), in the view's own
// coordinates.
struct AccessibilityElementInfo {
  std::string label;
  Rect frame;
  AccessibilityRole role = AccessibilityRole::button;
  std::vector<std::string> traits;
};

// Children made only when asked for: a canvas with a hundred thousand bars says how many it has
// and builds the one element that is queried.
struct LazyAccessibilityChildren {
  std::function<size_t()> count;
  std::function<AccessibilityElementInfo(size_t)> element;
  std::function<void(size_t)> activate;  // the default action; none when empty
};

struct AccessibilityInfo {
  std::optional<std::string> label, value, hint, identifier;
  // The name of a group whose elements stay their own (accessibilityGroupLabel).
  std::optional<std::string> groupLabel;
  // A symbol image's name: alone it is its label; inside a combined label it says its meaning.
  std::optional<std::string> symbolName;
  std::shared_ptr<const LazyAccessibilityChildren> lazyChildren;
  bool hidden = false;
  bool combine = false;
  std::vector<std::string> traits;
  AccessibilityRole role = AccessibilityRole::none;
};

// A node that wraps one content view; layout, paint and baselines pass through by default.
class ModifierNode : public ViewNode {
 public:
  explicit ModifierNode(View content) : content(std::move(content)) {}
  void update(Element& el) const override { el.reconcileSingle(content); }
  Size sizeThatFits(Element& el, ProposedSize p) const override;
  void place(Element& el, const Rect& r) const override;
  void paint(Element& el, Painter& p) const override;
  std::optional<double> firstBaseline(Element& el, Size s) const override;
  std::optional<double> lastBaseline(Element& el, Size s) const override;
  double layoutPriority() const override { return content.node()->layoutPriority(); }
  bool isSpacer() const override { return content.node()->isSpacer(); }
  std::optional<double> spacerMinLength() const override { return content.node()->spacerMinLength(); }
  View content;
};

template <class Derived, class Base = ModifierNode>
class KindedModifier : public Base {
 public:
  using Base::Base;
  const void* kind() const override { return kindOf<Derived>(); }
};

// A modifier whose element changes the environment of its content.
class EnvironmentModifierNode : public KindedModifier<EnvironmentModifierNode> {
 public:
  EnvironmentModifierNode(View content, std::function<void(EnvironmentValues&)> f)
      : KindedModifier(std::move(content)), transform(std::move(f)) {}
  void update(Element& el) const override;
  bool paintsLike(const ViewNode&) const override { return true; }
  std::function<void(EnvironmentValues&)> transform;
  const char* debugName() const override { return "Environment"; }
};

class StackNode : public ViewNode {
 public:
  StackNode(Axis axis, double alignmentRaw, std::optional<double> spacing, Views children)
      : axis(axis), spacing(spacing), children(std::move(children)) {
    if (axis == Axis::vertical) hAlign = HAlign(int(alignmentRaw)); else vAlign = VAlign(int(alignmentRaw));
  }
  const void* kind() const override { return axis == Axis::vertical ? kindOf<struct VStackTag>() : kindOf<struct HStackTag>(); }
  void update(Element& el) const override;
  Size sizeThatFits(Element& el, ProposedSize p) const override;
  void place(Element& el, const Rect& r) const override;
  std::optional<double> firstBaseline(Element& el, Size s) const override;
  std::optional<double> lastBaseline(Element& el, Size s) const override;
  const char* debugName() const override { return axis == Axis::vertical ? "VStack" : "HStack"; }
  bool paintsLike(const ViewNode&) const override { return true; }
  Axis axis;
  HAlign hAlign = HAlign::center;
  VAlign vAlign = VAlign::center;
  std::optional<double> spacing;
  Views children;

  // Sizes of the children for a proposal: the stack algorithm (by flexibility and priority).
  std::vector<Size> childSizes(Element& el, ProposedSize p) const;
};

class ZStackNode : public ViewNode {
 public:
  ZStackNode(Alignment a, Views c) : alignment(a), children(std::move(c)) {}
  const void* kind() const override { return kindOf<ZStackNode>(); }
  void update(Element& el) const override { el.reconcileChildren(children); }
  Size sizeThatFits(Element& el, ProposedSize p) const override;
  void place(Element& el, const Rect& r) const override;
  const char* debugName() const override { return "ZStack"; }
  bool paintsLike(const ViewNode&) const override { return true; }
  Alignment alignment;
  Views children;
};

// Default spacing between stack children.
inline constexpr double defaultSpacing = 8;

}  // namespace platform::ui
