/*
 * Turns a font description into the Qt font that draws it and keeps the result per thread. A
 * lookup hashes the description, compares it with the stored keys and builds a QFont only on a
 * miss. The hash therefore has to agree with Font's operator==: equal descriptions must hash
 * alike.
 */
#include "Platform/UI/Font.h"
#include "Platform/UI/ThreadCache.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace platform::ui {

namespace {
int qtWeight(FontWeight w) {
  switch (w) {
    case FontWeight::ultraLight: return QFont::ExtraLight;
    case FontWeight::thin: return QFont::Thin;
    case FontWeight::light: return QFont::Light;
    case FontWeight::regular: return QFont::Normal;
    case FontWeight::medium: return QFont::Medium;
    case FontWeight::semibold: return QFont::DemiBold;
    case FontWeight::bold: return QFont::Bold;
    case FontWeight::heavy: return QFont::ExtraBold;
    case FontWeight::black: return QFont::Black;
  }
  return QFont::Normal;
}

struct FontHash {
  size_t operator()(const Font& f) const { return f.hash(); }
};
}  // namespace

size_t Font::hash() const {
  // Sizes are few and exact (points, often fractional): mixing their bits is enough.
  uint64_t b;
  std::memcpy(&b, &size, sizeof b);
  uint64_t h = b * 0x9e3779b97f4a7c15ULL;
  // The factors keep combinations apart: the flags add at most 3, below 7, and design with flags
  // at most 24, below 97. Bold italic monospaced gives 6 * 97 + 7 + 2 = 591.
  h ^= uint64_t(weight) * 97 + uint64_t(design) * 7 + (monospacedDigits ? 1 : 0) + (italic ? 2 : 0);
  h *= 0xbf58476d1ce4e5b9ULL;
  // Multiplication carries bits only upwards, so high bits are folded back into the low ones,
  // which a table may pick its bucket from.
  return size_t(h ^ (h >> 29));
}

const QFont& Font::qfont() const {
  thread_local ThreadCache<std::unordered_map<Font, QFont, FontHash>> cache;
  auto it = cache->find(*this);
  if (it != cache->end()) return it->second;
  QFont f;
  switch (design) {
    case FontDesign::monospaced: f.setFamilies(QStringList() << QString("JetBrains Mono") << QString("DejaVu Sans Mono") << QString("monospace")); break;
    case FontDesign::serif: f.setFamilies(QStringList() << QString("DejaVu Serif") << QString("serif")); break;
    default: f.setFamilies(QStringList() << QString("Inter") << QString("DejaVu Sans") << QString("sans-serif")); break;
  }
  // Layout units are device-independent pixels at 96 dpi; point sizes may be fractional.
  f.setPointSizeF(size * 72.0 / 96.0);
  f.setWeight(static_cast<QFont::Weight>(qtWeight(weight)));
  f.setItalic(italic);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(true);
  // unordered_map keeps references to its elements valid when it rehashes, so later insertions do
  // not disturb a font handed out earlier.
  return cache->emplace(*this, f).first->second;
}

}  // namespace platform::ui
