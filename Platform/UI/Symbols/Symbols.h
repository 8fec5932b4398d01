#pragma once
// Named symbols ("chevron.left", "magnifyingglass", ...) drawn from the Material Icons font, with a
// few drawn paths where the font has no fitting glyph. An unknown name gives a visible placeholder
// (a dashed box with a question mark) and is logged once per name.
//
// Use from the view toolkit:
//   auto s = symbols::lookup("chevron.left");
//   QSizeF box = symbols::imageSize(13);                  // layout size for a 13-pt symbol
//   symbols::paint(painter, rect, s, colour, 600);        // centred in rect, semibold
#include <cstdint>
#include <span>
#include <string_view>

#include <QtGlobal>

class QPainter;
class QPainterPath;
class QRectF;
class QColor;
class QSizeF;
class QFont;

namespace platform::ui::symbols {

enum class SymbolKind : std::uint8_t { glyph, path, placeholder };

// Shapes we draw ourselves because no Material glyph reads right.
enum class DrawnShape : std::uint8_t {
  none,
  circleDotted,  // "circle.dotted"
  diamondFill,   // "diamond.fill"
  triangleFill,  // "triangle.fill"
  gCircleFill,   // "g.circle.fill": a disc with a G cut out
  placeholder,   // unknown names: a box with a cross
};

struct Symbol {
  std::string_view name;           // the name asked for
  SymbolKind kind = SymbolKind::placeholder;
  char32_t codepoint = 0;          // Material Icons codepoint when kind == glyph
  DrawnShape shape = DrawnShape::placeholder;
  float rotationDegrees = 0;       // applied about the centre (some glyphs are the mirror or a turn of another)
  bool mirrored = false;           // flipped horizontally
  std::string_view materialName;   // Material name of the glyph, for tables and debugging

  bool isKnown() const { return kind != SymbolKind::placeholder; }
};

// Never fails: unknown names return a placeholder (and log once).
Symbol lookup(std::string_view name);

// Every name the table knows, sorted.
std::span<const std::string_view> knownNames();

// Layout box of a symbol drawn at a font size of `pointSize` (square, a bit larger than the size,
// like a glyph with its line height).
QSizeF imageSize(qreal pointSize);

// The symbol's outline fitted to `box` (centred, keeping its aspect), filled with the winding rule.
QPainterPath outline(const Symbol& symbol, const QRectF& box);

// Paints the symbol centred in `box` in `colour`. `weight` is 100..900 (400 regular); heavier
// weights thicken the outline a little, as the font itself has one weight.
void paint(QPainter& painter, const QRectF& box, const Symbol& symbol, const QColor& colour, int weight = 400);

// The Material Icons font at a pixel size (loaded once from the system fonts).
QFont iconFont(qreal pixelSize);
bool iconFontAvailable();

// How many distinct unknown names were logged so far (tests).
std::size_t unknownNamesLogged();

}  // namespace platform::ui::symbols
