#pragma once
// Reading the lazy accessibility children of a view (see View::accessibilityChildren): how many
// there are, one of them with its frame in root coordinates, and its default action. Nothing is
// built until it is asked for.
#include <cstddef>
#include <optional>

#include "Platform/UI/Nodes.h"

namespace platform::ui {

// The lazy children the element (or the modifier chain right around it) offers; nullptr if none.
const LazyAccessibilityChildren* lazyAccessibilityChildren(Element& e);
std::size_t accessibilityChildCount(Element& e);
// Child `i` with its frame moved into root coordinates; nothing past the count.
std::optional<AccessibilityElementInfo> accessibilityChild(Element& e, std::size_t i);
// Runs child `i`'s default action; false when there is no such child or no action.
bool performAccessibilityDefaultAction(Element& e, std::size_t i);

}  // namespace platform::ui
