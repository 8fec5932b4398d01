#include "Platform/UI/TextDecoration.h"

#include "Platform/UI/Shape.h"

namespace platform::ui {

View strikethrough(View text, Color color, double thickness) {
  // Through the middle of the line box, which for one line of text lies near half the x-height.
  return text.overlay(Rectangle().fill(color).frame(FrameBounds{.maxWidth = infinity, .minHeight = thickness, .maxHeight = thickness})
                          .allowsHitTesting(false)
                          .accessibilityHidden(true));
}

}  // namespace platform::ui
