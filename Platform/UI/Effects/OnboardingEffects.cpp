// The moving pictures of the onboarding screens: light drawn over the backdrop fill. Each is a
// pure function of (pixel position, size, time), so a frame is reproducible from its time.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "Platform/UI/Effects/EffectSupport.h"

namespace platform::ui::effects::detail {
namespace {

constexpr Rgb kAccent{0.43f, 0.47f, 0.98f};
constexpr Rgb kCyan{0.13f, 0.83f, 0.93f};
constexpr Rgb kViolet{0.70f, 0.42f, 0.98f};
constexpr Rgb kAmber{1.0f, 0.66f, 0.28f};
constexpr Rgb kWhite{0.92f, 0.94f, 1.0f};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb add(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

struct Pt {
  float x = 0, y = 0;
};
float dist2(Pt a, Pt b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

float segmentDistance(Pt p, Pt a, Pt b) {
  const float vx = b.x - a.x, vy = b.y - a.y;
  const float len2 = vx * vx + vy * vy;
  float t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const float dx = p.x - (a.x + vx * t), dy = p.y - (a.y + vy * t);
  return std::sqrt(dx * dx + dy * dy);
}

float glow(float d2, float radius) { return std::exp(-d2 / (radius * radius)); }

float timeArg(const EffectInput& in) { return scalarArg(in.arguments, 0, 0); }

// Runs `shade(point) -> light` over every pixel and adds the light.
template <class Shade>
void shadeImage(QImage& image, const EffectInput& in, Shade&& shade) {
  const float ppp = static_cast<float>(in.pointsPerPixel);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    const float py = (y + 0.5f) * ppp;
    for (int x = 0; x < image.width(); ++x) {
      const Rgb light = shade(Pt{(x + 0.5f) * ppp, py});
      row[x] = addLight(row[x], light, 1.0f);
    }
  }
}

float vignette(Pt p, float w, float h) {
  const float dx = p.x / std::max(w, 1.0f) - 0.5f, dy = p.y / std::max(h, 1.0f) - 0.5f;
  return 1.0f - std::clamp((dx * dx + dy * dy) * 1.6f, 0.0f, 0.7f);
}

}  // namespace

// Slow aurora-like bands flowing over the upper part of the window.
void onboardingFlux(QImage& image, const EffectInput& in) {
  const float t = timeArg(in);
  const float w = in.width, h = in.height, m = std::max({w, h, 1.0f});
  shadeImage(image, in, [&](Pt p) {
    const float ux = p.x / m, uy = p.y / m;
    const float n1 = valueNoise(ux * 2.2f + t * 0.04f, uy * 2.2f - t * 0.03f, 11);
    const float n2 = valueNoise(ux * 4.5f - t * 0.06f, uy * 4.5f + t * 0.05f, 23);
    const float warp = n1 * 2.4f + n2 * 0.8f;
    const float band = std::sin(uy * 6.0f + warp * 3.0f + t * 0.35f);
    const float b = std::pow(1.0f - std::fabs(band), 6.0f) * (0.55f + 0.45f * n2);
    const float cx = p.x / std::max(w, 1.0f) - 0.62f, cy = p.y / std::max(h, 1.0f) - 0.28f;
    const float mask = smoothstep(0.95f, 0.05f, std::sqrt(cx * cx + cy * cy) * 1.25f);
    const Rgb colour = mix(kAccent, kCyan, smoothstep(0.3f, 0.8f, n1));
    return add(scale(colour, b * mask * 0.5f), scale(mix(kViolet, kAccent, n2), mask * 0.06f));
  });
}

// Tilted orbits around a hub; one body per stage, the current stage's body bright and linked.
void onboardingOrbit(QImage& image, const EffectInput& in) {
  const float t = timeArg(in);
  const float w = in.width, h = in.height;
  const Pt c{w * 0.5f, h * 0.5f};
  const float R = std::min(w, h * 1.6f) * 0.44f;
  constexpr float kTilt = 0.5f;
  constexpr int kBodies = 5;
  const int active = static_cast<int>(std::floor(std::max(0.0f, t) / 2.4f)) % kBodies;
  std::array<Pt, kBodies> bodies{};
  std::array<float, kBodies> radii{};
  for (int k = 0; k < kBodies; ++k) {
    radii[static_cast<std::size_t>(k)] = R * (0.28f + 0.18f * k);
    const float speed = 0.55f / (1.0f + 0.6f * k);
    const float a = t * speed + k * 1.9f;
    bodies[static_cast<std::size_t>(k)] = {c.x + radii[static_cast<std::size_t>(k)] * std::cos(a),
                                           c.y + radii[static_cast<std::size_t>(k)] * std::sin(a) * kTilt};
  }
  const Pt link = bodies[static_cast<std::size_t>(active)];
  const float pulse = 0.75f + 0.25f * std::sin(t * 3.2f);
  shadeImage(image, in, [&](Pt p) {
    Rgb light{};
    const float dx = p.x - c.x, dy = (p.y - c.y) / kTilt;
    const float r = std::sqrt(dx * dx + dy * dy);
    for (int k = 0; k < kBodies; ++k) {
      const float off = (r - radii[static_cast<std::size_t>(k)]) * kTilt;
      light = add(light, scale(kAccent, glow(off * off, 0.9f) * 0.16f));
    }
    light = add(light, scale(kViolet, glow(dist2(p, c), 26.0f) * 0.35f + glow(dist2(p, c), 5.0f) * 0.6f));
    for (int k = 0; k < kBodies; ++k) {
      const float d2 = dist2(p, bodies[static_cast<std::size_t>(k)]);
      const bool isActive = k == active;
      const Rgb colour = isActive ? kCyan : (k % 2 ? kViolet : kAccent);
      light = add(light, scale(colour, glow(d2, isActive ? 14.0f : 7.0f) * (isActive ? 0.5f * pulse : 0.22f) +
                                           glow(d2, isActive ? 3.2f : 2.2f) * 0.9f));
    }
    const float dl = segmentDistance(p, c, link);
    light = add(light, scale(kCyan, glow(dl * dl, 0.9f) * 0.35f * pulse));
    return scale(light, vignette(p, w, h));
  });
}

// Fixed stars joined to their neighbours; a wave of light spreads outward from the first star.
void onboardingConstellation(QImage& image, const EffectInput& in) {
  const float t = timeArg(in);
  const float w = in.width, h = in.height;
  constexpr int kStars = 26;
  std::array<Pt, kStars> stars{};
  for (int i = 0; i < kStars; ++i) {
    const auto ui = static_cast<std::uint32_t>(i);
    stars[static_cast<std::size_t>(i)] = {w * (0.07f + 0.86f * unit(hash3(ui, 1, 77))),
                                         h * (0.1f + 0.8f * unit(hash3(ui, 2, 77)))};
  }
  stars[0] = {w * 0.2f, h * 0.3f};
  struct Edge {
    int a, b;
  };
  std::vector<Edge> edges;
  for (int i = 0; i < kStars; ++i) {
    // Link each star to its two nearest neighbours.
    int best[2] = {-1, -1};
    float bestD[2] = {1e30f, 1e30f};
    for (int j = 0; j < kStars; ++j) {
      if (j == i) continue;
      const float d = dist2(stars[static_cast<std::size_t>(i)], stars[static_cast<std::size_t>(j)]);
      if (d < bestD[0]) {
        best[1] = best[0], bestD[1] = bestD[0];
        best[0] = j, bestD[0] = d;
      } else if (d < bestD[1]) {
        best[1] = j, bestD[1] = d;
      }
    }
    for (int b : best) {
      if (b < 0) continue;
      const bool dup = std::any_of(edges.begin(), edges.end(), [&](const Edge& e) {
        return (e.a == i && e.b == b) || (e.a == b && e.b == i);
      });
      if (!dup) edges.push_back({i, b});
    }
  }
  // Hop distance from star 0 over the edges (unlinked stars sit one hop past the farthest).
  std::array<int, kStars> depth{};
  depth.fill(-1);
  depth[0] = 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (const auto& e : edges) {
      auto& da = depth[static_cast<std::size_t>(e.a)];
      auto& db = depth[static_cast<std::size_t>(e.b)];
      if (da >= 0 && (db < 0 || db > da + 1)) db = da + 1, changed = true;
      if (db >= 0 && (da < 0 || da > db + 1)) da = db + 1, changed = true;
    }
  }
  const int maxDepth = *std::max_element(depth.begin(), depth.end());
  for (auto& d : depth) {
    if (d < 0) d = maxDepth + 1;
  }
  const float period = static_cast<float>(maxDepth + 3);
  const float front = std::fmod(std::max(0.0f, t) * 1.25f, period) - 0.5f;
  std::vector<float> edgeLight(edges.size());
  for (std::size_t k = 0; k < edges.size(); ++k) {
    const float mid = 0.5f * static_cast<float>(depth[static_cast<std::size_t>(edges[k].a)] +
                                                depth[static_cast<std::size_t>(edges[k].b)]);
    edgeLight[k] = 0.07f + 0.45f * std::exp(-(mid - front) * (mid - front) * 2.5f);
  }
  shadeImage(image, in, [&](Pt p) {
    Rgb light{};
    for (std::size_t k = 0; k < edges.size(); ++k) {
      const Pt a = stars[static_cast<std::size_t>(edges[k].a)], b = stars[static_cast<std::size_t>(edges[k].b)];
      if (p.x < std::min(a.x, b.x) - 4 || p.x > std::max(a.x, b.x) + 4 || p.y < std::min(a.y, b.y) - 4 ||
          p.y > std::max(a.y, b.y) + 4) {
        continue;
      }
      const float d = segmentDistance(p, a, b);
      light = add(light, scale(kAccent, glow(d * d, 0.8f) * edgeLight[k]));
    }
    for (int i = 0; i < kStars; ++i) {
      const float d2 = dist2(p, stars[static_cast<std::size_t>(i)]);
      if (d2 > 900) continue;
      const float dd = static_cast<float>(depth[static_cast<std::size_t>(i)]) - front;
      const float lit = std::exp(-dd * dd * 2.0f);
      light = add(light, scale(mix(kWhite, kCyan, lit), glow(d2, 2.0f) * (0.45f + 0.5f * lit)));
      light = add(light, scale(kCyan, glow(d2, 11.0f) * 0.3f * lit));
    }
    return scale(light, vignette(p, w, h));
  });
}

// Eleven layers of units; a forward pass lights them left to right, one layer at a time.
void onboardingLattice(QImage& image, const EffectInput& in) {
  const float t = timeArg(in);
  const float w = in.width, h = in.height;
  constexpr int kLayers = 11, kUnits = 6;
  const float x0 = w * 0.09f, dx = w * 0.82f / (kLayers - 1);
  const float y0 = h * 0.2f, dy = h * 0.6f / (kUnits - 1);
  const float phase = std::fmod(std::max(0.0f, t) / 4.5f, 1.0f) * kLayers;  // layer index at front
  auto unitPos = [&](int i, int j) {
    // Every other layer is offset by half a row, which reads as a lattice rather than a table.
    return Pt{x0 + dx * i, y0 + dy * (j + ((i % 2) ? 0.5f : 0.0f) - 0.25f)};
  };
  auto layerLight = [&](int i) {
    const float d = i + 0.5f - phase;
    return 0.18f + 0.85f * std::exp(-d * d * 1.6f);
  };
  shadeImage(image, in, [&](Pt p) {
    Rgb light{};
    const int gap = std::clamp(static_cast<int>(std::floor((p.x - x0) / dx)), 0, kLayers - 2);
    const float ll = layerLight(gap), lr = layerLight(gap + 1);
    for (int j = 0; j < kUnits; ++j) {
      const Pt a = unitPos(gap, j);
      for (int k = std::max(0, j - 1); k <= std::min(kUnits - 1, j + 1); ++k) {
        const float d = segmentDistance(p, a, unitPos(gap + 1, k));
        light = add(light, scale(kAccent, glow(d * d, 0.7f) * 0.22f * std::min(ll, lr)));
      }
    }
    for (int i = std::max(0, gap - 1); i <= std::min(kLayers - 1, gap + 2); ++i) {
      const float li = layerLight(i);
      for (int j = 0; j < kUnits; ++j) {
        const float d2 = dist2(p, unitPos(i, j));
        light = add(light, scale(mix(kAccent, kCyan, li - 0.18f), glow(d2, 3.0f) * (0.25f + 0.7f * li) +
                                                                    glow(d2, 12.0f) * 0.25f * (li - 0.18f)));
      }
    }
    return scale(light, vignette(p, w, h));
  });
}

// Seven noisy traces at different depths; the current track carries a clean, bright signal.
void onboardingDepthField(QImage& image, const EffectInput& in) {
  const float t = timeArg(in);
  const float w = in.width, h = in.height;
  constexpr int kTracks = 7;
  const int active = static_cast<int>(std::floor(std::max(0.0f, t) / 1.2f)) % kTracks;
  std::array<float, kTracks> depth{}, baseY{};
  for (int k = 0; k < kTracks; ++k) {
    depth[static_cast<std::size_t>(k)] = unit(hash3(static_cast<std::uint32_t>(k), 5, 91));
    baseY[static_cast<std::size_t>(k)] = h * (0.16f + 0.68f * k / (kTracks - 1));
  }
  shadeImage(image, in, [&](Pt p) {
    Rgb light{};
    for (int k = 0; k < kTracks; ++k) {
      const float z = depth[static_cast<std::size_t>(k)];
      const bool isActive = k == active;
      const float u = p.x / std::max(w, 1.0f);
      const float noise = (valueNoise(p.x * 0.09f + t * 2.5f, k * 7.0f, 3) - 0.5f) * (isActive ? 3.0f : 9.0f);
      const float signal = std::sin(u * 18.0f + t * 1.7f + k) * (isActive ? 9.0f : 3.0f);
      const float y = baseY[static_cast<std::size_t>(k)] + noise + signal * std::sin(u * std::numbers::pi_v<float>);
      const float off = p.y - y;
      const float width = 0.7f + z * 2.6f;  // far tracks are out of focus
      const float strength = isActive ? 0.85f : 0.32f - z * 0.14f;
      light = add(light, scale(isActive ? kCyan : mix(kAccent, kViolet, z), glow(off * off, width) * strength));
      if (isActive) light = add(light, scale(kCyan, glow(off * off, 10.0f) * 0.12f));
    }
    // Background hiss.
    const float hiss = unit(hash3(static_cast<std::uint32_t>(p.x * 2), static_cast<std::uint32_t>(p.y * 2),
                                  static_cast<std::uint32_t>(t * 24))) * 0.025f;
    return scale(add(light, {hiss, hiss, hiss * 1.2f}), vignette(p, w, h));
  });
}

// Manhattan traces on a grid with vias, nine pads (the current one lit) and current pulses.
void onboardingCircuitBoard(QImage& image, const EffectInput& in) {
  const float t = timeArg(in);
  const float w = in.width, h = in.height;
  constexpr float kCell = 26.0f;
  constexpr int kPads = 9;
  const int active = static_cast<int>(std::floor(std::max(0.0f, t) / 1.4f)) % kPads;
  const int cols = std::max(1, static_cast<int>(w / kCell));
  const int rows = std::max(1, static_cast<int>(h / kCell));
  std::array<std::pair<int, int>, kPads> pads{};
  for (int k = 0; k < kPads; ++k) {
    // Pads spread over a 3 x 3 arrangement of regions, jittered inside each.
    const int rx = k % 3, ry = k / 3;
    const auto uk = static_cast<std::uint32_t>(k);
    pads[static_cast<std::size_t>(k)] = {std::clamp(static_cast<int>((rx + 0.25f + 0.5f * unit(hash3(uk, 1, 5))) * cols / 3), 0, cols - 1),
                                         std::clamp(static_cast<int>((ry + 0.25f + 0.5f * unit(hash3(uk, 2, 5))) * rows / 3), 0, rows - 1)};
  }
  const float pulse = 0.7f + 0.3f * std::sin(t * 4.0f);
  // Each row and column of the grid is cut into runs of 2 to 7 cells; about half the runs carry a
  // trace. A run's ends get vias and a pulse of current travels along it.
  struct Run {
    bool present;
    float from, to;  // cell coordinates of its ends along the line
    float phase;
  };
  auto runAt = [](int line, int cell, std::uint32_t salt) {
    const std::uint32_t hl = hash3(static_cast<std::uint32_t>(line), salt, 17);
    const int len = 2 + static_cast<int>(hl % 6u);
    const int shifted = cell + static_cast<int>((hl >> 8) % 7u);
    const int index = shifted >= 0 ? shifted / len : (shifted - len + 1) / len;
    const std::uint32_t hr = hash3(static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(line), salt);
    const float start = static_cast<float>(index * len - static_cast<int>((hl >> 8) % 7u));
    return Run{(hr & 3u) == 0u || (hr & 3u) == 1u, start + 0.5f, start + len - 0.5f, unit(hr)};
  };
  shadeImage(image, in, [&](Pt p) {
    const float gx = p.x / kCell, gy = p.y / kCell;
    const int cx = static_cast<int>(std::floor(gx)), cy = static_cast<int>(std::floor(gy));
    Rgb light{};
    constexpr float kLine = 0.75f;
    // Horizontal trace on this row, vertical trace on this column (vertical runs are sparser).
    const Run hr = runAt(cy, cx, 1);
    const Run vr = runAt(cx, cy, 2);
    const bool hasV = vr.present && (hash3(static_cast<std::uint32_t>(cx), 9, 3) & 1u);
    if (hr.present) {
      const float ly = (gy - (cy + 0.5f)) * kCell;
      const float beyond = std::max({0.0f, hr.from - gx, gx - hr.to}) * kCell;
      light = add(light, scale(kAccent, glow(ly * ly + beyond * beyond, kLine) * 0.26f));
      const float pos = hr.from + std::fmod(t * 0.35f + hr.phase, 1.0f) * (hr.to - hr.from);
      const float dx = (gx - pos) * kCell;
      light = add(light, scale(kCyan, glow(dx * dx + ly * ly, 2.2f) * 0.7f));
      for (float end : {hr.from, hr.to}) {
        const float ex = (gx - end) * kCell;
        const float r = std::sqrt(ex * ex + ly * ly) - 2.6f;
        light = add(light, scale(kAmber, glow(r * r, 0.7f) * 0.4f));
      }
    }
    if (hasV) {
      const float lx = (gx - (cx + 0.5f)) * kCell;
      const float beyond = std::max({0.0f, vr.from - gy, gy - vr.to}) * kCell;
      light = add(light, scale(kAccent, glow(lx * lx + beyond * beyond, kLine) * 0.2f));
    }
    for (int k = 0; k < kPads; ++k) {
      const auto [px, py] = pads[static_cast<std::size_t>(k)];
      if (std::abs(px - cx) > 2 || std::abs(py - cy) > 2) continue;
      const float qx = p.x - (px + 0.5f) * kCell, qy = p.y - (py + 0.5f) * kCell;
      const float box = std::max(std::fabs(qx) - 8.0f, std::fabs(qy) - 5.0f);  // rectangle 16 x 10
      const bool isActive = k == active;
      const float inside = box <= 0 ? 1.0f : glow(box * box, 0.8f);
      light = add(light, scale(isActive ? kCyan : kAmber, inside * (isActive ? 0.75f : 0.28f)));
      if (isActive) light = add(light, scale(kCyan, glow(std::max(box, 0.0f) * std::max(box, 0.0f), 14.0f) * 0.35f * pulse));
    }
    return scale(light, vignette(p, w, h));
  });
}

}  // namespace platform::ui::effects::detail
