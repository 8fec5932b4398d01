#pragma once
// A view: an immutable, cheaply copied description (a shared node plus the modifiers wrapped
// around it). Screens build a fresh tree of these every render; the element tree keeps what
// must persist.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Environment.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/ShapeStyle.h"
#include "Platform/UI/ViewNode.h"

namespace platform::concurrency {
template <class T>
class Task;
}

namespace platform::ui {

class Context;
class Shape;
struct Animation;
struct Transition;
class ButtonStyle;
class ToggleStyle;
template <class T>
struct Binding;

template <class T>
concept StatelessComponent = requires(const T& t, Context& c) { t.body(c); };
template <class T>
concept StatefulComponent = requires(const T& t, typename T::State& s, Context& c) { t.body(s, c); };
template <class T>
concept Component = StatelessComponent<T> || StatefulComponent<T>;

namespace detail {
template <class T>
std::shared_ptr<const ViewNode> makeComponentNode(T value);
}

// A value compared for change detection (onChange, animation(value:), task(id:)).
class AnyValue {
 public:
  AnyValue() = default;
  template <class T>
  AnyValue(T v) : holder_(std::make_shared<Holder<T>>(std::move(v))) {}
  bool operator==(const AnyValue& o) const {
    if (!holder_ || !o.holder_) return !holder_ && !o.holder_;
    return holder_->equals(*o.holder_);
  }
  template <class T>
  const T* get() const {
    auto* h = dynamic_cast<const Holder<T>*>(holder_.get());
    return h ? &h->value : nullptr;
  }
  bool empty() const { return !holder_; }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual bool equals(const Base& o) const = 0;
  };
  template <class T>
  struct Holder : Base {
    explicit Holder(T v) : value(std::move(v)) {}
    T value;
    bool equals(const Base& o) const override {
      auto* h = dynamic_cast<const Holder<T>*>(&o);
      return h && h->value == value;
    }
  };
  std::shared_ptr<const Base> holder_;
};

struct FrameBounds {
  std::optional<double> minWidth, idealWidth, maxWidth;
  std::optional<double> minHeight, idealHeight, maxHeight;
  Alignment alignment = Alignment::center();
};

struct ShadowStyle {
  Color color = Color::black().opacity(0.33);
  double radius = 0, x = 0, y = 0;
  friend bool operator==(const ShadowStyle&, const ShadowStyle&) = default;
};

// One argument of a named effect as a shader takes it: a number, a size (two floats, in points)
// or a colour.
using EffectArgument = std::variant<double, Size, Color>;

enum class BlendMode { normal, plusLighter, multiply, screen, overlay, darken, lighten, difference };

struct DragValue {
  Point startLocation, location;
  Size translation;
};

struct DragHandlers {
  double minimumDistance = 10;
  std::function<void(const DragValue&)> onChanged;
  std::function<void(const DragValue&)> onEnded;
};

class View {
 public:
  View();
  View(std::shared_ptr<const ViewNode> n) : node_(std::move(n)) {}
  template <class T>
    requires Component<T>
  View(T component) : node_(detail::makeComponentNode<T>(std::move(component))) {}
  View(const Shape& shape);

  const std::shared_ptr<const ViewNode>& node() const { return node_; }
  bool isEmpty() const;

  // Layout
  View padding(double all = 16) const;
  View padding(double horizontal, double vertical) const;
  View padding(Edges edges, double amount = 16) const;
  View padding(EdgeInsets insets) const;
  View frame(std::optional<double> width, std::optional<double> height = std::nullopt,
             Alignment alignment = Alignment::center()) const;
  View frame(FrameBounds bounds) const;
  View fixedSize(bool horizontal = true, bool vertical = true) const;
  View offset(double x, double y) const;
  View position(double x, double y) const;
  View layoutPriority(double p) const;
  View aspectRatio(std::optional<double> ratio, bool fill = false) const;

