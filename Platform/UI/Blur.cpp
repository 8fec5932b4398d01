#include "Platform/UI/Blur.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::ui {

namespace {

// Rounded division of a box sum by the box width d (odd): round(s / d) is floor((s + (d - 1) / 2) / d)
// since an odd d never gives a tie. The quotient comes from one multiply and shift: in 32 bits,
// exact for every sum of 8-bit channels while d < 256, in 64 bits while d < 65536.
struct NarrowDivision {
  std::uint32_t magic, half;
  explicit NarrowDivision(int d) : magic((std::uint32_t{1} << 24) / std::uint32_t(d) + 1), half(std::uint32_t(d - 1) / 2) {}
  std::uint32_t operator()(std::uint32_t s) const { return ((s + half) * magic) >> 24; }
};
struct WideDivision {
  std::uint64_t magic;
  std::uint32_t half;
  explicit WideDivision(int d) : magic((std::uint64_t{1} << 40) / std::uint64_t(d) + 1), half(std::uint32_t(d - 1) / 2) {}
  std::uint32_t operator()(std::uint32_t s) const { return std::uint32_t((std::uint64_t(s + half) * magic) >> 40); }
};

// Reused between calls: fresh memory costs more to touch than the blur itself.
struct Scratch {
  std::vector<uint32_t> line;
  std::vector<uint32_t> sums;  // four channels per column
  std::vector<uint32_t> ring;  // the last rows before they were overwritten
  std::vector<uint32_t> zeros;  // a transparent row, for rows outside the image
};

// One box of radius r along every row; outside the row counts as transparent.
template <class Division>
void boxRows(uint32_t* px, int w, int h, int stride, int r, Scratch& s) {
  const Division div(2 * r + 1);
  s.line.resize(size_t(w));
  uint32_t* line = s.line.data();
  for (int y = 0; y < h; ++y) {
    uint32_t* row = px + ptrdiff_t(y) * stride;
    std::memcpy(line, row, size_t(w) * 4);
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    auto add = [&](uint32_t v) { s0 += v & 0xff; s1 += (v >> 8) & 0xff; s2 += (v >> 16) & 0xff; s3 += v >> 24; };
    auto sub = [&](uint32_t v) { s0 -= v & 0xff; s1 -= (v >> 8) & 0xff; s2 -= (v >> 16) & 0xff; s3 -= v >> 24; };
    auto put = [&](int x) { row[x] = div(s0) | (div(s1) << 8) | (div(s2) << 16) | (div(s3) << 24); };
    for (int i = 0; i <= std::min(r, w - 1); ++i) add(line[i]);
    // Near the ends the window reaches past the row; in between, a pixel enters as one leaves.
    const int inner = std::max(r, 0), innerEnd = std::min(w, w - r - 1);
    int x = 0;
    for (; x < std::min(inner, w); ++x) {
      put(x);
      if (x - r >= 0) sub(line[x - r]);
      if (x + r + 1 < w) add(line[x + r + 1]);
    }
    for (; x < innerEnd; ++x) {
      put(x);
      sub(line[x - r]);
      add(line[x + r + 1]);
    }
    for (; x < w; ++x) {
      put(x);
      if (x - r >= 0) sub(line[x - r]);
      if (x + r + 1 < w) add(line[x + r + 1]);
    }
  }
}

// One box of radius r down every column, walked a row at a time over running column sums so that
// memory is read in order. Rows are kept in a ring of r + 1 before they are overwritten, for the
// subtraction when they leave the window.
template <class Division>
void boxColumns(uint32_t* px, int w, int h, int stride, int r, Scratch& s) {
  const Division div(2 * r + 1);
  const int keep = r + 1;
  s.sums.assign(size_t(w) * 4, 0);
  s.ring.resize(size_t(w) * size_t(keep));
  s.zeros.assign(size_t(w), 0);
  uint32_t* sums = s.sums.data();
  for (int y = 0; y <= std::min(r, h - 1); ++y) {
    const uint32_t* row = px + ptrdiff_t(y) * stride;
    for (int x = 0; x < w; ++x) {
      const uint32_t v = row[x];
      uint32_t* c = sums + 4 * x;
      c[0] += v & 0xff;
      c[1] += (v >> 8) & 0xff;
      c[2] += (v >> 16) & 0xff;
      c[3] += v >> 24;
    }
  }
  for (int y = 0; y < h; ++y) {
    uint32_t* __restrict out = px + ptrdiff_t(y) * stride;
    std::memcpy(s.ring.data() + size_t(y % keep) * size_t(w), out, size_t(w) * 4);
    // The row leaving the window and the one entering it (transparent beyond the image).
    const uint32_t* __restrict leaving = y - r >= 0 ? s.ring.data() + size_t((y - r) % keep) * size_t(w) : s.zeros.data();
    const uint32_t* __restrict entering = y + r + 1 < h ? px + ptrdiff_t(y + r + 1) * stride : s.zeros.data();
    uint32_t* __restrict c = sums;
    for (int x = 0; x < w; ++x, c += 4) {
      out[x] = div(c[0]) | (div(c[1]) << 8) | (div(c[2]) << 16) | (div(c[3]) << 24);
      const uint32_t a = entering[x], b = leaving[x];
      c[0] += (a & 0xff) - (b & 0xff);
      c[1] += ((a >> 8) & 0xff) - ((b >> 8) & 0xff);
      c[2] += ((a >> 16) & 0xff) - ((b >> 16) & 0xff);
      c[3] += (a >> 24) - (b >> 24);
    }
  }
}

#if defined(__SSE2__)
// The row pass with the four channels of a pixel side by side in one register: the sliding sum
// is one add and one subtract per pixel, the division one multiply per pair of channels.
void boxRowsNarrowSse2(uint32_t* px, int w, int h, int stride, int r, Scratch& s) {
  const NarrowDivision div(2 * r + 1);
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(int(div.half)), magic = _mm_set1_epi32(int(div.magic));
  auto channels = [zero](uint32_t v) { return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), zero), zero); };
  auto average = [&](__m128i sum) {
    // (sum + half) * magic stays below 2^32, so the 64-bit products shifted by 24 are the quotients.
    const __m128i n = _mm_add_epi32(sum, half);
    const __m128i even = _mm_srli_epi64(_mm_mul_epu32(n, magic), 24);
    const __m128i odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(n, 32), magic), 24);
    const __m128i q = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
    const __m128i words = _mm_packs_epi32(q, q);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
  };
  s.line.resize(size_t(w));
  uint32_t* line = s.line.data();
  for (int y = 0; y < h; ++y) {
    uint32_t* row = px + ptrdiff_t(y) * stride;
    std::memcpy(line, row, size_t(w) * 4);
    __m128i sum = zero;
    for (int i = 0; i <= std::min(r, w - 1); ++i) sum = _mm_add_epi32(sum, channels(line[i]));
    const int innerEnd = std::min(w, w - r - 1);
    int x = 0;
    for (; x < std::min(r, w); ++x) {
      row[x] = average(sum);
      if (x - r >= 0) sum = _mm_sub_epi32(sum, channels(line[x - r]));
      if (x + r + 1 < w) sum = _mm_add_epi32(sum, channels(line[x + r + 1]));
    }
    for (; x < innerEnd; ++x) {
      row[x] = average(sum);
      sum = _mm_add_epi32(_mm_sub_epi32(sum, channels(line[x - r])), channels(line[x + r + 1]));
    }
    for (; x < w; ++x) {
      row[x] = average(sum);
      if (x - r >= 0) sum = _mm_sub_epi32(sum, channels(line[x - r]));
      if (x + r + 1 < w) sum = _mm_add_epi32(sum, channels(line[x + r + 1]));
    }
  }
}
#endif

