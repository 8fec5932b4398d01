#pragma once
// Measures and lays out text: wrapping to a width, line limits, truncation (head, middle, tail)
// and scaling down to a minimum factor. Each (text, options) has one shared set of layouts, kept
// per offered size.
#include <QFont>
#include <QFontMetricsF>
#include <QStaticText>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Environment.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/OutlinedText.h"

namespace platform::ui {

struct TextRun {
  std::string text;
  std::optional<Color> color;
  std::optional<FontWeight> weight;
  std::optional<Font> font;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct TextOptions {
  Font font;
  double tracking = 0;
  std::optional<int> lineLimit;
  bool reservesLineSpace = false;
  TruncationMode truncation = TruncationMode::tail;
  double minimumScaleFactor = 1;
  double lineSpacing = 0;
  std::string lineBreaksAfter;  // ASCII characters a word may break after
  friend bool operator==(const TextOptions&, const TextOptions&) = default;
};

struct TextLine {
  QString text;       // what this line shows (elided when truncated)
  int start = 0;      // position in the whole string, for attributed runs
  int length = 0;
  double y = 0;       // top of the line
  double width = 0;
  bool elided = false;
  // The shaped line, made on first paint and kept with the layout: painting a shaped text is
  // several times cheaper than shaping it again every frame.
  mutable std::optional<QStaticText> shaped;
  // Its glyphs, for a paint where they stand too large for the glyph cache.
  mutable std::optional<OutlinedLine> outlined;
};

struct TextLayoutResult {
  Size size;
  std::vector<TextLine> lines;
  double ascent = 0, lineHeight = 0;
  double scale = 1;  // font scale applied (minimumScaleFactor)
  bool truncated = false;
  QFont font;        // the font used, scaled
};

// Every layout of one text in one set of options: the ideal one and those for narrower or
// shorter offers. A text view keeps its set, so re-measuring it costs no hashing of the text.
class TextLayouts {
 public:
  TextLayouts(QString text, TextOptions options) : text_(std::move(text)), options_(std::move(options)) {}
  const std::shared_ptr<const TextLayoutResult>& ideal();
  // The layout for an offer (nullopt or infinity: unconstrained on that axis).
  std::shared_ptr<const TextLayoutResult> forOffer(std::optional<double> width, std::optional<double> height);
  const QString& text() const { return text_; }
  const TextOptions& options() const { return options_; }
  size_t size() const { return sized_.size() + more_.size() + (ideal_ ? 1 : 0); }

 private:
  TextLayoutResult scaledToFit(double width, std::optional<double> height, double idealWidth) const;
  struct Sized {
    double width, height;  // -1 when not offered
    std::shared_ptr<const TextLayoutResult> result;
  };
  QString text_;
  TextOptions options_;
  std::shared_ptr<const TextLayoutResult> ideal_;
  std::vector<Sized> sized_;  // the first few offers, searched in order
  // Further offers (a text shared by many rows of different widths), looked up by their bits.
  struct OfferHash {
    size_t operator()(const std::pair<double, double>& o) const;
  };
  std::unordered_map<std::pair<double, double>, std::shared_ptr<const TextLayoutResult>, OfferHash> more_;
};

// The shared layout set of (text, options), from a cache of recent ones.
std::shared_ptr<TextLayouts> textLayouts(const QString& text, const TextOptions& options);

// Lays out `text` for a proposed width and height (nullopt: ideal size).
std::shared_ptr<const TextLayoutResult> layoutText(const QString& text, const TextOptions& options,
                                                   std::optional<double> width, std::optional<double> height);
QFont fontWithTracking(const Font& f, double tracking, double scale = 1);
// Where Qt's eliding takes the ellipsis for each truncation mode.
Qt::TextElideMode elideMode(TruncationMode mode);
// The caret offset in `line` (0 to its length) nearest to `x`, measured from the line's start.
int nearestCaretOffset(const QFontMetricsF& metrics, const QString& line, double x);
// Drops every cached layout (fonts may have changed).
void clearTextLayoutCache();
size_t textLayoutCacheSize();

}  // namespace platform::ui
