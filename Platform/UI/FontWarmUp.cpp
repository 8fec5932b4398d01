/*
 * Runs a sample text through the measuring, layout and painting steps for each font this thread
 * has not seen, drawing into a scratch image that is then thrown away. What lasts is the state Qt
 * and the symbols code keep, plus a per-thread set of the fonts already done. That set is shared
 * by preparation and the query, so an answer holds only for the calling thread.
 */
#include "Platform/UI/FontWarmUp.h"

#include "Platform/UI/Symbols/Symbols.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/ThreadCache.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QTextLayout>
#include <cmath>
#include <optional>
#include <unordered_set>

namespace platform::ui {

namespace {

struct FontHash {
  size_t operator()(const Font& f) const { return f.hash(); }
};

std::unordered_set<Font, FontHash>& prepared() {
  thread_local ThreadCache<std::unordered_set<Font, FontHash>> fonts;
  return *fonts;
}

const QString& sample() {
  static const QString text = [] {
    QString t;
    // Covers 0x20 to 0x7E, 95 characters; with the ellipsis the sample has 96.
    for (char16_t c = 0x20; c < 0x7F; ++c) t += QChar(c);
    t += QChar(0x2026);  // the ellipsis of truncated texts
    return t;
  }();
  return text;
}

}  // namespace

std::size_t prepareFonts(std::span<const Font> fonts) {
  std::size_t readied = 0;
  std::optional<QImage> image;
  std::optional<QPainter> painter;
  for (const Font& font : fonts) {
    // Inserting first makes a duplicate within one span, or a font from an earlier call, skip the
    // work and stay out of the count.
    if (!prepared().insert(font).second) continue;
    if (readied == 0) (void)symbols::iconFontAvailable();  // loads the symbols' font file
    // As a text's layout measures and wraps it, then as its paint draws the shaped line.
    const QFont q = fontWithTracking(font, 0);
    const QFontMetricsF metrics(q);
    QTextLayout layout(sample(), q);
    layout.beginLayout();
    // A width far beyond any real sample keeps the text on one line.
    layout.createLine().setLineWidth(1e9);
    layout.endLayout();
    // The whole line lands in the image, so that every glyph is drawn.
    const QSize needed(int(std::ceil(metrics.horizontalAdvance(sample()))) + 8, int(std::ceil(metrics.height())) + 8);
    if (!image || image->width() < needed.width() || image->height() < needed.height()) {
      // The painter must end before emplace destroys the image it draws on. Both are reused while
      // the image is large enough in both directions.
      painter.reset();
      image.emplace(needed, QImage::Format_ARGB32_Premultiplied);
      image->fill(Qt::transparent);
      painter.emplace(&*image);
      painter->setRenderHint(QPainter::TextAntialiasing, true);
      painter->setRenderHint(QPainter::Antialiasing, true);
    }
    painter->setFont(q);
    QStaticText shaped(sample());
    shaped.setTextFormat(Qt::PlainText);
    shaped.setTextWidth(-1);
    // Prepared with the transform and font the draw below uses, so the draw can take this layout
    // as it is.
    shaped.prepare(painter->transform(), q);
    painter->drawStaticText(QPointF(4, 4), shaped);
    ++readied;
  }
  return readied;
}

bool isFontPrepared(const Font& font) { return prepared().contains(font); }

}  // namespace platform::ui