template <class Division>
void threeBoxes(uint32_t* px, int w, int h, int stride, int r, Scratch& s) {
  for (int pass = 0; pass < 3; ++pass) {
#if defined(__SSE2__)
    if constexpr (std::is_same_v<Division, NarrowDivision>)
      boxRowsNarrowSse2(px, w, h, stride, r, s);
    else
#endif
      boxRows<Division>(px, w, h, stride, r, s);
    boxColumns<Division>(px, w, h, stride, r, s);
  }
}

}  // namespace

void gaussianBlur(QImage& image, double radius) {
  if (radius <= 0.5 || image.isNull()) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Three box passes of width w approximate a Gaussian of sigma ~ radius / 2.
  double sigma = radius / 2;
  int r = std::max(1, int(std::lround(std::sqrt(12 * sigma * sigma / 3 + 1) / 2)));
  auto* px = reinterpret_cast<uint32_t*>(image.bits());
  int stride = int(image.bytesPerLine() / 4);
  thread_local Scratch scratch;
  if (2 * r + 1 < 256)
    threeBoxes<NarrowDivision>(px, image.width(), image.height(), stride, r, scratch);
  else
    threeBoxes<WideDivision>(px, image.width(), image.height(), stride, r, scratch);
}

namespace {
std::atomic<std::uint64_t> shadowsMade{0};
}  // namespace

std::uint64_t shadowImagesMade() { return shadowsMade.load(); }

QImage shadowImage(const QImage& src, double radius, Color color) {
  ++shadowsMade;
  QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QColor c = color.toQColor();
  double a0 = c.alphaF();
  // A shadow pixel depends on the source alpha alone: one table entry per alpha value.
  std::array<uint32_t, 256> byAlpha{};
  for (int sa = 0; sa < 256; ++sa) {
    double a = double(sa) / 255.0 * a0;
    auto ch = [&](double v) { return uint32_t(std::lround(v * a * 255)); };
    byAlpha[size_t(sa)] =
        (uint32_t(std::lround(a * 255)) << 24) | (ch(c.redF()) << 16) | (ch(c.greenF()) << 8) | ch(c.blueF());
  }
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) row[x] = byAlpha[row[x] >> 24];
  }
  gaussianBlur(img, radius);
  return img;
}

}  // namespace platform::ui
