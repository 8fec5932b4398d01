#pragma once
// What the lazy stacks of equal items (rows of a vertical list, columns of a horizontal one) share:
// the slot that remembers which item each made child shows, and keeping the children of items
// still there when a new description comes.
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UI/Element.h"

namespace platform::ui {

struct UniformItemsSlot : ElementSlot {
  std::vector<size_t> indices;  // the item index of each child, in child order
};

// Children on show that are still the same item (same index below `count`, same key) get the
// item's new description; the others go, and layout makes whatever comes into view.
template <class KeyOf, class Describe>
void keepItemsStillShown(Element& el, size_t count, const KeyOf& keyOf, const Describe& describe) {
  auto& s = el.slotAs<UniformItemsSlot>();
  std::vector<std::unique_ptr<Element>> kept;
  std::vector<size_t> indices;
  for (size_t j = 0; j < el.children.size() && j < s.indices.size(); ++j) {
    const size_t i = s.indices[j];
    if (i >= count || keyOf(i) != el.children[j]->key) continue;
    el.children[j]->update(describe(i), el.env);
    kept.push_back(std::move(el.children[j]));
    indices.push_back(i);
  }
  el.children = std::move(kept);
  s.indices = std::move(indices);
}

}  // namespace platform::ui
