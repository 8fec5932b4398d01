#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceDetailBlocks.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundFormat.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceTriageView.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::intelligenceplayground {

namespace ui = platform::ui;
using ui::VAlign;

namespace {

ui::View badge(const char* symbol, std::int64_t count, ui::Color color) {
  return ui::HStack(VAlign::center, 2,
                    {ui::Image(symbol).font(ui::Font::system(8, ui::FontWeight::semibold)),
                     ui::Text(std::to_string(count)).font(LinearType::monoSm)})
      .foreground(color)
      .fixedSize();
}

ui::View cell(ui::View content, double width, bool trailing = false) {
  return content.frame(width, std::nullopt, trailing ? ui::Alignment::trailing() : ui::Alignment::leading());
}

}  // namespace

double IssuesRow::fillOpacity(bool isSelected, bool isHovered) {
  if (isSelected) return 0.04;
  return isHovered ? 0.02 : 0;
}

ui::View IssuesRow::body(State& s, ui::Context& ctx) const {
  ui::View statusCell = ui::HStack(VAlign::center, 6,
                                   {bandGlyph(cluster.priorityBand, cluster.status, 10, 5),
                                    ui::Text(std::string(skorvel::title(cluster.priorityBand)))
                                        .font(LinearType::monoSm)
                                        .foreground(LinearPalette::textMuted)});
  // A long title or model is cut at its end to one line, so the fixed columns stay aligned.
  ui::Views title{ui::Text(cluster.title).font(LinearType::body).foreground(LinearPalette::text).lineLimit(1).cutsOnPurpose()};
  if (cluster.openAlertCount >= 1) title.push_back(badge("bell.fill", cluster.openAlertCount, LinearPalette::danger));
  if (cluster.negativeFeedbackCount >= 1)
    title.push_back(badge("hand.thumbsdown.fill", cluster.negativeFeedbackCount, LinearPalette::warning));
  ui::View titleCell = ui::HStack(VAlign::center, 6, std::move(title))
                           .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  ui::View row =
      ui::HStack(VAlign::center, 0,
                 {cell(statusCell, 90), titleCell,
                  cell(ui::Text(shortID(cluster.id)).font(LinearType::mono).foreground(LinearPalette::textMuted), 110),
                  cell(ui::Text(cluster.model.value_or("\u2014")).font(LinearType::monoSm).foreground(LinearPalette::textMuted).lineLimit(1).cutsOnPurpose(),
                       150),
                  cell(ui::Text(std::to_string(cluster.traceCount)).font(LinearType::monoSm).foreground(LinearPalette::text), 60, true),
                  cell(ui::Text(scoreText(cluster.priorityScore)).font(LinearType::monoSm).foreground(LinearPalette::text), 50, true),
                  cell(ui::Text(relativeTime(cluster.lastSeenAt)).font(LinearType::monoSm).foreground(LinearPalette::textFaint).lineLimit(1),
                       78, true)})
          .padding(18, 9)
          .background(ui::Rectangle().fill(ui::Color::white().opacity(fillOpacity(isSelected, s.isHovered))))
          .contentShape(ui::Rectangle());
  auto st = ctx.state(s);
  return ui::Button(std::move(row), onTap)
      .buttonStyle(ui::PlainButtonStyle{})
      .onHover([st](bool inside) { st.update([inside](State& v) { v.isHovered = inside; }); });
}

}  // namespace skorvel::intelligenceplayground
