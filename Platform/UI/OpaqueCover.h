#pragma once
// An opaque kept picture laid as a copy replaces every pixel under it, so whatever a frame paints
// there before it is lost: the window's background, a backdrop, the layers beneath. A frame that
// repeats one (an animation that paints the whole window over a still sky, on every tick) paints
// what comes before the picture only around it. The picture is known from the frame before; as
// it is laid it confirms that it covered those pixels again, and when it did not (it changed,
// moved, went or was cut by a clip), the part is painted again in full, so what shows is always
// what painting everything would show.
#include <QRect>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Platform/UI/Element.h"
#include "Platform/UI/Geometry.h"

namespace platform::ui {

struct OpaqueCover {
  const Element* element = nullptr;  // the picture's element
  std::vector<const Element*> ancestors;  // its own ancestors, painted in place around it
  QRect pixels;                      // device pixels it covered in the frame before
  Rect rootArea;                     // the same in root coordinates, shrunk to whole points
  QRegion around;                    // the part painted, in device pixels, less `pixels`
  bool passed = false;               // the picture's element was reached
  bool confirmed = false;            // and laid its copy over all of `pixels`
  // Something painted before it read the pixels it paints over (a material blurring what lies
  // behind it): those pixels were not painted yet, so the part is painted again in full.
  bool readUnder = false;
  // Whether `e` is painted before the picture is laid over it, and so only around the picture.
  bool paintsBelow(const Element& e) const {
    return !passed && &e != element && std::find(ancestors.begin(), ancestors.end(), &e) == ancestors.end();
  }
};

// Where a frame laid its largest opaque copy, for the next frame to paint around.
struct OpaqueCoverHint {
  ElementRef element;
  QRect pixels;
  const void* device = nullptr;  // the painter's device and transform at the start of the paint
  QTransform transform;
};

// How many paints went around an opaque picture, and how many of those had to be painted again
// in full because the picture did not cover its pixels again (tests, benchmarks).
std::uint64_t opaqueCoversUsed();
std::uint64_t opaqueCoversMissed();

}  // namespace platform::ui
