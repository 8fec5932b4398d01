#pragma once
// What the scroll-bar benchmarks ask of a page: its main list (the largest scroll view on show),
// where that list's thumb is held, and whether its last row shows at its bottom.
#include <cstring>

#include "Platform/UI/Element.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/ViewHost.h"
#include "Platform/UI/ViewNode.h"

namespace skorvel::bench {

inline platform::ui::Element* mainScrollView(platform::ui::ViewHost& host) {
  platform::ui::Element* found = nullptr;
  double area = 0;
  host.rootElement()->visit([&](platform::ui::Element& e) {
    if (!e.node || std::strcmp(e.node->debugName(), "ScrollView") != 0) return;
    const double a = e.frame.width * e.frame.height;
    if (a > area) found = &e, area = a;
  });
  return found;
}

// A point on the vertical thumb while the list is at its top, and one past the foot of its track.
inline platform::ui::Point thumbAtTop(const platform::ui::Element& list) { return {list.frame.maxX() - 4, list.frame.y + 8}; }
inline platform::ui::Point pastTheFoot(const platform::ui::Element& list) { return {list.frame.maxX() - 4, list.frame.maxY() + 40}; }

// The content's foot at the list's foot: the last row shows at the bottom.
inline bool showsTheEnd(const platform::ui::Element& list) {
  return !list.children.empty() && std::abs(list.children[0]->frame.maxY() - list.frame.maxY()) < 0.5;
}

}  // namespace skorvel::bench
