#pragma once
// Premultiplied source-over in the raster engine's own byte arithmetic, so pixels laid by hand
// match the ones it lays.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::ui::pixels {

// Each channel of `x` times `a` / 255, rounded as the raster engine does.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
  std::uint64_t t = ((std::uint64_t(x) | (std::uint64_t(x) << 24)) & 0x00ff00ff00ff00ffull) * a;
  t = (t + ((t >> 8) & 0x00ff00ff00ff00ffull) + 0x0080008000800080ull) >> 8;
  t &= 0x00ff00ff00ff00ffull;
  return std::uint32_t(t) | std::uint32_t(t >> 24);
}

// One pixel of `s` over `d`.
inline void over(std::uint32_t& d, std::uint32_t s) { d = s + byteMul(d, (~s) >> 24); }

// The pixel an opaque premultiplied `solid` lays where it covers `cover` of it at `alpha`; 0 where
// that rounds to nothing.
inline std::uint32_t solidCovering(std::uint32_t solid, double cover, float alpha) {
  // Rounded half up, as lround does for what is not negative, without a call per pixel.
  const auto level = std::uint32_t(cover * alpha * 255 + 0.5);
  return level == 0 ? 0 : byteMul(solid, level);
}

#if defined(__SSE2__)
// Four pixels of `s` over four of `d`, each channel in a 16-bit lane: the same sums as byteMul.
inline __m128i overFour(__m128i s, __m128i d) {
  const __m128i low = _mm_set1_epi32(0x00ff00ff), half = _mm_set1_epi16(0x80), ones = _mm_set1_epi32(-1);
  __m128i a = _mm_srli_epi32(_mm_xor_si128(s, ones), 24);
  a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
  __m128i even = _mm_mullo_epi16(_mm_and_si128(d, low), a);
  __m128i odd = _mm_mullo_epi16(_mm_srli_epi16(d, 8), a);
  even = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(even, _mm_srli_epi16(even, 8)), half), 8);
  odd = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(odd, _mm_srli_epi16(odd, 8)), half), 8);
  return _mm_add_epi32(s, _mm_or_si128(even, _mm_slli_epi16(odd, 8)));
}
#endif

// `n` pixels of `s` over `d`, without branches: an opaque pixel scales the one below by 0, a clear
// one by 255, which leaves it exactly as it was.
inline void blendRowOver(std::uint32_t* d, const std::uint32_t* s, int n) {
  int c = 0;
#if defined(__SSE2__)
  for (; c + 4 <= n; c += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + c));
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + c));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c), overFour(sp, dp));
  }
#endif
  for (; c < n; ++c) over(d[c], s[c]);
}

// Rows of a window's picture lie a page or more apart, which the processor's own prefetching does
// not cross: a tall, narrow part (a connector's run) waits on memory at every row unless the rows
// a few ahead are asked for while this one is worked on.
constexpr int kRowsAhead = 8;

inline void prefetchRead(const void* p) { __builtin_prefetch(p, 0, 3); }
inline void prefetchWrite(const void* p) { __builtin_prefetch(p, 1, 3); }

// Calls `f` with each rectangle of `area` cut to `box`, without building a region for it (a dash
// or a dot asks this of the clip many times a frame).
template <class Region, class Rectangle, class F>
inline void forEachWithin(const Region& area, const Rectangle& box, F&& f) {
  for (const Rectangle& r : area) {
    const Rectangle part = r & box;
    if (!part.isEmpty()) f(part);
  }
}

}  // namespace platform::ui::pixels
