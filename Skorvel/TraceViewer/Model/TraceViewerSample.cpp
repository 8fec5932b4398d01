/*
 * Gives the sample model its category texts and ids, and works out the tree lines drawn left of
 * each row. Guides come from row depths alone, in display order with children below their parent.
 * computeGuides looks ahead separately for each row and column, while TraceViewerGuideTable gets
 * the same answer in one backward pass and packs it into a flat buffer, cutting rows at
 * maxColumns.
 */
#include "Skorvel/TraceViewer/Model/TraceViewerSample.h"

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
  // Reached only by a value outside the enumerators.
  return "Lifecycle";
}

// Compares with text(), so the match is exact and case-sensitive. A new category must be added to
// this list too, or its text won't be found.
std::optional<EventCategory> eventCategory(std::string_view t) {
  for (EventCategory c : {EventCategory::lifecycle, EventCategory::hardware, EventCategory::policy,
                          EventCategory::anomalies, EventCategory::recommendations})
    if (text(c) == t) return c;
  return std::nullopt;
}

// Each construction makes a new id, so two fields with equal content still differ by id.
DetailField::DetailField(std::string label, std::string value, bool valueIsMono, std::optional<std::string> trailingIcon,
                         std::optional<std::string> badge)
    : id(platform::foundation::makeUuid()),
      label(std::move(label)),
      value(std::move(value)),
      valueIsMono(valueIsMono),
      trailingIcon(std::move(trailingIcon)),
      badge(std::move(badge)) {}

Tag::Tag(std::string label, TagStyle style) : id(platform::foundation::makeUuid()), label(std::move(label)), style(style) {}

// Column j continues if a later row has depth j + 1 before one of depth j or less. Depths 0, 1, 2,
// 1 give: nothing; tJunction; line, corner; corner.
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
  std::vector<std::uint32_t> counts(n);
  size_t total = 0;
  for (size_t i = 0; i < n; ++i) {
    // Bounds the buffer for very deep rows; a negative depth gets no columns.
    counts[i] = std::uint32_t(std::clamp<std::int64_t>(depths[i], 0, std::int64_t(maxColumns)));
    total += counts[i];
  }
  t.offsets_.resize(n + 1);
  t.offsets_[0] = 0;
  for (size_t i = 0; i < n; ++i) t.offsets_[i + 1] = t.offsets_[i] + counts[i];
  t.buffer_.resize(total);
  // atDepth[k]: the nearest later row of depth <= k has depth exactly k. Entries past its size
  // are false: a later row shallower than them came first.
  std::vector<char> atDepth;
  atDepth.reserve(maxColumns + 2);
  // Runs from the last row up, so atDepth describes the rows below the current one. With depths 0,
  // 1, 2, 1, the last row leaves [0, 1]; the row of depth 2 then reads line for its first column
  // and corner for its second.
  for (size_t i = n; i-- > 0;) {
    const std::int64_t d = std::max<std::int64_t>(0, depths[i]);
    const size_t shown = counts[i];
    TreeGuide* out = t.buffer_.data() + t.offsets_[i];
    for (size_t j = 0; j < shown; ++j) {
      const size_t k = j + 1;
      const bool continues = k < atDepth.size() && atDepth[k];
      // Compares with the real depth, so a row cut at maxColumns ends in line or empty, not in a
      // junction or corner.
      if (std::int64_t(j) == d - 1) out[j] = continues ? TreeGuide::tJunction : TreeGuide::corner;
      else out[j] = continues ? TreeGuide::line : TreeGuide::empty;
    }
    if (d <= std::int64_t(maxColumns)) {
      // Shrinking drops deeper entries, which this row now hides from the rows above; growing
      // fills the gap with false. Rows deeper than maxColumns can skip this, since no column that
      // is read looks that deep.
      atDepth.resize(size_t(d) + 1, 0);
      atDepth[size_t(d)] = 1;
    }
  }
  return t;
}

TraceViewerGuideTable TraceViewerGuideTable::make(const std::vector<TraceViewerSample::Span>& rows) {
  std::vector<std::int64_t> depths(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) depths[i] = rows[i].depth;
  return make(depths);
}

// The span points into the table's buffer and must not outlive it. A row index equal to the row
// count gives an empty span.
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
