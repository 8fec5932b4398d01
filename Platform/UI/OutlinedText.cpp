#include "Platform/UI/OutlinedText.h"

#include <QBrush>
#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "Platform/UI/ThreadCache.h"

namespace platform::ui {

namespace {

// Qt's own bound: glyphs above this many device pixels square are filled from outlines.
constexpr double largestCachedGlyph = 64;

using GlyphKey = std::pair<QRawFont, quint32>;

struct GlyphKeyHash {
  size_t operator()(const GlyphKey& k) const noexcept { return qHash(k.first, k.second); }
};

const QPainterPath& glyphOutline(const QRawFont& font, quint32 glyph) {
  thread_local ThreadCache<std::unordered_map<GlyphKey, QPainterPath, GlyphKeyHash>> outlines;
  // Large text is a few figures: a bound that a long run of large text in many faces resets.
  if (outlines->size() > 4096) outlines->clear();
  auto [at, made] = outlines->try_emplace(GlyphKey{font, glyph});
  if (made) at->second = font.pathForGlyph(glyph);
  return at->second;
}

// The pixel size the font matches on a device of `dpi`, as the painter's QFontInfo gives it: each
// asks the font database, which costs more than the rest of a short text's paint.
int matchedPixelSize(const QPainter& q) {
  struct Key {
    QFont font;
    int dpi;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const noexcept { return qHash(k.font, size_t(k.dpi)); }
  };
  thread_local ThreadCache<std::unordered_map<Key, int, KeyHash>> sizes;
  Key key{q.font(), q.device() ? q.device()->logicalDpiY() : 0};
  if (auto found = sizes->find(key); found != sizes->end()) return found->second;
  if (sizes->size() > 1024) sizes->clear();
  const int size = q.fontInfo().pixelSize();
  sizes->emplace(std::move(key), size);
  return size;
}

}  // namespace

bool drawsGlyphsFromOutlines(const QPainter& q) {
  const double ratio = q.device() ? q.device()->devicePixelRatioF() : 1.0;
  const double scale = std::sqrt(std::abs(q.combinedTransform().determinant())) * ratio;
  return matchedPixelSize(q) * scale > largestCachedGlyph;
}

OutlinedLine outlinedLine(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e9);
  layout.endLayout();
  OutlinedLine made;
  made.runs = layout.glyphRuns();
  // From the layout's top to the baseline's start.
  for (QGlyphRun& run : made.runs) {
    QList<QPointF> positions = run.positions();
    for (QPointF& p : positions) p.ry() -= line.ascent();
    run.setPositions(positions);
  }
  return made;
}

void fillOutlinedLine(QPainter& q, const OutlinedLine& line, QPointF baseline, const QBrush& brush) {
  QPainterPath glyphs;
  glyphs.setFillRule(Qt::WindingFill);
  for (const QGlyphRun& run : line.runs) {
    const QRawFont font = run.rawFont();
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
      glyphs.addPath(glyphOutline(font, indexes[i]).translated(baseline + positions[i]));
  }
  if (!glyphs.isEmpty()) q.fillPath(glyphs, brush);
}

}  // namespace platform::ui
