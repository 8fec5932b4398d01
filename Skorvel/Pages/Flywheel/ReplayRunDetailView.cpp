#include "Skorvel/Pages/Flywheel/ReplayRunDetailView.h"

#include <memory>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/Flywheel/FlywheelWorkspaceState.h"
#include "Skorvel/Pages/Flywheel/FlywheelTexts.h"
#include "Skorvel/Pages/Flywheel/FlywheelViewPieces.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
namespace text = flywheeltext;
using flywheelview::hairline;

namespace {

ui::Color statusColor(ReplayRunStatus status) {
  switch (status) {
    case ReplayRunStatus::queued: return Zolva::Color::textFaint;
    case ReplayRunStatus::running: return Zolva::Color::accent;
    case ReplayRunStatus::succeeded: return Zolva::Color::nodeSafety;
    default: return Zolva::Color::error;
  }
}

ui::Color caseOutcomeColor(CaseOutcome outcome) {
  switch (outcome) {
    case CaseOutcome::improved: return Zolva::Color::nodeSafety;
    case CaseOutcome::regressed:
    case CaseOutcome::error: return Zolva::Color::error;
    case CaseOutcome::equivalent: return Zolva::Color::textMuted;
    case CaseOutcome::skipped: return Zolva::Color::textGhost;
  }
  return Zolva::Color::textGhost;
}

ui::View card(ui::View content) {
  return content.padding(12)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(Zolva::Color::surface1, ui::RoundedRectangle(12))
      .overlay(ui::RoundedRectangle(12).strokeBorder(Zolva::Color::borderSubtle, 1));
}

ui::View timingMetric(const std::string& label, const std::string& value) {
  return ui::VStack(ui::HAlign::leading, 1,
                    {ui::Text(label).font(Zolva::Font::labelXs).tracking(0.5).foreground(Zolva::Color::textFaint),
                     ui::Text(value).font(Zolva::Font::dataSm).foreground(Zolva::Color::text)});
}

ui::View header(const ReplayRun& run) {
  const ui::Color color = statusColor(run.status);
  ui::View baseline = run.baselineLabel
                          ? ui::Text(*run.baselineLabel).font(Zolva::Font::body).foreground(Zolva::Color::textMuted)
                          : ui::Text("no baseline").font(Zolva::Font::body).foreground(Zolva::Color::textFaint);
  ui::View title = ui::VStack(ui::HAlign::leading, 4,
                              {ui::Text(run.candidateLabel).font(Zolva::Font::displayMd).foreground(Zolva::Color::text).textSelection(true),
                               ui::HStack(ui::VAlign::center, 4,
                                          {ui::Text("vs").font(Zolva::Font::caption).foreground(Zolva::Color::textGhost),
                                           baseline.textSelection(true)})});
  ui::View pill = ui::Text(text::upper(text::runStatusLabel(run.status)))
                      .font(Zolva::Font::badge)
                      .tracking(0.5)
                      .foreground(color)
                      .padding(6, 3)
                      .background(color.opacity(0.12), ui::RoundedRectangle(4))
                      .overlay(ui::RoundedRectangle(4).strokeBorder(color.opacity(0.35), 1));
  ui::Views timing{timingMetric("STARTED", text::mediumDateTime(run.startedAt))};
  if (run.completedAt) {
    timing.push_back(timingMetric("COMPLETED", text::mediumDateTime(*run.completedAt)));
    timing.push_back(timingMetric("DURATION", text::runDuration(run.startedAt, *run.completedAt)));
  } else if (run.status == ReplayRunStatus::running) {
    timing.push_back(timingMetric("DURATION", "in progress"));
  }
  timing.push_back(ui::Spacer(0));
  return card(ui::VStack(ui::HAlign::leading, 6,
                         {ui::HStack(ui::VAlign::top, 10, {title, ui::Spacer(0), pill}), hairline(Zolva::Color::borderSubtle),
                          ui::HStack(ui::VAlign::center, 12, std::move(timing))}));
}

ui::View kpiCell(std::int64_t value, const std::string& label, ui::Color color) {
  return ui::VStack(ui::HAlign::center, 2,
                    {ui::Text(std::to_string(value)).font(Zolva::Font::kpiValue).foreground(value < 1 ? Zolva::Color::textGhost : color),
                     ui::Text(text::upper(label)).font(Zolva::Font::kpiLabel).foreground(Zolva::Color::textFaint)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity});
}

ui::View counts(const ReplayRunAggregate& a) {
  auto divider = [] { return ui::Rectangle().fill(Zolva::Color::borderSubtle).frame(1, std::nullopt).padding(ui::EdgeInsets{4, 0, 4, 0}); };
  return card(ui::HStack(ui::VAlign::center, 0,
                         {kpiCell(a.improved, "Improved", Zolva::Color::nodeSafety), divider(),
                          kpiCell(a.regressed, "Regressed", Zolva::Color::error), divider(),
                          kpiCell(a.equivalent, "Equivalent", Zolva::Color::textMuted), divider(),
                          kpiCell(a.errored, "Errored", Zolva::Color::error), divider(),
                          kpiCell(a.skipped, "Skipped", Zolva::Color::textGhost)})
                  .fixedSize(false, true));
}

ui::View blockingBanner(std::int64_t count) {
  if (count < 1) return ui::EmptyView();
  return ui::HStack(ui::VAlign::center, 6,
                    {ui::Image("exclamationmark.triangle.fill").font(ui::Font::system(12, ui::FontWeight::semibold)),
                     ui::Text(text::counted(count, "blocking regression") + " detected").font(Zolva::Font::bodyMedium), ui::Spacer()})
      .foreground(Zolva::Color::error)
      .padding(10, 6)
      .background(Zolva::Color::errorBg, ui::RoundedRectangle(6))
      .overlay(ui::RoundedRectangle(6).strokeBorder(Zolva::Color::error.opacity(0.35), 1));
}

using Column = flywheelview::TableColumn;
using flywheelview::inColumn;
constexpr Column kColumns[] = {{"Label", std::nullopt, ui::HAlign::leading}, {"Outcome", 80, ui::HAlign::center},
                               {"Baseline", 72, ui::HAlign::trailing},      {"Candidate", 72, ui::HAlign::trailing},
                               {"Delta", 64, ui::HAlign::trailing},         {"Duration", 72, ui::HAlign::trailing}};

ui::View dataText(const std::string& value, ui::Color color) {
  return ui::Text(value).font(Zolva::Font::dataSm).foreground(color).lineLimit(1);
}

ui::View optionalNumber(std::optional<double> value, const std::function<std::string(double)>& write, ui::Color color) {
  if (!value) return dataText("--", Zolva::Color::textGhost);
  return dataText(write(*value), color);
}

ui::View caseRow(const ReplayRunCaseResult& r, bool selected, bool last, std::function<void()> onClick) {
  const ui::Color outcome = caseOutcomeColor(r.outcome);
  const std::string raw(rawValue(r.outcome));
  ui::View deltaCell = r.scoreDelta ? dataText(text::delta(*r.scoreDelta), text::deltaColor(*r.scoreDelta, Zolva::Color::nodeSafety))
                                    : dataText("--", Zolva::Color::textGhost);
  ui::View row = ui::HStack(ui::VAlign::center, 0,
                            {inColumn(dataText(r.label, Zolva::Color::text), kColumns[0]),
                             inColumn(ui::Text(text::upper(raw))
                                          .font(Zolva::Font::badge)
                                          .foreground(outcome)
                                          .padding(4, 2)
                                          .background(outcome.opacity(0.12), ui::RoundedRectangle(4)),
                                      kColumns[1]),
                             inColumn(optionalNumber(r.baselineScore, text::score, Zolva::Color::textMuted), kColumns[2]),
                             inColumn(optionalNumber(r.candidateScore, text::score, Zolva::Color::textMuted), kColumns[3]),
                             inColumn(deltaCell, kColumns[4]),
                             inColumn(optionalNumber(r.durationMs, text::caseDuration, Zolva::Color::textFaint), kColumns[5])})
                     .padding(4)
                     .frame(std::nullopt, ReplayRunDetailView::caseRowHeight - 1)
                     .background(selected ? Zolva::Color::surface2 : ui::Color::clear(), ui::RoundedRectangle(4))
                     .contentShape(ui::Rectangle())
                     .onTapGesture(std::move(onClick))
                     .accessibilityCombine()
                     .accessibilityLabel(r.label + ", " + raw);
  return ui::VStack(ui::HAlign::leading, 0, {row, last ? ui::View(ui::Spacer(1)).frame(std::nullopt, 1) : hairline(Zolva::Color::borderSubtle)});
}

}  // namespace

