#include "Skorvel/Playgrounds/Intelligence/IntelligenceDetailBlocks.h"

#include <algorithm>
#include <memory>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundFormat.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::intelligenceplayground {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;

ui::View bandGlyph(IntelligencePriorityBand band, IntelligenceClusterStatus status, double ring, double dot) {
  const ui::Color color = skorvel::tint(band);
  return ui::ZStack({ui::Circle().strokeBorder(color, 1.5).frame(ring, ring),
                     ui::Circle().fill(color).frame(dot, dot).opacity(status == IntelligenceClusterStatus::active ? 1 : 0)});
}

ui::View detailSectionLabel(std::string_view title) {
  return ui::Text(platform::foundation::uppercased(title))
      .font(ui::Font::system(10, ui::FontWeight::semibold))
      .tracking(1.2)
      .foreground(LinearPalette::textFaint);
}

ui::View inlineStat(std::string_view label, const std::string& value, std::optional<ui::Color> emphasis) {
  return ui::VStack(HAlign::leading, 2,
                    {ui::Text(platform::foundation::uppercased(label))
                         .font(ui::Font::system(9, ui::FontWeight::semibold))
                         .tracking(1)
                         .foreground(LinearPalette::textFaint),
                     ui::Text(value).font(LinearType::tile).monospacedDigit().foreground(emphasis.value_or(LinearPalette::text))});
}

std::optional<ui::Color> tintWhenPositive(std::int64_t count, ui::Color color) {
  return count >= 1 ? std::optional<ui::Color>(color) : std::nullopt;
}

std::string maxRiskText(const std::optional<IntelligenceIssueSummary>& summary) {
  return twoDecimals(summary ? summary->maxEvaluatorRisk : 0.0);
}

std::optional<ui::Color> maxRiskTint(const std::optional<IntelligenceIssueSummary>& summary) {
  if (summary && summary->maxEvaluatorRisk >= 0.7) return LinearPalette::danger;
  return std::nullopt;
}

ui::View rankingRows(const std::optional<IntelligenceIssueSummary>& summary, double cellSpacing, double rowSpacing) {
  const auto breakdown = summary ? summary->decodeRankingBreakdown() : std::nullopt;
  if (!breakdown || breakdown->components.empty())
    return ui::Text("No ranking metadata.").font(LinearType::body).foreground(LinearPalette::textFaint);
  const auto& factors = breakdown->components;
  // The largest of all factors, shown or not; the list is sorted, but a maximum costs nothing.
  double maximum = factors.front().value;
  for (const auto& f : factors) maximum = std::max(maximum, f.value);
  ui::Views rows;
  for (std::size_t i = 0; i < std::min<std::size_t>(factors.size(), 5); ++i) {
    const double value = factors[i].value;
    ui::View bar = ui::GeometryReader([value, maximum](ui::Size size) {
                     return ui::ZStack(ui::Alignment::leading(),
                                       {ui::Capsule().fill(LinearPalette::hairline),
                                        ui::Capsule()
                                            .fill(LinearPalette::text)
                                            .frame(rankingBarFill(value, maximum, size.width), std::nullopt)});
                   }).frame(std::nullopt, 4);
    rows.push_back(ui::HStack(VAlign::center, cellSpacing,
                              {ui::Text(factors[i].name)
                                   .font(LinearType::body)
                                   .foreground(LinearPalette::textMuted)
                                   .lineLimit(1)
                                   .frame(110, std::nullopt, ui::Alignment::leading()),
                               bar,
                               ui::Text(twoDecimals(value))
                                   .font(LinearType::monoSm)
                                   .monospacedDigit()
                                   .foreground(LinearPalette::text)
                                   .frame(36, std::nullopt, ui::Alignment::trailing())})
                       .id(std::uint64_t(i)));
  }
  return ui::VStack(HAlign::leading, rowSpacing, std::move(rows));
}

std::string memberTracesTitle(std::size_t count) { return "Member traces \u00b7 " + std::to_string(count); }

ui::View memberRows(const std::vector<IntelligenceClusterMembership>& members) {
  ui::Views rows;
  const auto dash = [](const SharedText& text) { return text.value_or("\u2014"); };
  for (std::size_t i = 0; i < std::min<std::size_t>(members.size(), 8); ++i) {
    const auto& m = members[i];
    ui::View row = ui::HStack(VAlign::center, 12,
                              {ui::Text(lastCharacters(m.traceID, 12))
                                   .font(LinearType::mono)
                                   .foreground(LinearPalette::text)
                                   .lineLimit(1)
                                   .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                                   .frame(130, std::nullopt, ui::Alignment::leading()),
                               ui::Text(dash(m.environmentID))
                                   .font(LinearType::monoSm)
                                   .foreground(LinearPalette::textMuted)
                                   .lineLimit(1)
                                   .frame(90, std::nullopt, ui::Alignment::leading()),
                               ui::Text(dash(m.device)).font(LinearType::monoSm).foreground(LinearPalette::textMuted).lineLimit(1),
                               ui::Spacer(),
                               ui::Text(twoDecimals(m.signalScore))
                                   .font(LinearType::monoSm)
                                   .monospacedDigit()
                                   .foreground(signalColor(m.signalScore))
                                   .frame(40, std::nullopt, ui::Alignment::trailing()),
                               ui::Text(relativeTime(m.joinedAt))
                                   .font(LinearType::monoSm)
                                   .foreground(LinearPalette::textFaint)
                                   .lineLimit(1)
                                   .frame(70, std::nullopt, ui::Alignment::trailing())})
                     .padding(ui::Edges::vertical(), 9);
    rows.push_back(ui::VStack(HAlign::leading, 0, {row, ui::View(LinearDivider{.color = LinearPalette::hairline})}).id(m.id()));
  }
  return ui::VStack(HAlign::leading, 0, std::move(rows));
}

}  // namespace skorvel::intelligenceplayground
