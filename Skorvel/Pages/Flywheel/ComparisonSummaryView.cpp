#include "Skorvel/Pages/Flywheel/ComparisonSummaryView.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Flywheel/FlywheelTexts.h"
#include "Skorvel/Pages/Flywheel/FlywheelViewPieces.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
using flywheelview::hairline;

namespace {

struct Verdict {
  const char* symbol;
  const char* label;
  ui::Color color, banner;
};

Verdict verdictOf(ComparisonVerdict verdict) {
  switch (verdict) {
    case ComparisonVerdict::pass: return {"checkmark.circle.fill", "PASS", Zolva::Color::success, Zolva::Color::successBg};
    case ComparisonVerdict::fail: return {"xmark.circle.fill", "FAIL", Zolva::Color::error, Zolva::Color::errorBg};
    case ComparisonVerdict::ambiguous:
      return {"exclamationmark.triangle.fill", "REVIEW NEEDED", Zolva::Color::warning, Zolva::Color::warningBg};
    case ComparisonVerdict::incomplete: break;
  }
  return {"clock.fill", "INCOMPLETE", Zolva::Color::textMuted, Zolva::Color::surface1};
}

ui::View versionLabel(const std::string& title, const std::string& value) {
  return ui::VStack(ui::HAlign::leading, 2,
                    {ui::Text(title).font(Zolva::Font::sectionHeader).foreground(Zolva::Color::textGhost),
                     ui::Text(value).font(Zolva::Font::data).foreground(Zolva::Color::text).lineLimit(1)});
}

ui::View outcomeStat(const std::string& title, std::int64_t count, ui::Color color) {
  return ui::VStack(ui::HAlign::leading, 2,
                    {ui::Text(std::to_string(count)).font(Zolva::Font::kpiValue).foreground(count >= 1 ? color : Zolva::Color::textGhost),
                     ui::Text(flywheeltext::upper(title)).font(Zolva::Font::sectionHeader).foreground(Zolva::Color::textFaint)});
}

}  // namespace

ui::View ComparisonSummaryView::body(ui::Context&) const {
  const Verdict verdict = verdictOf(comparison.overallVerdict);
  ui::View banner =
      ui::HStack(ui::VAlign::center, 6,
                 {ui::Image(verdict.symbol).font(ui::Font::system(14, ui::FontWeight::semibold)).foreground(verdict.color),
                  ui::Text(verdict.label).font(Zolva::Font::subheading).tracking(0.8).foreground(verdict.color),
                  ui::Spacer(),
                  ui::Text(std::to_string(comparison.totalCases) + " cases").font(Zolva::Font::dataSm).foreground(Zolva::Color::textMuted)})
          .padding(16, 10)
          .background(verdict.banner);
  ui::View versions =
      ui::HStack(ui::VAlign::center, 0,
                 {versionLabel("BASELINE", comparison.baselineLabel), ui::Spacer(0),
                  ui::Image("arrow.right").font(ui::Font::system(10)).foreground(Zolva::Color::textGhost), ui::Spacer(0),
                  versionLabel("CANDIDATE", comparison.candidateLabel)})
          .padding(16, 6);
  ui::View outcomes = ui::HStack(ui::VAlign::center, 16,
                                 {outcomeStat("Improved", comparison.improved, Zolva::Color::success),
                                  outcomeStat("Regressed", comparison.regressed, Zolva::Color::error),
                                  outcomeStat("Equivalent", comparison.equivalent, Zolva::Color::textMuted),
                                  outcomeStat("Errored", comparison.errored, Zolva::Color::warning)})
                          .padding(16, 10);
  ui::Views rows{banner, hairline(Zolva::Color::border), versions, hairline(Zolva::Color::border), outcomes};
  if (comparison.blockingRegressions > 0) {
    rows.push_back(hairline(Zolva::Color::border));
    rows.push_back(ui::HStack(ui::VAlign::center, 6,
                              {ui::Image("exclamationmark.octagon.fill").font(ui::Font::system(12)).foreground(Zolva::Color::error),
                               ui::Text(flywheeltext::counted(comparison.blockingRegressions, "blocking regression"))
                                   .font(Zolva::Font::bodyMedium)
                                   .foreground(Zolva::Color::error),
                               ui::Spacer()})
                       .padding(16, 10)
                       .background(Zolva::Color::errorBg));
  }
  return ui::VStack(ui::HAlign::leading, 0, std::move(rows))
      .background(Zolva::Color::surface0)
      .clipShape(ui::RoundedRectangle(8))
      .overlay(ui::RoundedRectangle(8).strokeBorder(Zolva::Color::border, 1));
}

}  // namespace skorvel
