#pragma once
// Named colour and layer effects computed on the CPU, deterministic (same input, same pixels) and
// cached. An unknown name leaves the image unchanged and `apply` returns false.
//
// Names: "observatoryGrain", "classicGrain" (arguments: intensity), "onboardingFlux",
// "onboardingOrbit", "onboardingConstellation", "onboardingLattice", "onboardingDepthField",
// "onboardingCircuitBoard" (arguments: size (w, h) in points, time in seconds) and "spanActiveGlow"
// (a layer effect; arguments: size, time, reach in points (up to 30), strength, error colour,
// accent colour; a steady glow, whatever the time). The size may be left out (the image's size is used); floats are read in order
// whatever sizes and colours stand between them.
//
// Use from the view toolkit:
//  - a colour effect over a flat fill (the usual case: a canvas colour with grain, a backdrop with
//    an animated picture): `filled(name, pixelSize, fill, args, dpr)` returns a cached image to
//    draw; with the same size, fill and arguments it costs one hash lookup.
//  - a colour or layer effect over rendered content: render the content into a premultiplied
//    ARGB32 QImage, then `apply(name, image, args, dpr)`.
//  - blur(image, radius) and shadow(path, ...) for shadows, glows and blurred backdrops.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include <QColor>
#include <QImage>

class QPainter;
class QPainterPath;
class QRectF;

namespace platform::ui::effects {

using Float2 = std::array<float, 2>;
// One argument as a shader would take it: a float, a pair of floats or a colour.
using Argument = std::variant<float, Float2, QColor>;

enum class EffectKind : std::uint8_t { colorEffect, layerEffect };

bool isKnown(std::string_view name);
std::span<const std::string_view> knownNames();
EffectKind kindOf(std::string_view name);  // colorEffect for unknown names
// Whether the effect takes a time (its first float) that its pixels do not follow, so that two
// runs whose arguments differ only there give the same pixels (the glow: its content moves, it
// does not). False for unknown names.
bool standsStillInTime(std::string_view name);

// Runs the effect over `image` in place (converted to ARGB32 premultiplied if needed). Pixel
// positions are handed to the effect in points (pixel / devicePixelRatio). Returns false and
// leaves the image untouched for an unknown name or an empty image.
bool apply(std::string_view name, QImage& image, std::span<const Argument> arguments, qreal devicePixelRatio = 1);

// The effect over a rectangle of `pixelSize` filled with `fill`, cached per (name, size, fill,
// arguments, ratio). Smooth pictures (the onboarding backdrops) come at a reduced pixel size with
// a device pixel ratio that keeps their size in points (pixelSize / devicePixelRatio): draw them
// into their target rectangle (drawImage(rect, image)) and the painter scales them. A null image
// for an unknown name.
QImage filled(std::string_view name, QSize pixelSize, const QColor& fill, std::span<const Argument> arguments,
              qreal devicePixelRatio = 1);

// Draws `picture`, an opaque picture made at a reduced size (filled() of a smooth effect), into
// `target` (painter coordinates) as QPainter::drawImage(target, picture) would, enlarging it
// straight into the painter's pixels with bands of rows spread over the worker pool: bilinear
// when the painter's SmoothPixmapTransform hint is on, else the nearest pixel. Returns false,
// having drawn nothing, where it cannot stand for the painter's draw: translucent pixels, a
// device other than an ARGB32 or RGB32 image at ratio 1, a transform other than a scale and a
// move, a target off whole device pixels, opacity, a composition other than source-over, or a
// clip that is not one rectangle.
bool drawEnlarged(QPainter& painter, const QRectF& target, const QImage& picture);

// Whether every pixel of `picture` is opaque: an RGB32 picture, or a premultiplied one with no
// alpha below 255 (other formats count as not opaque).
bool isOpaque(const QImage& picture);

// Gaussian blur of `source` with a standard deviation of radius / 2 (so `radius` reads like a
// shadow radius); the result is larger by the blur's reach on every side (see blurMargin).
// Cached per (source.cacheKey(), radius).
QImage blur(const QImage& source, qreal radius);
int blurMargin(qreal radius);

// A blurred shadow of a filled shape, cached per (shape, colour, radius, ratio). The image covers
// shape.boundingRect() grown by blurMargin(radius) on every side (in pixels, scaled by the ratio);
// `origin` receives the top-left corner of that area in the shape's coordinates.
QImage shadow(const QPainterPath& shape, const QColor& colour, qreal radius, qreal devicePixelRatio, QPointF* origin);

struct CacheStats {
  std::uint64_t hits = 0;
  std::uint64_t misses = 0;
  std::size_t entries = 0;
};
CacheStats cacheStats();
void clearCaches();

}  // namespace platform::ui::effects
