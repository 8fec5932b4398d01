#include <algorithm>

#include "Platform/UI/Controls.h"
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearProjectVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalPlanningModel.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearHoverEffects.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LP = LinearPalette;
namespace LT = LinearType;
using evalplanning::statusColor;

namespace {

// A card: its header, then the rows with a divider between each two.
ui::View listCard(LinearSectionHeader header, ui::Views rows) {
  ui::Views list;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) list.push_back(ui::View(LinearDivider{.color = LP::hairline}));
    list.push_back(std::move(rows[i]));
  }
  auto shape = ui::RoundedRectangle(12);
  return ui::VStack(ui::HAlign::leading, 0, {
                        ui::View(std::move(header)).padding(ui::Edge::bottom, 12),
                        ui::VStack(ui::HAlign::leading, 0, std::move(list)),
                    })
      .padding(20)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(shape.fill(ui::Color::white(1, 0.02)))
      .overlay(shape.strokeBorder(LP::hairline, 1));
}

ui::View row(ui::View content, double vertical) { return linearHoverTint(content.padding(8, vertical), 6); }

ui::View gateRow(const EvaluationGatePreview& gate) {
  const ui::Color color = statusColor(gate.status);
  const bool settled = gate.status == EvaluationRunStatus::passed || gate.status == EvaluationRunStatus::failed;
  ui::View marker = settled ? ui::Circle().fill(color).overlay(ui::Circle().strokeBorder(color.opacity(0.4), 1))
                            : ui::Circle().strokeBorder(color.opacity(0.7), 1.5);
  return row(ui::HStack(ui::VAlign::center, 12, {
                            marker.frame(16, 16),
                            ui::VStack(ui::HAlign::leading, 2, {
                                           ui::Text(gate.title).font(LT::bodyEm).foreground(LP::text),
                                           ui::Text(gate.detail).font(LT::meta).foreground(LP::textMuted),
                                       }),
                            ui::Spacer(8),
                            ui::Text(gate.value).font(LT::mono.monospacedDigit()).foreground(LP::text),
                        }),
             12)
      .id(gate.id);
}

ui::View runRow(const EvaluationRunPreview& run) {
  const ui::Color color = statusColor(run.status);
  auto shape = ui::RoundedRectangle(2);
  auto bar = ui::ZStack(ui::Alignment::leading(), {
                            shape.fill(ui::Color::white(1, 0.06)).frame(40, 4),
                            shape.fill(color.opacity(0.85)).frame(evalplanning::scoreBarWidth(run.score), 4),
                        })
                 .frame(40, 4);
  return row(ui::HStack(ui::VAlign::center, 12, {
                            ui::Circle().fill(color).frame(6, 6),
                            ui::Text(run.evaluator).font(LT::bodyEm).foreground(LP::text).frame(
                                ui::FrameBounds{.minWidth = 120, .maxWidth = 120, .alignment = ui::Alignment::leading()}),
                            bar,
                            ui::Text(std::to_string(evalplanning::wholePercent(run.score))).font(LT::monoSm.monospacedDigit()).foreground(LP::textMuted),
                            ui::Spacer(4),
                            ui::Text(run.latency).font(LT::mono.monospacedDigit()).foreground(LP::textMuted),
                        }),
             8)
      .id(run.id);
}

ui::View evidenceRow(const EvaluationEvidencePreview& item) {
  return row(ui::HStack(ui::VAlign::top, 12, {
                            ui::Circle().fill(statusColor(item.tone)).frame(6, 6).padding(ui::Edge::top, 6),
                            ui::VStack(ui::HAlign::leading, 2, {
                                           ui::Text(item.title).font(LT::bodyEm).foreground(LP::text),
                                           ui::Text(item.body).font(LT::meta).foreground(LP::textMuted).lineLimit(1).truncationMode(
                                               ui::TruncationMode::tail).cutsOnPurpose(),
                                       }),
                            ui::Spacer(4),
                        }),
             8)
      .id(item.id);
}

}  // namespace

ui::View ProjectGateChecklistPanel::body(ui::Context&) const {
  ui::Views rows;
  for (const auto& gate : EvaluationPreviewData::gates()) rows.push_back(gateRow(gate));
  return listCard(LinearSectionHeader{.title = "Gate checklist", .subtitle = "Required for promotion"}, std::move(rows));
}

ui::View ProjectRecentRunsPanel::body(ui::Context&) const {
  ui::Views rows;
  const auto& runs = EvaluationPreviewData::runs();
  for (std::size_t i = 0; i < std::min<std::size_t>(runs.size(), 4); ++i) rows.push_back(runRow(runs[i]));
  auto viewAll = ui::Button(ui::Text("View all \u2192").font(LT::meta).foreground(LP::accentHi), [] {}).buttonStyle(ui::PlainButtonStyle{});
  return listCard(LinearSectionHeader{.title = "Recent runs", .subtitle = std::nullopt, .trailing = viewAll}, std::move(rows));
}

ui::View ProjectLinkedEvidencePanel::body(ui::Context&) const {
  ui::Views rows;
  for (const auto& item : EvaluationPreviewData::evidence()) rows.push_back(evidenceRow(item));
  return listCard(LinearSectionHeader{.title = "Linked evidence", .subtitle = "Why the gate is at risk"}, std::move(rows));
}

}  // namespace skorvel
