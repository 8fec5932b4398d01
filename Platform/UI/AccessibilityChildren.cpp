/*
 * Finds the element that offers lazy children for a given element, then answers for their count,
 * one child or its action. Each call searches afresh and holds no state, so the index is checked
 * against the current count every time.
 */
#include "Platform/UI/AccessibilityChildren.h"

namespace platform::ui {

namespace {
// The element whose modifier offers the children: the one found, or one in the single-child
// chain of wrappers around or inside it.
Element* owner(Element& e) {
  auto offers = [](Element* x) {
    auto* a = x->node ? x->node->accessibility() : nullptr;
    return a && a->lazyChildren;
  };
  for (Element* x = &e; x; x = x->parent) {
    if (offers(x)) return x;
    // A parent with several children is not a plain wrapper: its offer covers the siblings too, so
    // the climb stops before looking at it.
    if (x->parent && x->parent->children.size() != 1) break;
  }
  for (Element* x = &e; x; x = x->children.size() == 1 ? x->children[0].get() : nullptr)
    if (offers(x)) return x;
  return nullptr;
}
}  // namespace

const LazyAccessibilityChildren* lazyAccessibilityChildren(Element& e) {
  Element* o = owner(e);
  return o ? o->node->accessibility()->lazyChildren.get() : nullptr;
}

std::size_t accessibilityChildCount(Element& e) {
  const auto* c = lazyAccessibilityChildren(e);
  return c && c->count ? c->count() : 0;
}

std::optional<AccessibilityElementInfo> accessibilityChild(Element& e, std::size_t i) {
  const auto* c = lazyAccessibilityChildren(e);
  if (!c || !c->count || !c->element || i >= c->count()) return std::nullopt;
  AccessibilityElementInfo info = c->element(i);
  const Element* o = owner(e);
  // The child's frame is relative to the owner, which may be a wrapper and not `e`. With the owner
  // at (20, 100), a child at (0, 44) lands at (20, 144).
  info.frame = info.frame.offsetBy(o->frame.x, o->frame.y);
  return info;
}

bool performAccessibilityDefaultAction(Element& e, std::size_t i) {
  const auto* c = lazyAccessibilityChildren(e);
  if (!c || !c->count || !c->activate || i >= c->count()) return false;
  c->activate(i);
  return true;
}

}  // namespace platform::ui
