#include "Platform/UI/TextLayout.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace platform::ui {

namespace {
struct Key {
  QString text;
  TextOptions options;
  double width, height;  // -1 when not proposed
  bool operator==(const Key& o) const {
    return width == o.width && height == o.height && options == o.options && text == o.text;
  }
};
uint64_t mix(uint64_t h, uint64_t v) {
  // splitmix64 step over the running value
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebULL;
  h ^= h >> 31;
  return h;
}
uint64_t bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}
struct KeyHash {
  size_t operator()(const Key& k) const {
    uint64_t h = qHash(k.text, 0x5eed);
    h = mix(h, k.options.font.hash());
    h = mix(h, bits(k.width));
    h = mix(h, bits(k.height));
    h = mix(h, uint64_t(k.options.lineLimit.value_or(-1)));
    h = mix(h, uint64_t(k.options.truncation) * 131 + uint64_t(k.options.reservesLineSpace));
    h = mix(h, bits(k.options.tracking) ^ (bits(k.options.minimumScaleFactor) << 1) ^ (bits(k.options.lineSpacing) << 2));
    return size_t(h);
  }
};
std::unordered_map<Key, std::shared_ptr<const TextLayoutResult>, KeyHash>& cache() {
  thread_local std::unordered_map<Key, std::shared_ptr<const TextLayoutResult>, KeyHash> c;
  return c;
}

Qt::TextElideMode elideMode(TruncationMode m) {
  switch (m) {
    case TruncationMode::head: return Qt::ElideLeft;
    case TruncationMode::middle: return Qt::ElideMiddle;
    case TruncationMode::tail: return Qt::ElideRight;
  }
  return Qt::ElideRight;
}

TextLayoutResult compute(const QString& text, const TextOptions& o, std::optional<double> width,
                         std::optional<double> height, double scale) {
  TextLayoutResult r;
  r.scale = scale;
  r.font = fontWithTracking(o.font, o.tracking, scale);
  QFontMetricsF fm(r.font);
  r.ascent = fm.ascent();
  r.lineHeight = fm.ascent() + fm.descent();
  double step = r.lineHeight + o.lineSpacing;
  int maxLines = o.lineLimit.value_or(1 << 20);
  if (height && *height < infinity) {
    int fit = std::max(1, int(std::floor((*height + o.lineSpacing + 0.01) / step)));
    maxLines = std::min(maxLines, fit);
  }
  double wrapWidth = width ? std::max(0.0, *width) : infinity;
  if (text.isEmpty()) {
    r.size = {0, o.reservesLineSpace && o.lineLimit ? step * *o.lineLimit - o.lineSpacing : 0};
    return r;
  }
  // Hard line breaks must be line separators for QTextLayout.
  QString laid = text;
  laid.replace(u'\n', QChar::LineSeparator);
  QTextLayout layout(laid, r.font);
  QTextOption opt;
  opt.setWrapMode(std::isinf(wrapWidth) ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(opt);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  std::vector<std::pair<int, int>> spans;
  std::vector<double> widths;
  double layoutWidth = std::isinf(wrapWidth) ? 1e9 : wrapWidth + 0.01;
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(layoutWidth);
    spans.emplace_back(line.textStart(), line.textLength());
    widths.push_back(line.naturalTextWidth());
  }
  layout.endLayout();
  int n = int(spans.size());
  int shown = std::min(n, maxLines);
  double maxW = 0;
  for (int i = 0; i < shown; ++i) {
    TextLine tl;
    tl.start = spans[size_t(i)].first;
    tl.length = spans[size_t(i)].second;
    tl.text = text.mid(tl.start, tl.length);
    // Trailing newline or spaces do not count toward the width.
    while (tl.text.endsWith(u'\n') || tl.text.endsWith(u'\u2028')) tl.text.chop(1);
    tl.width = widths[size_t(i)];
    tl.y = i * step;
    bool lastShown = i == shown - 1;
    bool overflowWidth = tl.width > wrapWidth + 0.01;
    if ((lastShown && shown < n) || overflowWidth) {
      QString rest = lastShown && shown < n ? text.mid(tl.start).replace(u'\n', u' ') : tl.text;
      tl.text = fm.elidedText(rest, elideMode(o.truncation), wrapWidth);
      tl.width = fm.horizontalAdvance(tl.text);
      tl.elided = true;
      r.truncated = true;
    }
    maxW = std::max(maxW, tl.width);
    r.lines.push_back(std::move(tl));
  }
  int reserved = shown;
  if (o.reservesLineSpace && o.lineLimit) reserved = std::max(shown, *o.lineLimit);
  double h = reserved > 0 ? reserved * step - o.lineSpacing : 0;
  double w = std::isinf(wrapWidth) ? maxW : std::min(maxW, wrapWidth);
  r.size = {std::ceil(w * 100) / 100, std::ceil(h * 100) / 100};
  return r;
}
}  // namespace

QFont fontWithTracking(const Font& f, double tracking, double scale) {
  QFont q = f.qfont();
  if (scale != 1) q.setPointSizeF(q.pointSizeF() * scale);
  if (tracking != 0) q.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
  return q;
}

std::shared_ptr<const TextLayoutResult> layoutText(const QString& text, const TextOptions& o,
                                                   std::optional<double> width, std::optional<double> height) {
  auto& c = cache();
  // Offering infinity is the same as offering nothing.
  if (width && std::isinf(*width)) width.reset();
  if (height && std::isinf(*height)) height.reset();
  if (width || height) {
    // Any offer at least as large as the ideal size gets the ideal layout: one entry serves them all.
    auto ideal = layoutText(text, o, std::nullopt, std::nullopt);
    bool widthOk = !width || *width + 0.01 >= ideal->size.width;
    bool heightOk = !height || *height + 0.01 >= ideal->size.height;
    if (widthOk && heightOk && !o.reservesLineSpace) return ideal;
    if (widthOk && !height) return ideal;
  }
  Key k{text, o, width.value_or(-1), height.value_or(-1)};
  if (auto it = c.find(k); it != c.end()) return it->second;
  if (c.size() > 50000) c.clear();
  TextLayoutResult r = compute(text, o, width, height, 1);
  if (r.truncated && o.minimumScaleFactor < 1 && width) {
    // Scale down until it fits or the minimum factor is reached.
    double lo = o.minimumScaleFactor, hi = 1;
    TextLayoutResult best = compute(text, o, width, height, lo);
    if (!best.truncated) {
      for (int i = 0; i < 12; ++i) {
        double mid = (lo + hi) / 2;
        TextLayoutResult t = compute(text, o, width, height, mid);
        if (t.truncated) hi = mid; else { lo = mid; best = std::move(t); }
      }
    }
    r = std::move(best);
  }
  auto p = std::make_shared<const TextLayoutResult>(std::move(r));
  c.emplace(std::move(k), p);
  return p;
}

void clearTextLayoutCache() { cache().clear(); }
size_t textLayoutCacheSize() { return cache().size(); }

}  // namespace platform::ui
