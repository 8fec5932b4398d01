// Keyboard focus tied to a Boolean flag (`.focused(binding)`), and the view that takes it while
// nothing holds it (`defaultFocus`).
#include "Platform/UI/Component.h"
#include "Platform/UI/DefaultFocus.h"
#include "Platform/UI/Nodes.h"

#include <QPainterPath>
#include <algorithm>

namespace platform::ui {

namespace {

bool isInside(const Element* e, const Element& ancestor) {
  for (; e; e = e->parent)
    if (e == &ancestor) return true;
  return false;
}

// Whether the element is not on show: inside a candidate of a view-that-fits that was not chosen
// (or anything else that takes no clicks). Such a binding neither takes focus nor clears its flag.
bool dormant(const Element& e) {
  for (const Element* x = &e; x; x = x->parent)
    if (x->hitTestingDisabled) return true;
  return false;
}

Element* firstFocusable(Element& root) {
  Element* found = nullptr;
  root.visit([&](Element& e) {
    if (found) return;
    if (auto* in = e.node ? e.node->input() : nullptr; in && in->focusable && !e.hitTestingDisabled) found = &e;
  });
  return found;
}

class FocusBindingNode : public KindedModifier<FocusBindingNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  FocusBindingNode(View c, Binding<bool> b) : KindedModifier(std::move(c)), binding(std::move(b)) {}
  struct Slot : ElementSlot {
    bool last = false;
  };
  void update(Element& el) const override {
    ModifierNode::update(el);
    auto& slot = el.slotAs<Slot>();
    Binding<bool> flag = binding;
    el.host.watchFocus(el, [flag, ref = el.ref()](Element* focused) {
      Element* self = ref.get();
      if (!self || dormant(*self)) return;
      const bool inside = isInside(focused, *self);
      if (flag.get() != inside) flag.set(inside);
    });
    const bool want = binding.get();
    const bool inside = isInside(el.host.focused(), el);
    if (dormant(el)) {
      slot.last = want;
      return;
    }
    if (want && !inside) {
      if (Element* target = firstFocusable(el)) el.host.setFocus(target);
    } else if (!want && inside && slot.last) {
      el.host.setFocus(nullptr);
    }
    slot.last = want;
  }
  const char* debugName() const override { return "FocusBinding"; }
  Binding<bool> binding;
};

class DefaultFocusNode : public KindedModifier<DefaultFocusNode> {
 public:
  using KindedModifier::KindedModifier;
  bool paintsLike(const ViewNode&) const override { return true; }
  struct Slot : ElementSlot {
    bool appeared = false;
  };
  void update(Element& el) const override {
    ModifierNode::update(el);
    auto& slot = el.slotAs<Slot>();
    if (slot.appeared) return;
    slot.appeared = true;
    if (el.host.focused() || dormant(el)) return;
    if (Element* target = firstFocusable(el)) el.host.setFocus(target);
  }
  const char* debugName() const override { return "DefaultFocus"; }
};

}  // namespace

View View::focused(Binding<bool> isFocused) const { return wrapped<FocusBindingNode>(std::move(isFocused)); }

View defaultFocus(View content) { return content.wrapped<DefaultFocusNode>(); }

void paintRedactedBar(Painter& p, const Rect& r) {
  if (r.width <= 0 || r.height <= 0) return;
  p.q.save();
  p.q.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath path;
  const double radius = std::min(4.0, r.height / 2);
  path.addRoundedRect(toQRect(r), radius, radius);
  // Mid grey at low opacity reads as a placeholder on light and dark backgrounds alike.
  p.q.fillPath(path, QColor(128, 128, 132, 64));
  p.q.restore();
}

View View::redacted(bool placeholder) const {
  return transformEnvironment([placeholder](EnvironmentValues& e) { e.redactedPlaceholder = placeholder; });
}

}  // namespace platform::ui
