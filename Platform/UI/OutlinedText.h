#pragma once
// Text too large for Qt's glyph cache, filled from outlines kept once per glyph. Qt fills such
// glyphs from FreeType's outlines as it draws them, and FreeType hands an outline out moved along
// by whatever fraction of a pixel the face's last small glyph was placed at: the same figure came
// out a hundredth of a pixel apart from one paint to the next, a few levels at its edges. A kept
// outline is the same at every paint.
#include <QGlyphRun>
#include <QList>
#include <QPointF>

class QBrush;
class QFont;
class QPainter;
class QString;

namespace platform::ui {

// One line of text shaped into glyphs, their positions from its baseline's start.
struct OutlinedLine {
  QList<QGlyphRun> runs;
};

// Whether `q` draws the glyphs of its current font from their outlines rather than from its glyph
// cache: whether they stand too large on the device.
bool drawsGlyphsFromOutlines(const QPainter& q);

OutlinedLine outlinedLine(const QString& text, const QFont& font);

// Fills the line's glyphs with `brush`, its baseline starting at `baseline`.
void fillOutlinedLine(QPainter& q, const OutlinedLine& line, QPointF baseline, const QBrush& brush);

}  // namespace platform::ui
