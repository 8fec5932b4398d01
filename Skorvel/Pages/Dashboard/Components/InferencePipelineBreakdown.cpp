/*
 * Draws the stage bars of an inference call and a summary line beneath them. The values come
 * ready-made from the metrics through the factory, and the body finds the longest stage once so
 * that all bars share one scale. Bars are first laid out at zero width; when the card appears, a
 * state flag flips and they grow to their share.
 */
#include "Skorvel/Pages/Dashboard/Components/InferencePipelineBreakdown.h"

#include <algorithm>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Dashboard/Components/DashboardToneColor.h"
#include "Skorvel/Pages/Dashboard/Model/ObservatoryFormatters.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaSurfaceModifiers.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;

// The result is filled by position, so this order must match the order of the struct's fields. The
// last three are all doubles, and swapping them would still compile while showing values under the
// wrong labels.
InferencePipelineBreakdown InferencePipelineBreakdown::from(const DashboardMetrics& metrics) {
  auto b = observatory::pipelineBreakdown(metrics);
  return {std::move(b.stages), b.split, b.stallRate, b.totalAvg};
}

namespace {

ui::View stageRow(const observatory::PipelineStage& stage, double maxDuration, bool appeared, const ZolvaResolvedPalette& p,
                  std::optional<ui::Animation> anim) {
  // The bar's share of the longest stage: 30 against a longest of 120 gives 0.25. A longest of
  // zero, as when all stages are empty, gives 0 and avoids the division.
  const double share = maxDuration > 0 ? std::min(stage.duration / maxDuration, 1.0) : 0;
  // Zero until the card has appeared, which gives the animation its starting point. The test for a
  // positive share also turns a negative or NaN share into 0, so the width below is never
  // negative.
  const double fraction = appeared && share > 0 ? share : 0;
  const ui::Color color = toneColor(stage.tone, p);
  // The available width is known only at layout, so the fraction is turned into a width here: 0.25
  // of a 200 wide track is 50. The faint track sits behind the fill and shows the full scale.
  ui::View bar = ui::GeometryReader([fraction, color](ui::Size size) {
    return ui::ZStack(ui::Alignment::leading(),
                      {ui::RoundedRectangle(3).fill(ui::Color::white(1, 0.04)).frame(std::nullopt, 6),
                       ui::RoundedRectangle(3).fill(color).frame(size.width * fraction, 6)})
        .frame(size.width, size.height, ui::Alignment::leading());
  });
  // The name and duration columns have fixed widths of 80 and 40, so the bars of all rows start
  // and end at the same place and their lengths can be compared.
  return ui::HStack(VAlign::center, 6,
                    {ui::Text(stage.name)
                         .font(ui::Font::system(10))
                         .foreground(p.textFaint)
                         .lineLimit(1)
                         .frame(80, std::nullopt, ui::Alignment::trailing()),
                     bar.frame(std::nullopt, 14).animation(anim, appeared),
                     ui::Text(observatory::formatDuration(stage.duration))
                         .font(Zolva::Font::dataMd)
                         .foreground(p.textMuted)
                         .lineLimit(1)
                         .frame(40, std::nullopt, ui::Alignment::leading())});
}

// Without a colour of its own, the value is drawn in the palette's muted text colour.
ui::View summaryItem(const std::string& label, const std::string& value, std::optional<ui::Color> valueColor,
                     const ZolvaResolvedPalette& p) {
  return ui::VStack(HAlign::leading, 2,
                    {ui::Text(label).font(Zolva::Font::kpiLabel).foreground(p.textGhost),
                     ui::Text(value)
                         .font(ui::Font::system(13, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                         .monospacedDigit()
                         .foreground(valueColor.value_or(p.textMuted))});
}

}  // namespace

ui::View InferencePipelineBreakdown::body(State& s, ui::Context& ctx) const {
  const auto& p = ctx.environment<ZolvaThemeManager>().palette();
  const bool reduceMotion = ctx.env().reduceMotion;
  // Left empty under reduced motion, so the bars get no animation but still reach their final
  // widths once the flag flips.
  std::optional<ui::Animation> anim;
  if (!reduceMotion) anim = ui::Animation::spring(0.6, 0.82);
  const double maxDuration = observatory::maxStageDuration(stages);
  ui::Views rows;
  for (const auto& stage : stages) rows.push_back(stageRow(stage, maxDuration, s.appeared, p, anim));
  auto st = ctx.state(s);
  ui::View content =
      ui::VStack(HAlign::leading, 10,
                 {ui::VStack(HAlign::leading, 2,
                             {ui::Text("INFERENCE PIPELINE BREAKDOWN").font(Zolva::Font::labelXs).foreground(p.textFaint).tracking(0.8),
                              ui::Text("Where time is spent per inference call (avg)").font(ui::Font::system(10)).foreground(p.textGhost)}),
                  ui::VStack(HAlign::leading, 6, std::move(rows)),
                  ui::Divider().background(p.borderSubtle),
                  ui::HStack(VAlign::center, 20,
                             {summaryItem("Prompt/Decode Split", observatory::splitDisplayValue(promptDecodeSplit), std::nullopt, p),
                              summaryItem("Stall Rate", observatory::stallRateText(stallRate),
                                          stallRate > 0 ? std::optional<ui::Color>(Zolva::Color::domainPerf) : std::nullopt, p),
                              summaryItem("Total Avg", observatory::formatDuration(totalAvg), std::nullopt, p), ui::Spacer()})
                      .padding(ui::Edge::top, 6)})
          .padding(ui::EdgeInsets{10, 12, 12, 12})
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  // The callback runs after body has returned, so it holds the state handle and not the reference
  // s.
  return zolvaGlass(content, 12).onAppear([st] { st.update([](State& v) { v.appeared = true; }); });
}

}  // namespace skorvel
