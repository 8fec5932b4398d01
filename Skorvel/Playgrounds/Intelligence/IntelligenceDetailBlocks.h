#pragma once
// Blocks the two detail designs (the triage's inline detail, the workbench's pane) draw alike: the
// band glyph, section labels, signal figures, the ranking-breakdown bars and the member rows.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"
#include "Skorvel/Models/Intelligence/IntelligenceRecords.h"

namespace skorvel::intelligenceplayground {

// A ring stroked inside its bounds and a centred dot, both in the band colour; the dot keeps its
// place but shows only for an active cluster.
platform::ui::View bandGlyph(IntelligencePriorityBand band, IntelligenceClusterStatus status, double ring, double dot);

// Upper-cased, 10-point semibold, tracking 1.2, faint.
platform::ui::View detailSectionLabel(std::string_view title);

// A label over a tile-sized figure, tinted when `emphasis` is given.
platform::ui::View inlineStat(std::string_view label, const std::string& value,
                              std::optional<platform::ui::Color> emphasis);

// The figure texts and tints both details show.
std::optional<platform::ui::Color> tintWhenPositive(std::int64_t count, platform::ui::Color color);
std::string maxRiskText(const std::optional<IntelligenceIssueSummary>& summary);
std::optional<platform::ui::Color> maxRiskTint(const std::optional<IntelligenceIssueSummary>& summary);

// The first five factors of the summary's breakdown, bars scaled to the largest of all factors;
// "No ranking metadata." without a summary or numeric factors.
platform::ui::View rankingRows(const std::optional<IntelligenceIssueSummary>& summary, double cellSpacing,
                               double rowSpacing);

// "Member traces · N" in the label's words (upper-cased when drawn).
std::string memberTracesTitle(std::size_t count);
// The first eight members: trace tail, environment, device, signal score, joined; a hairline under
// each.
platform::ui::View memberRows(const std::vector<IntelligenceClusterMembership>& members);

}  // namespace skorvel::intelligenceplayground
