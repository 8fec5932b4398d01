#include "Skorvel/Pages/Evals/LinearRunRow.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/EvalLinearVisual.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;

namespace {

ui::View cell(ui::View v, double width, ui::Alignment alignment) { return v.frame(width, std::nullopt, alignment); }

}  // namespace

ui::Color LinearRunRow::statusColor(EvalLinearStatus status) {
  switch (status) {
    case EvalLinearStatus::passed: return EvalLinearVisual::accent;
    case EvalLinearStatus::failed: return EvalLinearVisual::danger;
    case EvalLinearStatus::queued:
    case EvalLinearStatus::running: return EvalLinearVisual::warning;
  }
  return EvalLinearVisual::warning;
}

ui::View LinearRunRow::body(State& s, ui::Context& ctx) const {
  namespace T = EvalRunTable;
  const EvalLinearWorkspaceState::RunRow& run = *row;
  const bool failed = run.status == EvalLinearStatus::failed;
  const double score = std::isfinite(run.score) ? run.score : 0;
  const std::string percent = evaltexts::wholePercent(score);

  ui::View bar = ui::ZStack(ui::Alignment::leading(),
                            {ui::Capsule().fill(ui::Color::white(1, 0.05)).frame(50, 4),
                             ui::Capsule().fill(statusColor(run.status)).frame(std::max(score * 50, 2.0), 4)})
                     .frame(50, std::nullopt, ui::Alignment::leading());
  ui::View scoreColumn =
      ui::HStack(VAlign::center, 6,
                 {bar, ui::Text(percent).font(LinearType::monoSm).monospacedDigit().foreground(LinearPalette::text)});
  ui::View issueBadge =
      run.issues < 1
          ? ui::Text("\u2014").font(LinearType::monoSm).foreground(LinearPalette::textGhost)
          : ui::Text(std::to_string(run.issues))
                .font(ui::Font::system(10, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                .monospacedDigit()
                .foreground(EvalLinearVisual::danger)
                .frame(18, 18)
                .background(ui::Circle().fill(EvalLinearVisual::danger.opacity(0.18)));
  ui::View latency = ui::Text(run.latency)
                         .font(LinearType::monoSm)
                         .monospacedDigit()
                         .foreground(failed ? EvalLinearVisual::danger : LinearPalette::textMuted);
  ui::View chevron = ui::Image("chevron.right")
                         .font(ui::Font::system(9, ui::FontWeight::semibold))
                         .foreground(LinearPalette::textGhost)
                         .opacity(s.hovered ? 1 : 0)
                         .animation(ctx.env().reduceMotion ? std::nullopt : std::optional(ui::Animation::easeOut(0.12)),
                                    ui::AnyValue(s.hovered));
  const std::string upperID = platform::foundation::uppercased(run.id);

  ui::View content;
  if (!isCompact) {
    content = ui::HStack(
                  VAlign::center, T::spacing,
                  {cell(ui::View(LinearStatusIcon{run.status, 14}), T::status, ui::Alignment::center()),
                   columns.idCell(ui::Text(upperID)
                                      .font(LinearType::monoSm)
                                      .monospacedDigit()
                                      .foreground(LinearPalette::textFaint)
                                      .lineLimit(1)
                                      .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                                      .help(upperID)),  // the whole id, where the column cuts it
                   columns.evaluatorCell(ui::HStack(
                       VAlign::center, 6,
                       {ui::Text(run.evaluator).font(LinearType::bodyEm).foreground(LinearPalette::text).lineLimit(1),
                        ui::Text("\u00B7").font(ui::Font::system(11)).foreground(LinearPalette::textGhost),
                        ui::Text(run.suite).font(LinearType::body).foreground(LinearPalette::textMuted).lineLimit(1)})),
                   ui::Spacer(T::gap),
                   cell(scoreColumn, T::score, ui::Alignment::trailing()),
                   cell(latency, T::latency, ui::Alignment::trailing()),
                   cell(ui::Text(run.runtime)
                            .font(LinearType::monoSm)
                            .foreground(LinearPalette::textMuted)
                            .lineLimit(1)
                            .truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
                        T::runtime, ui::Alignment::trailing()),
                   cell(ui::Text(run.started).font(LinearType::monoSm).foreground(LinearPalette::textFaint).lineLimit(1),
                        T::started, ui::Alignment::trailing()),
                   cell(issueBadge, T::issues, ui::Alignment::trailing()),
                   cell(chevron, T::chevron, ui::Alignment::trailing())})
                  .padding(12, 0)
                  .frame(std::nullopt, 36);
  } else {
    ui::View lines = ui::VStack(
        HAlign::leading, 3,
        {ui::HStack(VAlign::center, 6,
                    {ui::Text(run.evaluator).font(LinearType::bodyEm).foreground(LinearPalette::text).lineLimit(1),
                     // Beside the fixed score and badge frames a narrow board has no more room for
                     // the suite; the row's tooltip reads it whole.
                     ui::Text(run.suite).font(LinearType::meta).foreground(LinearPalette::textFaint).lineLimit(1).cutsOnPurpose()}),
         ui::HStack(VAlign::center, 6,
                    {ui::Text(upperID)
                         .font(LinearType::monoSm)
                         .monospacedDigit()
                         .foreground(LinearPalette::textFaint)
                         .lineLimit(1)
                         .truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
                     ui::Text(run.runtime).font(LinearType::monoSm).foreground(LinearPalette::textMuted).lineLimit(1),
                     ui::Text(run.started).font(LinearType::monoSm).foreground(LinearPalette::textGhost).lineLimit(1)})});
    content = ui::HStack(VAlign::center, 10,
                         {ui::View(LinearStatusIcon{run.status, 14}),
                          lines.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                          ui::VStack(HAlign::trailing, 3,
                                     {ui::HStack(VAlign::center, 6,
                                                 {scoreColumn.frame(94, std::nullopt, ui::Alignment::trailing()),
                                                  issueBadge.frame(28, std::nullopt, ui::Alignment::trailing())}),
                                      latency}),
                          chevron.frame(10, std::nullopt, ui::Alignment::trailing())})
                  .padding(12, 0)
                  .frame(std::nullopt, 48);
  }

  auto st = ctx.state(s);
  ui::View surface = content.background(ui::Rectangle().fill(isSelected || s.hovered ? Zolva::Linear::Color::rowHover
                                                                                   : ui::Color::clear()))
                     .contentShape(ui::Rectangle())
                     .onHover([st](bool inside) {
                       if (const State* cur = st.get(); cur && cur->hovered == inside) return;
                       st.update([inside](State& v) { v.hovered = inside; });
                     })
                     .padding(4, 2);
  ui::View button = ui::Button(surface, [select = onSelect] { if (select) select(); })
                        .buttonStyle(ui::PlainButtonStyle{})
                        .help(run.evaluator + " \u00B7 " + run.suite)
                        .accessibilityLabel(run.evaluator + ", " + run.suite + ", score " + percent);
  return isSelected ? button.accessibilityAddTraits("selected") : button;
}

}  // namespace skorvel
