#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressColumns.h"
#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressStyle.h"
#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressText.h"

namespace skorvel::atlaspress {

namespace ui = platform::ui;

namespace {

// Wraps to as many lines as it needs; the column never cuts it short.
ui::View paragraph(std::string text, const ui::Font& font, ui::Color color, double lineSpacing) {
  return ui::Text(std::move(text))
      .font(font)
      .foreground(color)
      .lineSpacing(lineSpacing)
      .fixedSize(false, true)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

ui::View pullQuote(std::string text, std::string kicker) {
  return ui::VStack(ui::HAlign::leading, 6, {
                        ui::HStack(ui::VAlign::center, 8, {
                                       ui::Fill(Press::cream).frame(18, 1),
                                       ui::Text(std::move(kicker)).font(Press::kicker).tracking(1.2).foreground(Press::creamMuted),
                                   }),
                        paragraph(std::move(text), Press::pullQuote, Press::cream, 2),
                    })
      .padding(ui::Edges::vertical(), 6);
}

}  // namespace

ui::View leadColumn(const MissionControlMetrics& m, const std::vector<NotableSession>& notable, platform::foundation::Date now) {
  const Incident lead = chooseLeadIncident(m, now);
  const auto runtime = chooseLeadRuntime(m);
  const auto leadNotable = chooseLeadNotable(notable);
  const auto secondary = secondaryIncident(m, lead);
  const bool critical = lead.severity == Incident::IncidentSeverity::critical;
  const ui::Color severity = critical ? Press::critical : Press::warning;

  ui::Views items{
      ui::HStack(ui::VAlign::center, 8, {
                     ui::Fill(severity).frame(24, 2),
                     ui::Text(filedLabel(lead)).font(Press::kicker).tracking(1.2).foreground(severity),
                 }),
      paragraph(headline(lead), Press::leadHead, Press::cream, 2),
      ui::Text(bylineText(lead, runtime, now)).font(Press::kicker).tracking(1).foreground(Press::creamMuted),
      ui::Fill(critical ? Press::critical : Press::rule)
          .frame(ui::FrameBounds{.maxWidth = ui::infinity})
          .frame(std::nullopt, critical ? 2.0 : 1.0),
      paragraph(ledeParagraph(m), Press::leadSub, Press::creamSoft, 3),
      ui::VStack(ui::HAlign::leading, 10, {
                     paragraph(bodyParagraphOne(m, runtime, leadNotable), Press::body, Press::cream, 3),
                     paragraph(bodyParagraphTwo(m, runtime), Press::body, Press::cream, 3),
                 }),
  };
  if (secondary)
    items.push_back(pullQuote(pullQuoteText(*secondary),
                              secondary->severity == Incident::IncidentSeverity::critical ? "CRITICAL" : "ADVISORY"));
  items.push_back(ui::Spacer(0));
  return ui::VStack(ui::HAlign::leading, 14, std::move(items));
}

}  // namespace skorvel::atlaspress
