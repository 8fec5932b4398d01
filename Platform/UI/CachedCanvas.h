#pragma once
// A canvas that keeps the pixels of its picture between frames, for drawings that cost more than
// copying them: a large scrolled waterfall, a graph under an animated layer, small charts that a
// screen renders again on every frame with the same inputs.
//
// What the kept pixels show is the picture: the canvas's key (or, without a key, the view of the
// canvas: a new view is a new picture), its size, the device scale, where it lands between two
// device pixels, and the foreground colour. Only the visible part is kept, and a paint of a part
// of what is kept (a layer effect rendering around a change) lays those pixels. A frame that shows the
// same picture copies the kept pixels; one that shows another part of it (a scroll) copies what
// the two parts share and draws only what comes into view, with the painter clipped to it
// (visibleRect() is still all that shows). So `draw` must draw each pixel the same way whatever
// shows: it may skip what lies outside the painter's clip, but what it draws inside may not
// depend on what shows.
//
// A key says the picture will be shown again: its first paint is kept. Without one, the first
// paint of a new view, and a paint that shares no pixel with the kept ones, draw straight onto
// the page; the pixels are kept from the second paint of the same part on, so a canvas whose
// view is made anew on every frame costs no more than a plain one.
//
// The kept pixels are laid over with the painter's opacity, as one layer.
//
// Parts that follow state kept outside the view tree (a highlight under the pointer) are live:
// the rectangles `liveParts` names at paint time are drawn afresh every frame by `drawLive`, with
// the painter clipped to each of them (whole device pixels), in place of the kept pixels there.
// `drawLive` draws the picture as it is now; visibleRect() is all that shows, as for `draw`.
// A `CanvasRepaint` given to the canvas asks for such a frame without rendering any view again.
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

using CanvasDrawing = std::function<void(GraphicsContext&, Size)>;

struct CachedCanvasContent {
  // What the picture depends on besides the size; empty for a picture that belongs to the view.
  AnyValue key;
  CanvasDrawing draw;
  // In canvas coordinates, asked for at every paint.
  std::function<std::vector<Rect>()> liveParts;
  CanvasDrawing drawLive;
  CanvasRepaint repaint;
};

View CachedCanvas(CachedCanvasContent content);
// A picture that depends only on `key` and the size.
View CachedCanvas(AnyValue key, CanvasDrawing draw);
// A picture that belongs to the view: a new view of the canvas draws afresh.
View CachedCanvas(CanvasDrawing draw);

}  // namespace platform::ui