  // Layers
  View background(View v, Alignment a = Alignment::center()) const;
  View background(ShapeStyle style) const;
  View background(ShapeStyle style, const Shape& shape) const;
  View overlay(View v, Alignment a = Alignment::center()) const;
  View clipShape(const Shape& shape) const;
  View clipped() const;
  View cornerRadius(double r) const;
  View opacity(double o) const;
  View scaleEffect(double s, UnitPoint anchor = UnitPoint::center()) const;
  View scaleEffect(double sx, double sy, UnitPoint anchor = UnitPoint::center()) const;
  View rotationEffect(double degrees, UnitPoint anchor = UnitPoint::center()) const;
  View shadow(Color color, double radius, double x = 0, double y = 0) const;
  View shadow(ShadowStyle s) const { return shadow(s.color, s.radius, s.x, s.y); }
  View blendMode(BlendMode m) const;
  View hidden(bool isHidden = true) const;
  // Marks texts inside as lying over others on purpose (a text on a badge, a tooltip): a layout
  // check of overlapping texts leaves them alone. Changes nothing drawn.
  View laysOverOnPurpose() const;
  // Marks texts inside as cut on purpose where they do not fit (an identifier cut in the middle,
  // a name in a list): a layout check of texts drawn cut leaves them alone. Changes nothing drawn.
  View cutsOnPurpose() const;
  // A named colour effect (Platform/UI/Effects) over the view's pixels. Over a flat colour fill it
  // takes the effect's cached filled picture (computed at the size the effect wants); the picture
  // is kept while the name, arguments, size and colour stay the same.
  View colorEffect(std::string name, std::vector<EffectArgument> arguments = {}) const;
  View blur(double radius) const;

  // Environment
  View font(Font f) const;
  View fontWeight(FontWeight w) const;
  View fontDesign(FontDesign d) const;
  View bold(bool on = true) const;
  View monospacedDigit() const;
  View tracking(double t) const;
  View kerning(double t) const { return tracking(t); }
  View foregroundStyle(ShapeStyle s) const;
  View foregroundStyle(ShapeStyle primary, ShapeStyle secondary) const;
  View foreground(Color c) const { return foregroundStyle(c); }
  View foregroundColor(Color c) const { return foregroundStyle(c); }
  View tint(Color c) const;
  View lineLimit(std::optional<int> n, bool reservesSpace = false) const;
  View truncationMode(TruncationMode m) const;
  View multilineTextAlignment(TextAlignment a) const;
  View minimumScaleFactor(double f) const;
  View lineSpacing(double s) const;
  View textCase(TextCase c) const;
  View textSelection(bool enabled) const;
  View disabled(bool d = true) const;
  View buttonStyle(std::shared_ptr<const ButtonStyle> s) const;
  template <class S>
    requires std::is_base_of_v<ButtonStyle, S>
  View buttonStyle(S s) const { return buttonStyle(std::shared_ptr<const ButtonStyle>(std::make_shared<S>(std::move(s)))); }
  View toggleStyle(std::shared_ptr<const ToggleStyle> s) const;
  View pickerStyle(PickerStyle s) const;
  View transformEnvironment(std::function<void(EnvironmentValues&)> f) const;
  template <class T>
  View environment(const T& object) const {
    return transformEnvironment([p = &object](EnvironmentValues& e) { e.setObject(*p); });
  }
  View reduceMotion(bool on) const;
  // Texts and symbols inside draw as neutral rounded bars; layout is unchanged.
  View redacted(bool placeholder = true) const;

  // Identity and accessibility
  View id(uint64_t id) const;
  View id(std::string_view id) const;
  View help(std::string text) const;
  View accessibilityLabel(std::string label) const;
  // Names a group of elements that stay elements of their own (a page, a panel): a screen reader
  // says the name as it enters the group. Unlike a label, it speaks for none of what is inside.
  View accessibilityGroupLabel(std::string label) const;
  View accessibilityValue(std::string value) const;
  View accessibilityHint(std::string hint) const;
  View accessibilityHidden(bool hidden = true) const;
  View accessibilityCombine() const;
  View accessibilityIdentifier(std::string id) const;
  View accessibilityAddTraits(std::string trait) const;
  // Elements this view makes only when accessibility asks (count, then one by index).
  View accessibilityChildren(std::shared_ptr<const struct LazyAccessibilityChildren> children) const;

