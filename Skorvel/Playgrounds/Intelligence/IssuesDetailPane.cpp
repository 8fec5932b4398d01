#include "Platform/UI/Scroll.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceDetailBlocks.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundFormat.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceTriageView.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::intelligenceplayground {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;

ui::View IssuesDetailPane::body(ui::Context&) const {
  auto dot = [] { return ui::Text("\u00b7").foreground(LinearPalette::textGhost); };
  ui::View meta = ui::HStack(VAlign::center, 6,
                             {bandGlyph(cluster.priorityBand, cluster.status, 10, 5),
                              ui::Text(std::string(skorvel::title(cluster.priorityBand)))
                                  .font(LinearType::monoSm)
                                  .foreground(skorvel::tint(cluster.priorityBand)),
                              dot(),
                              ui::Text(std::string(skorvel::title(cluster.category))).font(LinearType::monoSm).foreground(LinearPalette::textMuted),
                              dot(),
                              ui::Text(std::string(skorvel::title(cluster.status))).font(LinearType::monoSm).foreground(LinearPalette::textMuted)});
  ui::View titleBlock = ui::VStack(HAlign::leading, 12,
                                   {meta,
                                    ui::Text(cluster.title)
                                        .font(ui::Font::system(22, ui::FontWeight::semibold))
                                        .tracking(-0.3)
                                        .foreground(LinearPalette::text)
                                        .fixedSize(false, true),
                                    ui::Text(cluster.summary).font(LinearType::label).foreground(LinearPalette::textMuted).fixedSize(false, true)});

  const std::int64_t recurrences = summary ? summary->recurrenceCount : 0;
  ui::View hairline = ui::View(LinearDivider{.color = LinearPalette::hairline});
  ui::View signalRow =
      ui::HStack(VAlign::center, 36,
                 {inlineStat("Traces", std::to_string(cluster.traceCount), std::nullopt),
                  inlineStat("Recurrences", std::to_string(recurrences), std::nullopt),
                  inlineStat("Neg feedback", std::to_string(cluster.negativeFeedbackCount),
                             tintWhenPositive(cluster.negativeFeedbackCount, LinearPalette::danger)),
                  inlineStat("Open alerts", std::to_string(cluster.openAlertCount),
                             tintWhenPositive(cluster.openAlertCount, LinearPalette::danger)),
                  inlineStat("Max risk", maxRiskText(summary), maxRiskTint(summary)), ui::Spacer()})
          .padding(ui::Edges::vertical(), 14)
          .overlay(hairline, ui::Alignment::top())
          .overlay(hairline, ui::Alignment::bottom());

  ui::View rationaleBlock = ui::VStack(HAlign::leading, 12, {detailSectionLabel("Why this rank"), rankingRows(summary, 12, 6)});
  ui::Views membersBlock{detailSectionLabel(memberTracesTitle(members.size()))};
  if (!members.empty()) membersBlock.push_back(memberRows(members));

  ui::View column = ui::VStack(HAlign::leading, 28,
                               {titleBlock, signalRow, rationaleBlock, ui::VStack(HAlign::leading, 10, std::move(membersBlock))})
                        .padding(32, 28)
                        .frame(ui::FrameBounds{.maxWidth = 880, .alignment = ui::Alignment::topLeading()});
  return ui::ScrollView(column.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()}),
                        ui::ScrollAxes::vertical, true);
}

}  // namespace skorvel::intelligenceplayground
