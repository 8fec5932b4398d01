#include "Platform/UI/TextLayout.h"
#include "Platform/UI/TextLayoutTesting.h"
#include "Platform/UI/ThreadCache.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace platform::ui {

namespace {
struct Key {
  QString text;
  TextOptions options;
  size_t hash;
  bool operator==(const Key& o) const { return hash == o.hash && options == o.options && text == o.text; }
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
size_t hashOf(const QString& text, const TextOptions& o) {
  uint64_t h = qHash(text, 0x5eed);
  h = mix(h, o.font.hash());
  h = mix(h, uint64_t(o.lineLimit.value_or(-1)));
  h = mix(h, uint64_t(o.truncation) * 131 + uint64_t(o.reservesLineSpace));
  h = mix(h, bits(o.tracking) ^ (bits(o.minimumScaleFactor) << 1) ^ (bits(o.lineSpacing) << 2));
  return size_t(h);
}
struct KeyHash {
  size_t operator()(const Key& k) const { return k.hash; }
};
constexpr int kRetiredFreedPerNewSet = 4;

struct Cache {
  std::unordered_map<Key, std::shared_ptr<TextLayouts>, KeyHash> sets;
  size_t layouts = 0;  // laid out results over all sets, to bound memory
  // The sets dropped when the cache was last full, freed a few for each new set: freeing 20,000
  // at once held up the frame that made the next one (a long table scrolled far).
  std::unordered_map<Key, std::shared_ptr<TextLayouts>, KeyHash> retired;
};
Cache& cache() {
  thread_local ThreadCache<Cache> c;
  return *c;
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
  // Break opportunities after the chosen characters: a zero-width space after each, which the
  // lines' positions then leave out again (`original[i]` is where laid position i came from).
  std::vector<int> original;
  if (!o.lineBreaksAfter.empty() && !std::isinf(wrapWidth)) {
    QString marked;
    marked.reserve(laid.size() * 2);
    original.reserve(size_t(laid.size()) * 2 + 1);
    for (int i = 0; i < laid.size(); ++i) {
      marked += laid[i];
      original.push_back(i);
      const char16_t c = laid[i].unicode();
      if (c < 0x80 && i + 1 < laid.size() && o.lineBreaksAfter.find(char(c)) != std::string::npos) {
        marked += QChar(0x200B);
        original.push_back(i + 1);
      }
    }
    original.push_back(int(laid.size()));
    laid = std::move(marked);
  }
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
    if (original.empty()) {
      spans.emplace_back(line.textStart(), line.textLength());
    } else {
      const int start = original[size_t(line.textStart())];
      spans.emplace_back(start, original[size_t(line.textStart() + line.textLength())] - start);
    }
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

Qt::TextElideMode elideMode(TruncationMode m) {
  switch (m) {
    case TruncationMode::head: return Qt::ElideLeft;
    case TruncationMode::middle: return Qt::ElideMiddle;
    case TruncationMode::tail: return Qt::ElideRight;
  }
  return Qt::ElideRight;
}

QFont fontWithTracking(const Font& f, double tracking, double scale) {
  QFont q = f.qfont();
  if (scale != 1) q.setPointSizeF(q.pointSizeF() * scale);
  if (tracking != 0) q.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
  return q;
}

std::shared_ptr<TextLayouts> textLayouts(const QString& text, const TextOptions& o) {
  auto& c = cache();
  Key k{text, o, hashOf(text, o)};
  if (auto it = c.sets.find(k); it != c.sets.end()) return it->second;
  if (c.layouts > 50000 || c.sets.size() > 20000) {
    c.retired.clear();  // long freed by now, unless sets with many layouts filled it again at once
    c.retired.swap(c.sets);
    c.layouts = 0;
  }
  for (int i = 0; i < kRetiredFreedPerNewSet && !c.retired.empty(); ++i) c.retired.erase(c.retired.begin());
  auto set = std::make_shared<TextLayouts>(text, o);
  c.sets.emplace(std::move(k), set);
  return set;
}

size_t TextLayouts::OfferHash::operator()(const std::pair<double, double>& o) const {
  return size_t(mix(bits(o.first), bits(o.second)));
}

namespace {
// The layout for a width and a height, cut from the width's layout: as compute() with the height,
// the same lines up to the number that fit, the last one shown elided with the rest of the text
// when lines remain.
TextLayoutResult cutToHeight(const QString& text, const TextOptions& o, const TextLayoutResult& wrapped, double width,
                             double height) {
  const double step = wrapped.lineHeight + o.lineSpacing;
  const int fit = std::isinf(height) ? (1 << 20) : std::max(1, int(std::floor((height + o.lineSpacing + 0.01) / step)));
  if (text.isEmpty() || int(wrapped.lines.size()) <= fit) return wrapped;
  TextLayoutResult r = wrapped;
  r.lines.resize(size_t(fit));
  const double wrapWidth = std::max(0.0, width);
  TextLine& last = r.lines.back();
  QFontMetricsF fm(r.font);
  last.text = fm.elidedText(text.mid(last.start).replace(u'\n', u' '), elideMode(o.truncation), wrapWidth);
  last.width = fm.horizontalAdvance(last.text);
  last.elided = true;
  last.shaped.reset();
  r.truncated = true;
  double maxW = 0;
  for (const TextLine& l : r.lines) maxW = std::max(maxW, l.width);
  int reserved = fit;
  if (o.reservesLineSpace && o.lineLimit) reserved = std::max(fit, *o.lineLimit);
  const double h = reserved * step - o.lineSpacing;
  r.size = {std::ceil(std::min(maxW, wrapWidth) * 100) / 100, std::ceil(h * 100) / 100};
  return r;
}
}  // namespace

const std::shared_ptr<const TextLayoutResult>& TextLayouts::ideal() {
  if (!ideal_) {
    ideal_ = std::make_shared<const TextLayoutResult>(compute(text_, options_, std::nullopt, std::nullopt, 1));
    ++cache().layouts;
  }
  return ideal_;
}

std::shared_ptr<const TextLayoutResult> TextLayouts::forOffer(std::optional<double> width, std::optional<double> height) {
  // Offering infinity is the same as offering nothing.
  if (width && std::isinf(*width)) width.reset();
  if (height && std::isinf(*height)) height.reset();
  const auto& id = ideal();
  if (!width && !height) return id;
  // Any offer at least as large as the ideal size gets the ideal layout: one entry serves them all.
  bool widthOk = !width || *width + 0.01 >= id->size.width;
  bool heightOk = !height || *height + 0.01 >= id->size.height;
  if (widthOk && heightOk && !options_.reservesLineSpace) return id;
  if (widthOk && !height) return id;
  double w = width.value_or(-1), h = height.value_or(-1);
  for (auto& s : sized_)
    if (s.width == w && s.height == h) return s.result;
  if (!more_.empty())
    if (auto it = more_.find({w, h}); it != more_.end()) return it->second;
  TextLayoutResult r;
  // Wrapping depends on the width alone: a width and height offer narrower than the text reads
  // the lines of the width's layout (made once) instead of laying the whole text out again.
  // Stacks offer one width with several heights, and a long text costs milliseconds a layout.
  if (width && height && !widthOk && options_.minimumScaleFactor == 1) {
    r = cutToHeight(text_, options_, *forOffer(width, std::nullopt), *width, *height);
  } else {
    r = compute(text_, options_, width, height, 1);
  }
  if (r.truncated && options_.minimumScaleFactor < 1 && width) r = scaledToFit(*width, height, id->size.width);
  auto p = std::make_shared<const TextLayoutResult>(std::move(r));
  if (sized_.size() < 8) {
    sized_.push_back({w, h, p});
  } else {
    if (more_.size() >= 4096) more_.clear();  // bounded even when offered endless sizes
    more_.emplace(std::make_pair(w, h), p);
  }
  ++cache().layouts;
  return p;
}

// The largest size, in quarter points, at which the text fits, down to the minimum factor. Every
// size tried is a font engine of its own (loaded, matched and shaped for the first time), so the
// sizes lie on one grid that all texts of a font share, and the first guess is the one the ideal
// width asks for (a line's width follows its size): two or three layouts where a search over any
// size took thirteen, each in a new engine.
TextLayoutResult TextLayouts::scaledToFit(double width, std::optional<double> height, double idealWidth) const {
  constexpr double kStepsPerPoint = 4;
  const double points = fontWithTracking(options_.font, 0).pointSizeF();
  const double minimum = options_.minimumScaleFactor;
  const int lowest = int(std::ceil(points * minimum * kStepsPerPoint - 1e-6));
  const int highest = int(std::ceil(points * kStepsPerPoint - 1e-6)) - 1;  // below the full size
  auto at = [&](int step) { return compute(text_, options_, width, height, double(step) / kStepsPerPoint / points); };
  if (!(points > 0) || lowest > highest) return compute(text_, options_, width, height, minimum);
  TextLayoutResult best = at(lowest);
  if (best.truncated) return compute(text_, options_, width, height, minimum);
  int lo = lowest, hi = highest;  // `lo` fits; the answer lies in [lo, hi]
  auto tryStep = [&](int step) {
    TextLayoutResult t = at(step);
    if (t.truncated) {
      hi = step - 1;
    } else {
      lo = step;
      best = std::move(t);
    }
  };
  if (idealWidth > 0) {
    const int guess = std::clamp(int(std::floor(points * kStepsPerPoint * width / idealWidth)), lo, hi);
    if (guess > lo) tryStep(guess);
    if (lo == guess && lo < hi) tryStep(lo + 1);
  }
  while (lo < hi) tryStep(lo + (hi - lo + 1) / 2);
  return best;
}

TextLayoutResult layoutTextUncached(const QString& text, const TextOptions& o, std::optional<double> width,
                                    std::optional<double> height, double scale) {
  auto finite = [](std::optional<double> v) { return v && !std::isinf(*v) ? v : std::nullopt; };
  return compute(text, o, finite(width), finite(height), scale);
}

std::shared_ptr<const TextLayoutResult> layoutText(const QString& text, const TextOptions& o,
                                                   std::optional<double> width, std::optional<double> height) {
  return textLayouts(text, o)->forOffer(width, height);
}

int nearestCaretOffset(const QFontMetricsF& metrics, const QString& line, double x) {
  int best = 0;
  double bestDistance = 1e18;
  for (int i = 0; i <= int(line.size()); ++i) {
    double d = std::abs(metrics.horizontalAdvance(line.left(i)) - x);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void clearTextLayoutCache() {
  cache().sets.clear();
  cache().retired.clear();
  cache().layouts = 0;
}
size_t textLayoutCacheSize() {
  size_t n = 0;
  for (auto& [k, set] : cache().sets) n += set->size();
  return n;
}

}  // namespace platform::ui
