#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearBoardVariant.h"

#include <algorithm>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/RunMockRules.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearHoverEffects.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LP = LinearPalette;
namespace LT = LinearType;

namespace {

constexpr double kBoardColumnWidth = 280;

ui::View boardOutline(ui::View content, double radius, ui::Color color) {
  return content.overlay(ui::RoundedRectangle(radius).strokeBorder(color, 1));
}

ui::View boardIconButton(std::string symbol, double size) {
  return ui::View(LinearIconButton{.systemName = std::move(symbol), .size = size, .isEnabled = true, .action = [] {}});
}

std::string boardStatusCaps(EvaluationRunStatus status) {
  switch (status) {
    case EvaluationRunStatus::passed: return "PASSED";
    case EvaluationRunStatus::failed: return "FAILED";
    case EvaluationRunStatus::queued: return "QUEUED";
    case EvaluationRunStatus::running: return "RUNNING";
  }
  return "QUEUED";
}

// A column is known by its status's name, so it keeps its identity across redraws.
std::string boardStatusName(EvaluationRunStatus status) {
  switch (status) {
    case EvaluationRunStatus::passed: return "Passed";
    case EvaluationRunStatus::failed: return "Failed";
    case EvaluationRunStatus::queued: return "Queued";
    case EvaluationRunStatus::running: return "Running";
  }
  return "Queued";
}

ui::View boardTabPill(BoardTab tab, bool active, std::function<void()> choose) {
  auto shape = ui::RoundedRectangle(6);
  auto label = ui::Text(std::string(displayText(tab)))
                   .font(LT::metaEm)
                   .foreground(active ? LP::text : LP::textMuted)
                   .padding(10, 4)
                   .background(shape.fill(active ? LP::accent.opacity(0.18) : ui::Color::clear()))
                   .overlay(shape.strokeBorder(active ? LP::accent.opacity(0.45) : ui::Color::clear(), 1));
  return ui::Button(label, std::move(choose)).buttonStyle(ui::PlainButtonStyle{});
}

ui::View boardModelAvatar(const std::string& model) {
  const auto fill = evalruns::colorFromHSB(evalruns::boardAvatarHue(model), 0.45, 0.55).opacity(0.85);
  return ui::ZStack(ui::Alignment::center(), {
                        ui::Circle().fill(fill),
                        ui::Text(evalruns::boardModelInitials(model))
                            .font(ui::Font::system(8, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                            .foreground(LP::text),
                        ui::Circle().strokeBorder(LP::hairlineHi, 1),
                    })
      .frame(18, 18);
}

}  // namespace

std::string_view rawValue(BoardTab tab) {
  switch (tab) {
    case BoardTab::status: return "status";
    case BoardTab::suite: return "suite";
    case BoardTab::runtime: return "runtime";
  }
  return "status";
}

std::string_view displayText(BoardTab tab) {
  switch (tab) {
    case BoardTab::status: return "Status";
    case BoardTab::suite: return "Suite";
    case BoardTab::runtime: return "Runtime";
  }
  return "Status";
}

std::vector<BoardColumn> EvalLinearBoardVariant::defaultColumns() {
  return {{EvaluationRunStatus::running, LP::info},
          {EvaluationRunStatus::queued, LP::warning},
          {EvaluationRunStatus::passed, LP::success},
          {EvaluationRunStatus::failed, LP::danger}};
}

std::vector<EvaluationRunPreview> EvalLinearBoardVariant::runs(EvaluationRunStatus status) {
  std::vector<EvaluationRunPreview> found;
  for (const auto& run : EvaluationPreviewData::runs())
    if (run.status == status) found.push_back(run);
  return found;
}

void EvalLinearBoardVariant::pointerLeftCard(State& s, std::string_view runID) {
  if (s.hoveredCardID && *s.hoveredCardID == runID) s.hoveredCardID.reset();
}

ui::View BoardCardView::body(ui::Context&) const {
  auto bar = ui::RoundedRectangle(2);
  auto runtimeChip = boardOutline(ui::Text(run.runtime).font(LT::monoMicro).foreground(LP::textMuted).padding(6, 2), 4, LP::hairlineMd);
  const double change = evalruns::boardChangeValue(run.id);
  auto scoreLine = ui::HStack(ui::VAlign::center, 8, {
                                  ui::ZStack(ui::Alignment::leading(), {
                                                 bar.fill(ui::Color::white(1, 0.05)).frame(60, 4),
                                                 bar.fill(accent.opacity(0.85)).frame(evalruns::boardScoreFill(run.score), 4),
                                             }),
                                  ui::Text(std::to_string(evalruns::boardScorePercent(run.score))).font(LT::mono.monospacedDigit()).foreground(LP::text),
                                  ui::Spacer(4),
                                  ui::View(LinearDelta{.value = change, .good = change >= 0, .format = "%.1f%%"}),
                              });
  auto content = ui::VStack(ui::HAlign::leading, 8, {
                                ui::HStack(ui::VAlign::center, 8, {
                                               ui::Text(run.id).font(LT::monoSm).foreground(LP::textMuted),
                                               ui::Spacer(4),
                                               runtimeChip,
                                           }),
                                ui::Text(run.evaluator).font(LT::bodyEm).tracking(-0.2).foreground(LP::text),
                                ui::Text(run.suite).font(LT::meta).foreground(LP::textMuted),
                                scoreLine,
                                ui::HStack(ui::VAlign::center, 8, {
                                               boardModelAvatar(run.model),
                                               ui::Text(run.model).font(LT::monoSm).foreground(LP::textFaint).lineLimit(1),
                                               ui::Spacer(4),
                                               ui::Text(run.latency).font(LT::monoSm.monospacedDigit()).foreground(LP::textMuted),
                                           }),
                            })
                     .padding(12)
                     .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  return linearSpotlightCard(content, 10, 0.025, 0.065, 260)
      .overlay(ui::RoundedRectangle(10).strokeBorder(isSelected ? LP::accent.opacity(0.6) : ui::Color::clear(), 1))
      .contentShape(ui::RoundedRectangle(10));
}

ui::View BoardColumnView::body(ui::Context&) const {
  auto countBadge = boardOutline(ui::Text(std::to_string(runs.size())).font(LT::monoMicro.monospacedDigit()).foreground(LP::textFaint).padding(6, 1),
                                 3, LP::hairlineMd);
  auto header = ui::HStack(ui::VAlign::center, 8, {
                               ui::Circle().fill(column.accent).frame(8, 8),
                               ui::Text(boardStatusCaps(column.status)).font(LT::eyebrow).tracking(1.2).foreground(LP::textMuted),
                               countBadge,
                               ui::Spacer(4),
                               boardIconButton("plus", 11),
                           });
  ui::Views cards;
  if (runs.empty()) {
    cards.push_back(ui::VStack(ui::HAlign::center, 6, {
                                   ui::Image("tray").font(ui::Font::system(14)).foreground(LP::textGhost),
                                   ui::Text("Drop here to queue").font(LT::meta).foreground(LP::textFaint),
                               })
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity})
                        .padding(ui::Edges::vertical(), 24)
                        .overlay(ui::RoundedRectangle(10).strokeBorder(LP::hairlineMd, ui::StrokeStyle{.lineWidth = 1, .dash = {3, 3}})));
  }
  const auto selected = selectedCardID ? selectedCardID() : std::nullopt;
  const auto hovered = hoveredCardID ? hoveredCardID() : std::nullopt;
  for (const auto& run : runs) {
    auto select = selectedCardID;
    auto hover = hoveredCardID;
    const std::string id = run.id;
    cards.push_back(ui::View(BoardCardView{.run = run,
                                           .accent = column.accent,
                                           .isHovered = hovered == run.id,
                                           .isSelected = selected == run.id})
                        .onTapGesture([select, id] {
                          if (select) select.set(id);
                        })
                        .onHover([hover, id](bool inside) {
                          if (!hover) return;
                          if (inside) hover.set(id);
                          else if (hover() == id) hover.set(std::nullopt);
                        })
                        .id(run.id));
  }
  auto shape = ui::RoundedRectangle(12);
  return ui::VStack(ui::HAlign::leading, 0, {
                        header.padding(8),
                        ui::View(LinearDivider{.axis = ui::Axis::horizontal, .color = LP::hairline}),
                        ui::ScrollView(ui::LazyVStack(ui::HAlign::leading, 8, std::move(cards))
                                           .padding(ui::EdgeInsets{.top = 8, .leading = 8, .bottom = 20, .trailing = 8}),
                                       ui::ScrollAxes::vertical, false),
                    })
      .background(shape.fill(ui::Color::white(1, 0.012)))
      .overlay(shape.strokeBorder(LP::hairline, 1));
}