ui::View ReplayRunDetailView::body(ui::Context& ctx) const {
  auto* state = &ctx.environment<FlywheelWorkspaceState>();
  const bool reduceMotion = ctx.env().reduceMotion;
  const auto selected = state->selectedCaseResultID.get();
  const auto& shared = run;  // rows keep the run alive

  ui::Views section{ui::HStack(ui::VAlign::center, 6,
                               {ui::Text("CASE RESULTS").font(Zolva::Font::labelXs).tracking(0.8).foreground(Zolva::Color::textFaint),
                                ui::Text(std::to_string(shared->caseResults.size())).font(Zolva::Font::badge).foreground(Zolva::Color::textGhost),
                                ui::Spacer()})};
  if (shared->caseResults.empty()) {
    section.push_back(ui::HStack({ui::Spacer(),
                                  ui::VStack(ui::HAlign::center, 6,
                                             {ui::Image("doc.text.magnifyingglass").font(ui::Font::system(24)).foreground(Zolva::Color::textGhost),
                                              ui::Text("No case results available").font(Zolva::Font::body).foreground(Zolva::Color::textFaint)})
                                      .padding(ui::EdgeInsets{20, 0, 20, 0}),
                                  ui::Spacer()}));
  } else {
    ui::Views titles;
    for (const auto& column : kColumns)
      titles.push_back(inColumn(ui::Text(text::upper(column.title)).font(Zolva::Font::tableHeader).tracking(0.5).foreground(Zolva::Color::textFaint), column));
    // Rows are built only as they scroll into view.
    ui::View rows = ui::LazyVStack(
        ui::HAlign::leading, 0, caseRowHeight, shared->caseResults.size(),
        [shared](std::size_t i) { return std::hash<std::string>()(shared->caseResults[i].id); },
        [shared, selected, state, reduceMotion](std::size_t i) {
          const auto& result = shared->caseResults[i];
          const bool isSelected = selected && *selected == result.id;
          const bool last = result.id == shared->caseResults.back().id;
          auto onClick = [state, reduceMotion, id = result.id] {
            std::optional<std::string> next = state->selectedCaseResultID.peek() == id ? std::nullopt : std::optional(id);
            auto select = [state, next] { state->selectCaseResult(next); };
            if (reduceMotion) select();
            else ui::withAnimation(Zolva::Motion::smooth(), select);
          };
          return caseRow(result, isSelected, last, std::move(onClick));
        });
    section.push_back(ui::VStack(ui::HAlign::leading, 0,
                                 {ui::HStack(ui::VAlign::center, 0, std::move(titles)).padding(ui::EdgeInsets{4, 0, 4, 0}),
                                  hairline(Zolva::Color::borderSubtle), rows}));
  }

  return ui::ScrollView(ui::VStack(ui::HAlign::leading, 12,
                                   {header(*run), counts(run->aggregate), blockingBanner(run->aggregate.blockingRegressions),
                                    card(ui::VStack(ui::HAlign::leading, 6, std::move(section)))})
                            .padding(12))
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(Zolva::Color::bg)
      .accessibilityLabel("Replay run detail");
}

}  // namespace skorvel
