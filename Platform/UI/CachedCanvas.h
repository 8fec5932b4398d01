#pragma once
// A canvas that keeps its picture between frames. `draw` paints the picture of `key`; while the
// key, the canvas's size and where it lands in device pixels stay the same, a frame copies the
// kept pixels of what shows instead of drawing again. Only the visible part is ever drawn or kept.
//
// Parts that follow state kept outside the view tree (a highlight under the pointer) are `live`:
// the rectangles `liveParts` names at paint time are drawn afresh every frame by `drawLive`,
// with the painter clipped to each of them (whole device pixels), in place of the kept pixels
// there. `drawLive` draws the picture as it is now; visibleRect() is all that shows, as for
// `draw`, and it may skip what lies outside the painter's clip. A `CanvasRepaint` given to the canvas asks
// for such a frame without rendering any view again.
//
// A transform other than a scale and a move (a rotation) draws straight through, every frame.
#include <functional>
#include <memory>
#include <vector>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Element.h"

namespace platform::ui {

// Asks the host that last painted the canvas it was given to paint again; a no-op before the
// canvas was painted and once it is gone.
class CanvasRepaint {
 public:
  CanvasRepaint() : target_(std::make_shared<ElementRef>()) {}
  void request() const;
  // Used by the canvas when it paints.
  void bind(Element& el) const { *target_ = el.ref(); }

 private:
  std::shared_ptr<ElementRef> target_;
};

struct CachedCanvasContent {
  AnyValue key;
  std::function<void(GraphicsContext&, Size)> draw;
  // In canvas coordinates, asked for at every paint.
  std::function<std::vector<Rect>()> liveParts;
  std::function<void(GraphicsContext&, Size)> drawLive;
  CanvasRepaint repaint;
};

View CachedCanvas(CachedCanvasContent content);

}  // namespace platform::ui
