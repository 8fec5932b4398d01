#include "Skorvel/Pages/Workspace/VercelTriangle.h"

namespace skorvel {

QPainterPath vercelTrianglePath(const platform::ui::Rect& rect) {
  QPainterPath path;
  path.moveTo(rect.x + rect.width / 2, rect.y);
  path.lineTo(rect.x + rect.width, rect.y + rect.height);
  path.lineTo(rect.x, rect.y + rect.height);
  path.closeSubpath();
  return path;
}

platform::ui::Shape VercelTriangle() { return platform::ui::PathShape(vercelTrianglePath); }

}  // namespace skorvel
