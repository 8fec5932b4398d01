#include "Skorvel/Playgrounds/Settings/VercelTriangle.h"

#include <QPainterPath>

namespace skorvel::settingsplayground {

platform::ui::Shape VercelTriangle() {
  return platform::ui::PathShape([](const platform::ui::Rect& r) {
    QPainterPath path;
    path.moveTo(r.x + r.width / 2, r.y);
    path.lineTo(r.x + r.width, r.y + r.height);
    path.lineTo(r.x, r.y + r.height);
    path.closeSubpath();
    return path;
  });
}

}  // namespace skorvel::settingsplayground
