#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceBriefingView.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceDetailBlocks.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundFormat.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::intelligenceplayground {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;

namespace {

ui::View countGroup(const char* symbol, std::int64_t count, ui::Color color) {
  return ui::HStack(VAlign::center, 2,
                    {ui::Image(symbol).font(ui::Font::system(8, ui::FontWeight::semibold)),
                     ui::Text(std::to_string(count)).font(LinearType::monoMicro)})
      .foreground(color);
}

}  // namespace

std::string BoardCard::tracesText(std::int64_t count) { return std::to_string(count) + " traces"; }

ui::View BoardCard::body(State& s, ui::Context& ctx) const {
  auto micro = [](std::string text, ui::Color color) { return ui::Text(std::move(text)).font(LinearType::monoMicro).foreground(color); };
  ui::View row1 = ui::HStack(VAlign::center, 6,
                             {bandGlyph(cluster.priorityBand, cluster.status, 9, 4),
                              micro(std::string(skorvel::title(cluster.priorityBand)), LinearPalette::textMuted).tracking(0.6), ui::Spacer(),
                              micro(shortID(cluster.id), LinearPalette::textFaint)});
  ui::View row2 = ui::Text(cluster.title)
                      .font(LinearType::bodyEm)
                      .foreground(LinearPalette::text)
                      .lineLimit(2)
                      .multilineTextAlignment(ui::TextAlignment::leading)
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  ui::Views third{ui::Image(std::string(symbolName(cluster.category))).font(ui::Font::system(10, ui::FontWeight::medium)).foreground(LinearPalette::textMuted),
                  ui::Text(std::string(skorvel::title(cluster.category))).font(LinearType::metaEm).foreground(LinearPalette::textMuted),
                  ui::Spacer()};
  if (cluster.openAlertCount >= 1) third.push_back(countGroup("bell.fill", cluster.openAlertCount, LinearPalette::danger));
  if (cluster.negativeFeedbackCount >= 1)
    third.push_back(countGroup("hand.thumbsdown.fill", cluster.negativeFeedbackCount, LinearPalette::warning));
  ui::View row4 = ui::HStack(VAlign::center, 8,
                             {micro(cluster.model.value_or("\u2014"), LinearPalette::textFaint).lineLimit(1), ui::Spacer(),
                              micro(tracesText(cluster.traceCount), LinearPalette::textFaint),
                              ui::Text("\u00b7").foreground(LinearPalette::textGhost),
                              micro(relativeTime(cluster.lastSeenAt), LinearPalette::textFaint).lineLimit(1)});
  const ui::Color outline = isSelected ? LinearPalette::accent.opacity(0.6)
                            : s.isHovered ? LinearPalette::hairlineHi
                                          : LinearPalette::hairlineMd;
  auto st = ctx.state(s);
  return ui::VStack(HAlign::leading, 10, {row1, row2, ui::HStack(VAlign::center, 8, std::move(third)), row4})
      .padding(12)
      .background(ui::RoundedRectangle(8).fill(LinearPalette::canvas))
      .overlay(ui::RoundedRectangle(8).strokeBorder(outline, 1))
      .contentShape(ui::RoundedRectangle(8))
      .onHover([st](bool inside) { st.update([inside](State& v) { v.isHovered = inside; }); });
}

}  // namespace skorvel::intelligenceplayground
