#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSample.h"

#include <algorithm>

#include "Platform/Foundation/Uuid.h"

namespace skorvel {

namespace TraceViewerSample {

std::string_view text(EventCategory category) {
  switch (category) {
    case EventCategory::lifecycle: return "Lifecycle";
    case EventCategory::hardware: return "Hardware";
    case EventCategory::policy: return "Policy";
    case EventCategory::anomalies: return "Anomalies";
    case EventCategory::recommendations: return "Recommendations";
  }
  return "Lifecycle";
}

std::optional<EventCategory> eventCategory(std::string_view t) {
  for (EventCategory c : {EventCategory::lifecycle, EventCategory::hardware, EventCategory::policy,
                          EventCategory::anomalies, EventCategory::recommendations})
    if (text(c) == t) return c;
  return std::nullopt;
}

DetailField::DetailField(std::string label, std::string value, bool valueIsMono, std::optional<std::string> trailingIcon,
                         std::optional<std::string> badge)
    : id(platform::foundation::makeUuid()),
      label(std::move(label)),
      value(std::move(value)),
      valueIsMono(valueIsMono),
      trailingIcon(std::move(trailingIcon)),
      badge(std::move(badge)) {}

Tag::Tag(std::string label, TagStyle style) : id(platform::foundation::makeUuid()), label(std::move(label)), style(style) {}

std::vector<std::vector<TreeGuide>> computeGuides(const std::vector<Span>& spans) {
  std::vector<std::vector<TreeGuide>> out;
  out.reserve(spans.size());
  for (size_t i = 0; i < spans.size(); ++i) {
    const std::int64_t d = std::max<std::int64_t>(0, spans[i].depth);
    std::vector<TreeGuide> row;
    row.reserve(size_t(d));
    for (std::int64_t j = 0; j < d; ++j) {
      bool continues = false;
      for (size_t k = i + 1; k < spans.size(); ++k) {
        if (spans[k].depth == j + 1) { continues = true; break; }
        if (spans[k].depth <= j) break;
      }
      if (j == d - 1) row.push_back(continues ? TreeGuide::tJunction : TreeGuide::corner);
      else row.push_back(continues ? TreeGuide::line : TreeGuide::empty);
    }
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace TraceViewerSample

using TraceViewerSample::TreeGuide;

TraceViewerGuideTable TraceViewerGuideTable::make(std::span<const std::int64_t> depths) {
  TraceViewerGuideTable t;
  const size_t n = depths.size();
  t.offsets_.resize(n + 1);
  t.offsets_[0] = 0;
  for (size_t i = 0; i < n; ++i)
    t.offsets_[i + 1] = t.offsets_[i] + std::uint32_t(std::clamp<std::int64_t>(depths[i], 0, std::int64_t(maxColumns)));
  t.buffer_.resize(t.offsets_[n]);
  // passing[j]: line when the nearest later row of depth <= j + 1 has depth exactly j + 1 (column
  // j continues below), else empty. A row's guides are then these columns copied whole, its last
  // one turned into a junction or a corner; `high` bounds the entries that may be lines.
  TreeGuide passing[maxColumns];
  std::fill(std::begin(passing), std::end(passing), TreeGuide::empty);
  size_t high = 0;
  for (size_t i = n; i-- > 0;) {
    const std::int64_t d = std::max<std::int64_t>(0, depths[i]);
    const size_t shown = t.offsets_[i + 1] - t.offsets_[i];
    TreeGuide* out = t.buffer_.data() + t.offsets_[i];
    std::copy_n(passing, shown, out);
    if (d >= 1 && d <= std::int64_t(maxColumns))
      out[d - 1] = passing[d - 1] == TreeGuide::line ? TreeGuide::tJunction : TreeGuide::corner;
    // This row is now the nearest one for every column at or past its depth: deeper columns
    // stop, its own continues. Deeper rows than the kept columns touch none of them.
    if (d <= std::int64_t(maxColumns)) {
      const size_t own = size_t(d);
      if (own < high) std::fill(passing + own, passing + high, TreeGuide::empty);
      if (own >= 1) passing[own - 1] = TreeGuide::line;
      high = own;
    }
  }
  return t;
}

TraceViewerGuideTable TraceViewerGuideTable::make(const std::vector<TraceViewerSample::Span>& rows) {
  std::vector<std::int64_t> depths(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) depths[i] = rows[i].depth;
  return make(depths);
}

std::span<const TreeGuide> TraceViewerGuideTable::guides(std::size_t row) const {
  if (row + 1 >= offsets_.size()) return {};
  return {buffer_.data() + offsets_[row], buffer_.data() + offsets_[row + 1]};
}

std::vector<std::vector<TreeGuide>> TraceViewerGuideTable::lists() const {
  std::vector<std::vector<TreeGuide>> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) {
    auto g = guides(i);
    out.emplace_back(g.begin(), g.end());
  }
  return out;
}

}  // namespace skorvel
