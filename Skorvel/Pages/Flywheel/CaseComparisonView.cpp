#include "Skorvel/Pages/Flywheel/CaseComparisonView.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Flywheel/FlywheelTexts.h"
#include "Skorvel/Pages/Flywheel/FlywheelViewPieces.h"
#include "Skorvel/Pages/Flywheel/RemediationLinkBadge.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
namespace text = flywheeltext;
using flywheelview::columnCell;
using flywheelview::hairline;
using flywheelview::outlinedBadge;

namespace {

ui::View scoreColumn(const std::string& title, std::optional<double> score) {
  return ui::VStack(ui::HAlign::leading, 2,
                    {ui::Text(title).font(Zolva::Font::sectionHeader).foreground(Zolva::Color::textGhost),
                     ui::Text(text::score(score)).font(Zolva::Font::kpiValue).foreground(Zolva::Color::text)});
}

ui::View sectionHeader(const std::string& title, std::size_t count) {
  return ui::HStack(ui::VAlign::center, 6,
                    {ui::Text(title).font(Zolva::Font::sectionHeader).foreground(Zolva::Color::textGhost),
                     ui::Text(std::to_string(count))
                         .font(Zolva::Font::badge)
                         .foreground(Zolva::Color::textMuted)
                         .padding(5, 1)
                         .background(Zolva::Color::surface2, ui::RoundedRectangle(4)),
                     ui::Spacer()})
      .padding(16, 6)
      .background(Zolva::Color::surface1);
}

ui::View regressionRow(const RegressionDetail& d) {
  return ui::HStack(ui::VAlign::center, 0,
                    {columnCell(ui::Text(d.dimension).font(Zolva::Font::dataSm).foreground(Zolva::Color::text).lineLimit(1), 120, ui::HAlign::leading),
                     columnCell(outlinedBadge(std::string(rawValue(d.severity)), text::severityColor(d.severity), 5, 2), 80, ui::HAlign::leading),
                     columnCell(ui::Text(d.baselineValue).font(Zolva::Font::data).foreground(Zolva::Color::textMuted).lineLimit(1), 80, ui::HAlign::trailing),
                     columnCell(ui::Text(d.candidateValue).font(Zolva::Font::data).foreground(Zolva::Color::text).lineLimit(1), 80, ui::HAlign::trailing),
                     columnCell(ui::Text(d.description).font(Zolva::Font::dataSm).foreground(Zolva::Color::textFaint).lineLimit(2).padding(ui::EdgeInsets{0, 12, 0, 0}),
                          std::nullopt, ui::HAlign::leading)})
      .padding(16, 6)
      .background(d.isBlocking ? Zolva::Color::errorBg : ui::Color::clear());
}

ui::View regressionTableHeader() {
  auto title = [](const char* t) { return ui::Text(t).font(Zolva::Font::tableHeader).foreground(Zolva::Color::textGhost); };
  return ui::HStack(ui::VAlign::center, 0,
                    {columnCell(title("Dimension"), 120, ui::HAlign::leading), columnCell(title("Severity"), 80, ui::HAlign::leading),
                     columnCell(title("Baseline"), 80, ui::HAlign::trailing), columnCell(title("Candidate"), 80, ui::HAlign::trailing),
                     columnCell(title("Description").padding(ui::EdgeInsets{0, 12, 0, 0}), std::nullopt, ui::HAlign::leading)})
      .padding(16, 4)
      .background(Zolva::Color::surface1);
}

ui::View remediationRow(const RemediationLink& link) {
  ui::Views top{ui::View(RemediationLinkBadge{link}), ui::Spacer()};
  if (link.assignee) top.push_back(flywheelview::assigneeLabel(*link.assignee));
  ui::Views lines{ui::HStack(ui::VAlign::center, 6, std::move(top))};
  if (!link.linkedRegressionIDs.empty())
    lines.push_back(ui::Text("Linked to " + text::counted(static_cast<std::int64_t>(link.linkedRegressionIDs.size()), "regression"))
                        .font(Zolva::Font::caption)
                        .foreground(Zolva::Color::textFaint));
  return ui::VStack(ui::HAlign::leading, 4, std::move(lines)).padding(16, 6);
}

}  // namespace

ui::View CaseComparisonView::body(ui::Context&) const {
  const ReplayRunCaseResult& c = caseResult;
  const ui::Color outcome = text::outcomeColor(c.outcome);
  ui::View header = ui::HStack(ui::VAlign::center, 10,
                               {ui::Text(c.label).font(Zolva::Font::heading).foreground(Zolva::Color::text).lineLimit(1),
                                ui::Spacer(), outlinedBadge(std::string(rawValue(c.outcome)), outcome, 7, 3)})
                        .padding(16, 10)
                        .background(Zolva::Color::surface0);

  ui::Views scores{scoreColumn("BASELINE", c.baselineScore),
                   ui::Image("arrow.right").font(ui::Font::system(10)).foreground(Zolva::Color::textGhost),
                   scoreColumn("CANDIDATE", c.candidateScore)};
  if (c.scoreDelta)
    scores.push_back(ui::VStack(ui::HAlign::leading, 2,
                                {ui::Text("DELTA").font(Zolva::Font::sectionHeader).foreground(Zolva::Color::textGhost),
                                 ui::Text(text::delta(*c.scoreDelta))
                                     .font(Zolva::Font::kpiValue)
                                     .foreground(text::deltaColor(*c.scoreDelta, Zolva::Color::success))}));
  ui::View scoreRow = ui::HStack(ui::VAlign::center, 16, std::move(scores))
                          .padding(16, 10)
                          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                          .background(Zolva::Color::surface0);

  ui::Views regressions{sectionHeader("REGRESSION DETAILS", c.regressionDetails.size())};
  if (c.regressionDetails.empty()) {
    regressions.push_back(ui::HStack(ui::VAlign::center, 6,
                                     {ui::Image("checkmark.circle").font(ui::Font::system(12)).foreground(Zolva::Color::success),
                                      ui::Text("No regressions detected").font(Zolva::Font::body).foreground(Zolva::Color::success)})
                              .padding(16, 10));
  } else {
    regressions.push_back(regressionTableHeader());
    for (const auto& detail : c.regressionDetails) {
      regressions.push_back(hairline(Zolva::Color::borderSubtle));
      regressions.push_back(regressionRow(detail));
    }
  }

  ui::Views remediations{sectionHeader("REMEDIATIONS", c.remediationLinks.size())};
  if (c.remediationLinks.empty()) {
    remediations.push_back(ui::HStack(ui::VAlign::center, 6,
                                      {ui::Text("No linked remediations").font(Zolva::Font::body).foreground(Zolva::Color::textFaint)})
                               .padding(16, 10));
  } else {
    const std::string& firstID = c.remediationLinks.front().id;
    for (const auto& link : c.remediationLinks) {
      if (link.id != firstID) remediations.push_back(hairline(Zolva::Color::borderSubtle));
      remediations.push_back(remediationRow(link));
    }
  }

  auto section = [](ui::Views rows) {
    return ui::VStack(ui::HAlign::leading, 0, std::move(rows))
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
        .background(Zolva::Color::surface0);
  };
  return ui::ScrollView(ui::VStack(ui::HAlign::leading, 0,
                                   {header, hairline(Zolva::Color::border), scoreRow, hairline(Zolva::Color::border),
                                    section(std::move(regressions)), hairline(Zolva::Color::border),
                                    section(std::move(remediations))}))
      .background(Zolva::Color::bg);
}

}  // namespace skorvel
