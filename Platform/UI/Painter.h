#pragma once
// The one painter every node draws with: a QPainter plus the visible part in root coordinates,
// the frame time, and the current layer opacity.
#include <QPainter>
#include <QTransform>
#include <optional>

#include "Platform/UI/Geometry.h"

namespace platform::ui {

class Element;
struct OpaqueCover;

class Painter {
 public:
  Painter(QPainter& q, Rect visible, double time) : q(q), visible(visible), time(time) {}
  QPainter& q;
  Rect visible;  // what needs painting, in root coordinates (clips and scroll viewports narrow it)
  double time;
  // Paints `child` unless it lies wholly outside what is visible.
  void paintChild(Element& child);
  bool cull = false;  // set inside scroll views, where far-off content is skipped
  // Maps this painter's world coordinates to the window's root coordinates, when painting for the
  // window (not into an effect's own picture): elements note where they were painted through it.
  std::optional<QTransform> toRoot;
  // The part of the window being painted, when only a part is: children that show nothing of it
  // are skipped.
  const Rect* damage = nullptr;
  // An opaque picture expected to be laid over part of what is painted (OpaqueCover.h): what is
  // painted before it is clipped to the rest. `underCover` is set inside such clipped painting.
  OpaqueCover* cover = nullptr;
  bool underCover = false;
};

QRectF toQRect(const Rect& r);

// What placeholder redaction draws in place of a text line or a symbol: a neutral rounded bar.
void paintRedactedBar(Painter& p, const Rect& r);

}  // namespace platform::ui