  // Input
  View onTapGesture(std::function<void()> action) const;
  View onTapGesture(int count, std::function<void(Point location)> action) const;
  // `action` on a click and `doubleClickAction` instead on the second click of a double click (a
  // row that selects on a click and opens on a double click).
  View onTapGesture(std::function<void()> action, std::function<void()> doubleClickAction) const;
  View onHover(std::function<void(bool)> action) const;
  View onContinuousHover(std::function<void(std::optional<Point>)> action) const;
  View onDrag(DragHandlers handlers) const;
  // A drag recognised together with the gestures of the views inside (press tracking around a
  // button: a minimum distance of 0 reports the press at pointer-down).
  View simultaneousDrag(DragHandlers handlers) const;
  View onScrollWheel(std::function<void(double dx, double dy)> action) const;
  View onMagnify(std::function<void(double scale)> action) const;
  View onKeyPress(std::function<KeyResult(const KeyPress&)> action) const;
  View focusable(bool on = true) const;
  // Ties keyboard focus to a flag: true focuses the first focusable view inside (a text field),
  // focus arriving inside sets it, focus leaving clears it, a change to false takes focus away.
  View focused(Binding<bool> isFocused) const;
  View allowsHitTesting(bool enabled) const;
  View contentShape(const Shape& shape) const;
  View keyboardShortcut(KeyEquivalent key, EventModifiers modifiers = EventModifiers::command) const;
  View cursor(CursorShape shape) const;
  View contextMenu(std::vector<View> items) const;
  View popover(bool isPresented, std::function<void()> onDismiss, View content,
               Edge arrowEdge = Edge::bottom) const;

  // Lifecycle
  View onAppear(std::function<void()> action) const;
  View onDisappear(std::function<void()> action) const;
  View onChange(AnyValue value, std::function<void()> action) const;
  template <class T>
  View onChange(const T& value, std::function<void(const T& oldValue, const T& newValue)> action) const {
    return onChangeTyped(AnyValue(value), [action](const AnyValue& o, const AnyValue& n) {
      action(*o.get<T>(), *n.get<T>());
    });
  }
  View onChangeTyped(AnyValue value, std::function<void(const AnyValue&, const AnyValue&)> action) const;
  // Work tied to the view's life on the main executor; `id` changes restart it.
  View task(std::function<concurrency::Task<void>()> body) const;
  View task(AnyValue id, std::function<concurrency::Task<void>()> body) const;

  // Animation
  View animation(std::optional<Animation> animation, AnyValue value) const;
  View transition(Transition t) const;
  View matchedGeometryEffect(std::string id, uint64_t ns, bool isSource = true) const;

  // Generic wrapper helper for modifiers defined elsewhere.
  template <class N, class... A>
  View wrapped(A&&... a) const {
    return View(std::make_shared<const N>(*this, std::forward<A>(a)...));
  }

 private:
  std::shared_ptr<const ViewNode> node_;
};

using Views = std::vector<View>;

// Builders for the common containers and leaves.
View EmptyView();
View VStack(Views children);
View VStack(HAlign alignment, Views children);
View VStack(HAlign alignment, double spacing, Views children);
View VStack(double spacing, Views children);
View HStack(Views children);
View HStack(VAlign alignment, Views children);
View HStack(VAlign alignment, double spacing, Views children);
View HStack(double spacing, Views children);
View ZStack(Views children);
View ZStack(Alignment alignment, Views children);
View Group(Views children);
View Spacer(std::optional<double> minLength = std::nullopt);
View Divider();
View Color_(Color c);  // a colour as a view that fills what it is offered
View Fill(ShapeStyle s);
// A branch of a condition: each branch gets its own identity, so switching loses state.
View If(bool condition, View then, View otherwise = View());
View Switch(size_t which, Views branches);

// Repeats a row per item; identity per key.
View ForEach(size_t count, std::function<uint64_t(size_t)> key, std::function<View(size_t)> row);
View ForEach(size_t count, std::function<View(size_t)> row);  // identity by position
template <class T, class KeyFn, class RowFn>
View ForEach(std::shared_ptr<const std::vector<T>> data, KeyFn key, RowFn row) {
  size_t n = data->size();
  return ForEach(
      n, [data, key](size_t i) -> uint64_t { return std::hash<std::decay_t<decltype(key((*data)[i]))>>()(key((*data)[i])); },
      [data, row](size_t i) -> View { return row((*data)[i]); });
}
template <class T, class KeyFn, class RowFn>
View ForEach(const std::vector<T>& data, KeyFn key, RowFn row) {
  return ForEach(std::make_shared<const std::vector<T>>(data), key, row);
}

}  // namespace platform::ui
