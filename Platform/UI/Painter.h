#pragma once
// The one painter every node draws with: a QPainter plus the visible part in root coordinates,
// the frame time, and the current layer opacity.
#include <QPainter>
#include <QTransform>
#include <functional>
#include <optional>
#include <vector>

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
  // Set inside a clip by a path: the painter's clip then blends at its edges, and the region it
  // gives for it is only near it. Outside one every clip is of whole pixels.
  bool clippedByPath = false;
  // Maps this painter's world coordinates to the window's root coordinates, when painting for the
  // window (not into an effect's own picture): elements note where they were painted through it.
  std::optional<QTransform> toRoot;
  // The part of the window being painted, when only a part is: children that show nothing of it
  // are skipped.
  const Rect* damage = nullptr;
  // Its rectangles (root coordinates) when it is several, painted in one walk over the tree: a
  // child is painted when it shows some of them, and one that shows only one of them is painted
  // clipped to that one, so what it draws stays as small as that rectangle, not their box.
  const std::vector<Rect>* damageParts = nullptr;
  // Root coordinates to the device's, as the walk began.
  QTransform rootToDevice;
  // Runs `draw` once clipped to each damaged rectangle that `area` (in the painter's present
  // coordinates, and a pixel around it) meets, or once when what is painted is one rectangle: for
  // what draws as much as the clip's box lets it (a canvas, an effect's picture, a shape's outline).
  void eachDamagePart(const Rect& area, const std::function<void()>& draw);
  // An opaque picture expected to be laid over part of what is painted (OpaqueCover.h): what is
  // painted before it is clipped to the rest. `underCover` is set inside such clipped painting.
  OpaqueCover* cover = nullptr;
  bool underCover = false;
  // The cover when `el` is its element, noted as reached: what is painted after it is not under it.
  OpaqueCover* reachCover(const Element& el);
  // The device pixels this paint may change (the damage, cut by the window's system clip).
  QRegion damagePixels;
  // From the pixels the painter's engine writes to the painter's device pixels (its world without a
  // transform, which damagePixels and the covers speak): a window's widget paints into its backing
  // store's image at its place in the window, below the menu bar, where straight fills and the
  // engine's system clip count their pixels.
  QTransform engineToDevice;
  // `el` laid opaque pixels over `laid` (the engine's pixels, as a straight fill reports them):
  // where that is every damaged pixel of its box, the next frame may paint what lies under it only
  // around it.
  void noteOpaqueFill(Element& el, const QRegion& laid);
  // Runs `draw` clipped to `part` (root coordinates), as the only part being painted.
  void withinPart(const Rect& part, const std::function<void()>& draw);
};

QRectF toQRect(const Rect& r);

// What placeholder redaction draws in place of a text line or a symbol: a neutral rounded bar.
void paintRedactedBar(Painter& p, const Rect& r);

}  // namespace platform::ui
