/*
 * Finds symbols by name and paints them as vector outlines, taken from the Material Icons font or
 * drawn here. lookup() turns a name into a Symbol, and paint() has outline() fit its path into a
 * box before filling it. Shapes and glyphs share a 24-unit grid, so one transform serves both. An
 * unknown name, a missing font or a missing glyph ends in a placeholder, not an error. The font
 * and its cached outlines live in one process-wide state, loaded on first use under a mutex.
 */
#include "Platform/UI/Symbols/Symbols.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QtDebug>

#include "Platform/UI/Symbols/SymbolTable.h"

namespace platform::ui::symbols {
namespace {

// Material glyphs sit on a 24-unit grid; outlines are cached at that size and scaled.
constexpr qreal kGrid = 24;

struct FontState {
  std::mutex mutex;
  // Means loading was tried, not that it worked; raw.isValid() tells that.
  bool loaded = false;
  QString path;
  QRawFont raw;
  QString family;
  std::unordered_map<char32_t, QPainterPath> outlines;
};

// Never destroyed: Qt's font engines must not outlive the application object at exit.
FontState& fontState() {
  static auto* state = new FontState;
  return *state;
}

// The environment variable wins only if it names an existing file; otherwise the first candidate
// that exists is used. An empty result means no font.
QString findFontFile() {
  if (const char* over = std::getenv("SKORVEL_MATERIAL_ICONS_FONT"); over && *over && QFile::exists(over)) {
    return QString::fromUtf8(over);
  }
  static constexpr std::array kCandidates = {
      "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
      "/usr/local/share/fonts/MaterialIcons-Regular.ttf",
      "/opt/homebrew/share/fonts/MaterialIcons-Regular.ttf",
  };
  for (const char* candidate : kCandidates) {
    if (QFile::exists(candidate)) return QString::fromUtf8(candidate);
  }
  return {};
}

// Needs a QGuiApplication, as every font use does.
void ensureFontLoaded(FontState& state) {
  // Callers already hold state.mutex, which is not recursive, so this must not lock it again.
  if (state.loaded) return;
  // Set before the attempt, so a missing font is searched for and warned about once, not for every
  // glyph.
  state.loaded = true;
  state.path = findFontFile();
  if (state.path.isEmpty()) {
    qWarning("symbols: Material Icons font not found; symbols draw as placeholders");
    return;
  }
  state.raw.loadFromFile(state.path, kGrid, QFont::PreferNoHinting);
  if (!state.raw.isValid()) qWarning("symbols: could not load %s", qPrintable(state.path));
}

// Gives nullopt when the font or the glyph is missing, and the caller draws the placeholder. Only
// outlines that were found are cached.
std::optional<QPainterPath> glyphOutline(char32_t codepoint) {
  auto& state = fontState();
  std::lock_guard lock(state.mutex);
  ensureFontLoaded(state);
  if (!state.raw.isValid()) return std::nullopt;
  if (auto it = state.outlines.find(codepoint); it != state.outlines.end()) return it->second;
  const char32_t chars[] = {codepoint};
  const QString text = QString::fromUcs4(chars, 1);
  const QList<quint32> indexes = state.raw.glyphIndexesForString(text);
  // Glyph 0 is the font's own "missing" glyph, so it counts as not found.
  if (indexes.isEmpty() || indexes.front() == 0) return std::nullopt;
  QPainterPath path = state.raw.pathForGlyph(indexes.front());
  // The raw path is relative to the baseline; move it onto the grid square.
  path.translate(0, state.raw.ascent());
  path.setFillRule(Qt::WindingFill);
  state.outlines.emplace(codepoint, path);
  return path;
}

QPainterPath drawnShape(DrawnShape shape) {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  switch (shape) {
    case DrawnShape::circleDotted: {
      constexpr int kDots = 12;
      for (int i = 0; i < kDots; ++i) {
        // Angles run clockwise on screen, as y grows downwards: dot 3 of 12 lies at (12, 20.5),
        // the bottom.
        const double a = 2 * std::numbers::pi * i / kDots;
        path.addEllipse(QPointF(12 + 8.5 * std::cos(a), 12 + 8.5 * std::sin(a)), 1.15, 1.15);
      }
      break;
    }
    case DrawnShape::diamondFill:
      path.moveTo(12, 3);
      path.lineTo(20.5, 12);
      path.lineTo(12, 21);
      path.lineTo(3.5, 12);
      path.closeSubpath();
      break;
    case DrawnShape::triangleFill:
      path.moveTo(12, 4);
      path.lineTo(21, 19.5);
      path.lineTo(3, 19.5);
      path.closeSubpath();
      break;
    case DrawnShape::gCircleFill: {
      QPainterPath disc;
      disc.addEllipse(QPointF(12, 12), 9.5, 9.5);
      // The letter: an open ring from the upper right round to the middle, and its bar.
      QPainterPath letter;
      letter.arcMoveTo(QRectF(7, 7, 10, 10), 40);
      // Qt counts angles anticlockwise from three o'clock, so 40 + 320 = 360 ends at (17, 12),
      // where the bar starts inwards.
      letter.arcTo(QRectF(7, 7, 10, 10), 40, 320);
      letter.lineTo(12.2, 12);
      QPainterPathStroker stroker;
      stroker.setWidth(2.0);
      stroker.setCapStyle(Qt::FlatCap);
      stroker.setJoinStyle(Qt::MiterJoin);
      path = disc.subtracted(stroker.createStroke(letter));  // keeps the fill rule its holes need
      break;
    }
    case DrawnShape::none:
    case DrawnShape::placeholder: {
      // A framed box crossed from corner to corner: plainly "missing".
      QPainterPath frame;
      frame.addRect(QRectF(4, 4, 16, 16));
      QPainterPathStroker stroker;
      stroker.setWidth(1.6);
      stroker.setJoinStyle(Qt::MiterJoin);
      path = stroker.createStroke(frame);
      QPainterPath cross;
      cross.moveTo(4, 4);
      cross.lineTo(20, 20);
      cross.moveTo(20, 4);
      cross.lineTo(4, 20);
      stroker.setWidth(1.2);
      path.addPath(stroker.createStroke(cross));
      // Assigning the stroke replaced the rule set at the top. With odd-even filling, the cross
      // and the frame would cancel out where they overlap.
      path.setFillRule(Qt::WindingFill);
      break;
    }
  }
  return path;
}

struct UnknownLog {
  std::mutex mutex;
  // The transparent std::less<> lets a string_view be looked up without building a string.
  std::set<std::string, std::less<>> names;
};

UnknownLog& unknownLog() {
  static UnknownLog log;
  return log;
}

void logUnknownOnce(std::string_view name) {
  auto& log = unknownLog();
  std::lock_guard lock(log.mutex);
  if (log.names.contains(name)) return;
  log.names.emplace(name);
  // The length is passed along because a string_view need not end in a null character.
  qWarning("symbols: no symbol named \"%.*s\"; drawing a placeholder", static_cast<int>(name.size()), name.data());
}

}  // namespace

Symbol lookup(std::string_view name) {
  const auto table = symbolTable();
  // Binary search relies on the table being sorted by name. It stops at the first name not below
  // the wanted one, so the name must still be compared.
  const auto it = std::lower_bound(table.begin(), table.end(), name,
                                   [](const SymbolEntry& e, std::string_view n) { return e.name < n; });
  Symbol s;
  s.name = name;
  if (it == table.end() || it->name != name) {
    logUnknownOnce(name);
    return s;
  }
  s.kind = it->codepoint != 0 ? SymbolKind::glyph : SymbolKind::path;
  s.codepoint = it->codepoint;
  s.shape = it->shape;
  s.rotationDegrees = it->rotationDegrees;
  s.mirrored = it->mirrored;
  s.materialName = it->materialName;
  return s;
}

std::span<const std::string_view> knownNames() {
  // Built once and kept, so the returned span stays valid.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const auto& e : symbolTable()) out.push_back(e.name);
    return out;
  }();
  return names;
}

