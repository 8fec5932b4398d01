#pragma once
// A canvas that keeps the pixels of its visible part and draws them again while nothing about the
// paint changes: the same node (a new view of it draws afresh), frame, visible part, device
// transform, opacity and foreground colour. For drawings that cost more than copying their pixels
// and sit under something that repaints on every frame (an animated layer above a large graph),
// so that those frames cost only what moves.
//
// The drawing closure must depend only on what it captured and the size: it is not called again
// for a repeated paint, so it may not read the time or outside state. The first paint of a new
// situation draws directly; the pixels are kept when the same situation is painted a second time,
// so a scroll, which changes it on every frame, costs nothing extra. Transforms other than a
// translation by whole device pixels and a uniform scale always draw directly. Kept pixels are
// blended into a clear layer first, which rounds semi-transparent edges at most one level apart
// from drawing in place.
#include <functional>

#include "Platform/UI/Canvas.h"

namespace platform::ui {

View RetainedCanvas(std::function<void(GraphicsContext&, Size)> draw);

}  // namespace platform::ui
