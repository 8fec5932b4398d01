#include "Platform/Host/Content.h"

#include "Platform/Host/WheelScrollLines.h"

namespace platform::host {

void Content::wheel(QPointF p, QPointF notches, QPointF points) {
  // The view toolkit's line (platform::ui::scrollLineLength).
  constexpr double kLinePoints = 20;
  const QPointF moved = points + notches * (kLinePoints * wheelScrollLines());
  scrollWheel(p, moved.x(), moved.y());
}

}  // namespace platform::host