ui::View EvalLinearBoardVariant::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  ui::Views tabs;
  for (const BoardTab tab : kBoardTabs)
    tabs.push_back(boardTabPill(tab, s.activeTab == tab, [st, tab] { st.update([tab](State& v) { v.activeTab = tab; }); }));
  auto segmentShape = ui::RoundedRectangle(8);
  auto tabSegment = ui::HStack(ui::VAlign::center, 2, std::move(tabs))
                        .padding(3)
                        .background(segmentShape.fill(ui::Color::white(1, 0.025)))
                        .overlay(segmentShape.strokeBorder(LP::hairlineMd, 1));
  auto topBar = ui::HStack(ui::VAlign::center, 16, {
                               ui::VStack(ui::HAlign::leading, 2, {
                                              ui::HStack(ui::VAlign::center, 6, {
                                                             ui::Text("Evals").font(LT::meta).foreground(LP::textMuted),
                                                             ui::Text("/").font(LT::meta).foreground(LP::textGhost),
                                                             ui::Text("Board").font(LT::meta).foreground(LP::text),
                                                         }),
                                              ui::Text("Runs by status").font(LT::titleLg).tracking(-0.3).foreground(LP::text),
                                          }),
                               ui::Spacer(16),
                               tabSegment,
                               ui::HStack(ui::VAlign::center, 2, {
                                              boardIconButton("arrow.up.arrow.down.square", 14),
                                              boardIconButton("slider.horizontal.3", 14),
                                              boardIconButton("plus.square", 14),
                                          }),
                           });
  ui::Views columnViews;
  for (const auto& column : columns) {
    columnViews.push_back(ui::View(BoardColumnView{.column = column,
                                                   .runs = runs(column.status),
                                                   .hoveredCardID = ctx.binding(s, &State::hoveredCardID),
                                                   .selectedCardID = ctx.binding(s, &State::selectedCardID)})
                              .frame(ui::FrameBounds{.minWidth = kBoardColumnWidth, .maxWidth = kBoardColumnWidth, .maxHeight = ui::infinity})
                              .id(boardStatusName(column.status)));
  }
  auto board = ui::ScrollView(ui::HStack(ui::VAlign::top, 16, std::move(columnViews)).padding(24, 20), ui::ScrollAxes::horizontal, false);
  auto page = ui::VStack(ui::HAlign::center, 0, {
                             topBar.padding(ui::Edges::horizontal(), 24).frame(std::nullopt, 56),
                             ui::View(LinearDivider{.axis = ui::Axis::horizontal, .color = LP::hairline}),
                             board,
                         })
                  .padding(ui::Edge::top, 64);
  // A window narrower than the fixed widths cuts the page on the trailing side (the window's edge
  // clips it; a clip of its own would cost a layer every frame).
  auto fitted = page.frame(ui::FrameBounds{
                             .minWidth = 0, .maxWidth = ui::infinity, .minHeight = 0, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
  return ui::ZStack(ui::Alignment::center(), {ui::View(LinearCanvas{}), fitted});
}

}  // namespace skorvel
