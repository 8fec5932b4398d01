// The runtime band: trace total, proportional bar, runtime chips and the error-category legend;
// and the severity dot the incident rail puts before each item.
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/FleetScreenParts.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::fleetscreen {

namespace {

using Figures = FleetScreenFigures;

ui::Color runtimeColor(TraceRuntimeFilter r) { return colorFromHex(TraceRuntimeFilters::accentColorHex(r)); }

ui::View proportionalBar(const std::vector<RuntimeStats>& breakdown) {
  if (Figures::runtimeTotal(breakdown) == 0)
    return ui::Color_(white(0.05)).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 6, .maxHeight = 6});
  auto stats = std::make_shared<const std::vector<RuntimeStats>>(breakdown);
  return ui::GeometryReader([stats](ui::Size size) {
           const auto widths = Figures::runtimeSegmentWidths(*stats, size.width);
           ui::Views segments;
           for (std::size_t i = 0; i < stats->size(); ++i)
             segments.push_back(ui::Color_(runtimeColor((*stats)[i].runtime).opacity(0.85)).frame(widths[i], 6));
           return ui::HStack(ui::VAlign::center, 1, std::move(segments))
               .fixedSize(true, false)
               .frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
         })
      .frame(std::nullopt, 6)
      .clipped();
}

ui::View runtimeChip(const RuntimeStats& stat, std::int64_t denom) {
  ui::Views parts{
      ui::Circle().fill(runtimeColor(stat.runtime)).frame(6, 6),
      ui::Text(std::string(TraceRuntimeFilters::title(stat.runtime))).font(sans(11, ui::FontWeight::medium)).foreground(white()).fixedSize(),
      ui::Text(Figures::grouped(stat.traceCount)).font(mono(10).monospacedDigit()).foreground(white(0.7)).fixedSize(),
      ui::Text(Figures::runtimeShare(stat.traceCount, denom)).font(mono(10).monospacedDigit()).foreground(white(0.4)).fixedSize(),
  };
  if (auto badge = Figures::runtimeErrorBadge(stat.errorRate))
    parts.push_back(ui::Text(*badge)
                        .font(mono(9, ui::FontWeight::medium))
                        .foreground(errorRed.opacity(0.8))
                        .fixedSize()
                        .padding(5, 1)
                        .background(errorRed.opacity(0.12), ui::RoundedRectangle(3)));
  // Read as one element: the runtime with its count, share and error badge ("Ollama, 3, 60%").
  return ui::HStack(ui::VAlign::center, 6, std::move(parts)).accessibilityCombine();
}

struct Category {
  ErrorCategory category;
  const char* label;
  ui::Color color;
};

ui::View errorCategoriesInlineLegend(const std::map<ErrorCategory, std::int64_t>& counts) {
  static const Category categories[] = {
      {ErrorCategory::inferenceTimeout, "Timeout", errorRed},
      {ErrorCategory::modelLoadFail, "Load fail", amber},
      {ErrorCategory::oomCrash, "OOM", colorFromHex(0xFF6B2Cu)},
      {ErrorCategory::toolCallFailure, "Tool fail", colorFromHex(0xB47AFFu)},
      {ErrorCategory::safetyBlock, "Safety", cyan},
  };
  ui::Views items;
  for (const Category& c : categories) {
    auto it = counts.find(c.category);
    const std::int64_t n = it == counts.end() ? 0 : it->second;
    items.push_back(ui::HStack(ui::VAlign::center, 4,
                               {ui::Color_(c.color).frame(6, 2),
                                ui::Text(std::string(c.label) + " " + std::to_string(n))
                                    .font(mono(10))
                                    .foreground(white(n == 0 ? 0.32 : 0.7))
                                    .fixedSize()}));
  }
  return ui::HStack(ui::VAlign::center, 10, std::move(items));
}

// A row that keeps its items whole; what the band cannot hold scrolls sideways into view.
ui::View clippedRow(ui::Views items, double spacing) {
  return ui::ScrollView(ui::HStack(ui::VAlign::center, spacing, std::move(items)).fixedSize(true, false), ui::ScrollAxes::horizontal, false)
      .fixedSize(false, true)
      .frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

// The chips with the legend after them; where the band is too narrow for both, the legend takes
// a line of its own under the chips rather than running out of the band.
ui::View chipsAndLegend(ui::Views chips, const MissionControlMetrics& m, std::int64_t total) {
  if (total < 1) return clippedRow(std::move(chips), 18);
  ui::Views oneLine = chips;
  oneLine.push_back(errorCategoriesInlineLegend(m.errorBreakdown));
  return ui::ViewThatFits({ui::HStack(ui::VAlign::center, 18, std::move(oneLine)),
                           ui::VStack(ui::HAlign::leading, 4,
                                      {clippedRow(std::move(chips), 18), clippedRow({errorCategoriesInlineLegend(m.errorBreakdown)}, 0)})},
                          ui::ScrollAxes::horizontal);
}

}  // namespace

ui::View runtimeStrip(const MissionControlMetrics& m) {
  const std::int64_t total = Figures::runtimeTotal(m.runtimeBreakdown);
  const std::int64_t denom = std::max<std::int64_t>(total, 1);
  ui::View title = ui::VStack(ui::HAlign::leading, 4,
                              {ui::Text("RUNTIMES").font(mono(10, ui::FontWeight::semibold)).tracking(1.5).foreground(white(0.45)),
                               ui::Text(Figures::runtimeCountLine(m.runtimeBreakdown))
                                   .font(mono(11))
                                   .foreground(white(total == 0 ? 0.35 : 0.6))
                                   .lineLimit(1)})
                       .frame(ui::FrameBounds{.minWidth = 160, .maxWidth = 160, .alignment = ui::Alignment::leading()});
  ui::Views chips;
  for (const auto& stat : m.runtimeBreakdown) chips.push_back(runtimeChip(stat, denom).id(stat.id()));
  ui::View body = ui::VStack(ui::HAlign::leading, 8, {proportionalBar(m.runtimeBreakdown), chipsAndLegend(std::move(chips), m, total)})
                      .frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  return ui::HStack(ui::VAlign::center, 24, {title, body})
      .padding(40, 10)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 72, .maxHeight = 72});
}

ui::View severityDot(MissionControlFleetFeedItem::Severity severity) {
  using S = MissionControlFleetFeedItem::Severity;
  const ui::Color c = severity == S::critical ? errorRed : severity == S::warning ? amber : cyan;
  const char* label = severity == S::critical ? "Critical" : severity == S::warning ? "Warning" : "Info";
  return ui::Circle().fill(c).frame(6, 6).accessibilityLabel(label);
}

}  // namespace skorvel::fleetscreen
