#pragma once
// Shared helpers of the effect implementations: argument reading, hashing noise, pixel access.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include <QColor>
#include <QImage>

#include "Platform/UI/Effects/Effects.h"

namespace platform::ui::effects::detail {

// What an effect gets besides the image: its arguments and the size of one pixel in points.
struct EffectInput {
  std::span<const Argument> arguments;
  qreal pointsPerPixel = 1;
  // The effect's view size in points (from the first (w, h) argument, or the image size).
  float width = 0;
  float height = 0;
  // Every pixel starts opaque (a flat opaque fill): light added to it stays within its alpha.
  bool opaque = false;
};

using EffectFunction = void (*)(QImage& image, const EffectInput& input);

struct EffectEntry {
  std::string_view name;
  EffectKind kind;
  EffectFunction function;
  int filledDivisor;  // `filled` computes at 1/divisor of the size and scales up (smooth pictures)
  bool takesSize;      // reads a (w, h) argument
  int tile = 0;        // > 0: the output over a flat fill repeats with this period in pixels
  // Fields smooth over many points are computed at the same sampling in points at every pixel
  // ratio: the divisor grows with the ratio (at ratio 2 a picture of half the pixels per side
  // again), which the enlarging hides.
  bool divisorPerPoint = false;
  // Takes a time (its first float) that its pixels do not follow: what moves in it is its content.
  bool standsStillInTime = false;
};

constexpr std::uint32_t kGrainTile = 256;

inline float floatArg(std::span<const Argument> args, std::size_t i, float fallback) {
  if (i < args.size()) {
    if (auto f = std::get_if<float>(&args[i])) return *f;
  }
  return fallback;
}
// The n-th float among the arguments, skipping sizes and colours, so that (size, t) and a bare
// (t) both read t as scalar 0.
inline float scalarArg(std::span<const Argument> args, std::size_t n, float fallback) {
  for (const auto& a : args) {
    if (auto f = std::get_if<float>(&a)) {
      if (n == 0) return *f;
      --n;
    }
  }
  return fallback;
}
inline Float2 float2Arg(std::span<const Argument> args, std::size_t i, Float2 fallback) {
  if (i < args.size()) {
    if (auto f = std::get_if<Float2>(&args[i])) return *f;
  }
  return fallback;
}
inline QColor colorArg(std::span<const Argument> args, std::size_t i, QColor fallback) {
  if (i < args.size()) {
    if (auto c = std::get_if<QColor>(&args[i])) return *c;
  }
  return fallback;
}

// Integer hash of a lattice point (deterministic on every platform).
inline std::uint32_t hash3(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}
// Uniform in [0, 1).
inline float unit(std::uint32_t h) { return static_cast<float>(h >> 8) * (1.0f / 16777216.0f); }

inline float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Smooth value noise in [0, 1].
inline float valueNoise(float x, float y, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<std::uint32_t>(static_cast<std::int32_t>(fx));
  const auto iy = static_cast<std::uint32_t>(static_cast<std::int32_t>(fy));
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = unit(hash3(ix, iy, seed)), b = unit(hash3(ix + 1, iy, seed));
  const float c = unit(hash3(ix, iy + 1, seed)), d = unit(hash3(ix + 1, iy + 1, seed));
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

struct Rgb {
  float r = 0, g = 0, b = 0;
};
inline Rgb rgbOf(const QColor& c) { return {float(c.redF()), float(c.greenF()), float(c.blueF())}; }

// Adds light `add` (0..1 per channel, premultiplied into the pixel's alpha) to one pixel.
inline QRgb addLight(QRgb px, Rgb add, float amount) {
  const int a = qAlpha(px);
  const float fa = a / 255.0f;
  auto ch = [&](int v, float l) {
    const float out = v + l * amount * 255.0f * fa;
    return static_cast<int>(std::clamp(out + 0.5f, 0.0f, static_cast<float>(a)));
  };
  return qRgba(ch(qRed(px), add.r), ch(qGreen(px), add.g), ch(qBlue(px), add.b), a);
}

// Shifts every channel by `delta` (-1..1) in the pixel's alpha range.
inline QRgb shiftPixel(QRgb px, float dr, float dg, float db) {
  const int a = qAlpha(px);
  auto ch = [&](int v, float d) {
    return static_cast<int>(std::clamp(v + d * 255.0f * (a / 255.0f) + 0.5f, 0.0f, static_cast<float>(a)));
  };
  return qRgba(ch(qRed(px), dr), ch(qGreen(px), dg), ch(qBlue(px), db), a);
}

// Effect functions, one file each family.
void observatoryGrain(QImage& image, const EffectInput& input);
void classicGrain(QImage& image, const EffectInput& input);
void onboardingFlux(QImage& image, const EffectInput& input);
void onboardingOrbit(QImage& image, const EffectInput& input);
void onboardingConstellation(QImage& image, const EffectInput& input);
void onboardingLattice(QImage& image, const EffectInput& input);
void onboardingDepthField(QImage& image, const EffectInput& input);
void onboardingCircuitBoard(QImage& image, const EffectInput& input);
void spanActiveGlow(QImage& image, const EffectInput& input);

// Empties the layers that effects keep between frames (part of effects::clearCaches()).
void clearLayerCaches();

// Blur of a premultiplied image in place (three box passes per axis approximate the Gaussian).
void blurInPlace(QImage& image, qreal sigma);

}  // namespace platform::ui::effects::detail
