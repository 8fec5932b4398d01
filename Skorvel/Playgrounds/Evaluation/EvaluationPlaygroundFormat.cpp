#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"

namespace skorvel {

namespace ui = platform::ui;

std::string scoreText(double score) {
  const double hundredths = score * 100;
  if (!std::isfinite(hundredths)) return "\u2014";
  // 2^63 is exact as a double; anything at or past it is held just inside the range.
  constexpr double limit = 9223372036854775808.0;
  if (hundredths >= limit) return std::to_string(std::numeric_limits<std::int64_t>::max());
  if (hundredths <= -limit) return std::to_string(std::numeric_limits<std::int64_t>::min());
  return std::to_string(static_cast<std::int64_t>(hundredths));
}

std::string scorePercentText(double score) {
  std::string text = scoreText(score);
  return text == "\u2014" ? text : text + "%";
}

double scoreFraction(double score) {
  if (std::isnan(score)) return 0;
  return std::max(std::min(score, 1.0), 0.0);
}

ui::Color statusColor(EvaluationRunStatus status) {
  switch (status) {
    case EvaluationRunStatus::passed: return EvaluationStyle::green;
    case EvaluationRunStatus::failed: return EvaluationStyle::red;
    case EvaluationRunStatus::queued: return EvaluationStyle::amber;
    case EvaluationRunStatus::running: return EvaluationStyle::blue;
  }
  return EvaluationStyle::amber;
}

namespace {

// The length of a space separator or tab starting at `s[i]`, 0 when there is none there.
std::size_t blankAt(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  if (s[i] == ' ' || s[i] == '\t') return 1;
  if (i + 1 < s.size() && byte(i) == 0xC2 && byte(i + 1) == 0xA0) return 2;  // no-break space
  if (i + 2 < s.size() && byte(i) == 0xE1 && byte(i + 1) == 0x9A && byte(i + 2) == 0x80) return 3;  // ogham
  if (i + 2 < s.size() && byte(i) == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) <= 0x8A || byte(i + 2) == 0xAF))
    return 3;  // en quad ... hair space, narrow no-break space
  if (i + 2 < s.size() && byte(i) == 0xE2 && byte(i + 1) == 0x81 && byte(i + 2) == 0x9F) return 3;  // medium math
  if (i + 2 < s.size() && byte(i) == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) return 3;  // ideographic
  return 0;
}

std::string_view trimmedOfBlanks(std::string_view s) {
  while (!s.empty()) {
    const std::size_t n = blankAt(s, 0);
    if (n == 0) break;
    s.remove_prefix(n);
  }
  // From the end: find the last position that does not start a blank run reaching the end.
  for (;;) {
    bool trimmed = false;
    for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
      const std::size_t at = s.size() - back;
      if (blankAt(s, at) == back) {
        s.remove_suffix(back);
        trimmed = true;
        break;
      }
    }
    if (!trimmed) return s;
  }
}

}  // namespace

std::vector<EvaluationSetPreview> filteredSets(std::string_view query) {
  const std::string needle = platform::foundation::lowercased(trimmedOfBlanks(query));
  const auto& sets = EvaluationPreviewData::evalSets();
  if (needle.empty()) return sets;
  std::vector<EvaluationSetPreview> kept;
  for (const auto& set : sets) {
    if (platform::foundation::lowercased(set.name).find(needle) != std::string::npos ||
        platform::foundation::lowercased(set.detail).find(needle) != std::string::npos)
      kept.push_back(set);
  }
  return kept;
}

double gateProgress(const EvaluationGatePreview& gate) {
  if (gate.id == "score") return 0.82 / 0.86;
  if (gate.id == "safety") return 1;
  if (gate.id == "latency") return 1.2 / 1.42;
  if (gate.id == "drift") return 0.62;
  return 0.72;
}

namespace {

void addLine(QPainterPath& path, std::span<const double> values, const ui::Rect& r) {
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  double range = *hi - *lo;
  if (range <= 0.001) range = 0.001;
  const double step = r.width / double(values.size() - 1);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const QPointF point(r.minX() + step * double(i), r.maxY() - (values[i] - *lo) / range * r.height);
    if (i == 0) path.moveTo(point);
    else path.lineTo(point);
  }
}

}  // namespace

QPainterPath sparklinePath(std::span<const double> values, const ui::Rect& r) {
  QPainterPath path;
  if (values.size() < 2) return path;
  addLine(path, values, r);
  return path;
}

QPainterPath sparklineAreaPath(std::span<const double> values, const ui::Rect& r) {
  QPainterPath path;
  if (values.size() < 2) return path;
  addLine(path, values, r);
  path.lineTo(r.maxX(), r.maxY());
  path.lineTo(r.minX(), r.maxY());
  path.closeSubpath();
  return path;
}

}  // namespace skorvel