QSizeF imageSize(qreal pointSize) {
  const qreal side = pointSize * 1.2;
  return {side, side};
}

QPainterPath outline(const Symbol& symbol, const QRectF& box) {
  QPainterPath grid;
  if (symbol.kind == SymbolKind::glyph) {
    if (auto path = glyphOutline(symbol.codepoint)) {
      grid = *path;
    } else {
      grid = drawnShape(DrawnShape::placeholder);
    }
  } else {
    grid = drawnShape(symbol.kind == SymbolKind::path ? symbol.shape : DrawnShape::placeholder);
  }
  // The smaller side keeps the symbol square and centred: a 48 by 30 box gives side 30 and scale
  // 1.25.
  const qreal side = std::min(box.width(), box.height());
  const qreal scale = side / kGrid;
  // The steps act on a point in reverse order: the grid's centre moves to the origin, then come
  // scaling and mirroring, then rotation, then the move to the box's centre.
  QTransform t;
  t.translate(box.center().x(), box.center().y());
  if (symbol.rotationDegrees != 0) t.rotate(symbol.rotationDegrees);
  t.scale(symbol.mirrored ? -scale : scale, scale);
  t.translate(-kGrid / 2, -kGrid / 2);
  return t.map(grid);
}

void paint(QPainter& painter, const QRectF& box, const Symbol& symbol, const QColor& colour, int weight) {
  if (box.isEmpty()) return;
  const QPainterPath path = outline(symbol, box);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillPath(path, colour);
  // Weights up to 400 are only filled. In a 24-unit box, 700 adds a pen 24 * 0.06 * 300 / 500 =
  // 0.864 wide, half of it outside the edge; weights over 900 count as 900.
  if (weight > 400) {
    // Up to about a 6% of the box thicker at black weight.
    const qreal side = std::min(box.width(), box.height());
    const qreal width = side * 0.06 * (std::min(weight, 900) - 400) / 500.0;
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(path, pen);
  }
  painter.restore();
}

QFont iconFont(qreal pixelSize) {
  auto& state = fontState();
  std::lock_guard lock(state.mutex);
  ensureFontLoaded(state);
  // QRawFont reads the file without registering it, so a QFont needs this extra step. If
  // registering fails, the fallback name is stored and it is not tried again.
  if (state.family.isEmpty() && !state.path.isEmpty()) {
    const int id = QFontDatabase::addApplicationFont(state.path);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    state.family = families.isEmpty() ? QStringLiteral("Material Icons") : families.front();
  }
  QFont font(state.family.isEmpty() ? QStringLiteral("Material Icons") : state.family);
  // Rounds to whole pixels and keeps at least 1, as Qt rejects a pixel size of zero or less.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
  return font;
}

// Loads the font if nothing has yet, so the first call can be slow and may log a warning.
bool iconFontAvailable() {
  auto& state = fontState();
  std::lock_guard lock(state.mutex);
  ensureFontLoaded(state);
  return state.raw.isValid();
}

// Counts distinct names, as repeats are logged once.
std::size_t unknownNamesLogged() {
  auto& log = unknownLog();
  std::lock_guard lock(log.mutex);
  return log.names.size();
}

}  // namespace platform::ui::symbols
