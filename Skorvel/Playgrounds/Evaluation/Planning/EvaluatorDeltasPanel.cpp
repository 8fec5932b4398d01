// The evaluator score deltas: a sort menu, one row per evaluator with its score bar and change,
// and a footer of counts and the biggest win and loss.
#include <cstdio>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalChangesSinceLastCycleVariant.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LP = LinearPalette;
namespace LT = LinearType;

namespace {

std::string deltasScoreText(double score) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", score);
  return buffer;
}

ui::View deltasChip(std::string text) {
  return ui::HStack(ui::VAlign::center, 4, {
                        ui::Text(std::move(text)).font(LT::metaEm).foreground(LP::textMuted),
                        ui::Image("chevron.down").font(ui::Font::system(8, ui::FontWeight::semibold)).foreground(LP::textFaint),
                    })
      .padding(8, 3)
      .overlay(ui::RoundedRectangle(4).strokeBorder(LP::hairlineMd, 1));
}

ui::View diffStatusIcon(bool improved, double size) {
  if (improved)
    return ui::ZStack({
        ui::Circle().fill(LP::success).frame(size, size),
        ui::Image("arrow.up").font(ui::Font::system(size * 0.55, ui::FontWeight::heavy)).foreground(ui::Color::white()),
    });
  return ui::ZStack({
      ui::Circle().strokeBorder(LP::danger, 1.5).frame(size, size),
      ui::Image("arrow.down").font(ui::Font::system(size * 0.55, ui::FontWeight::bold)).foreground(LP::danger),
  });
}

// Each part placed by its centre along the bar's middle.
ui::View diffBar(double prev, double curr, bool improved) {
  return ui::GeometryReader([prev, curr, improved](ui::Size s) {
    const auto l = changes::diffBarLayout(prev, curr, s.width);
    const ui::Color tone = improved ? LP::success : LP::danger;
    auto centred = [&](ui::View v, double w, double h, double cx) { return v.frame(w, h).offset(cx - w / 2, s.height / 2 - h / 2); };
    return ui::ZStack(ui::Alignment::topLeading(), {
                          centred(ui::Capsule().fill(ui::Color::white(1, 0.06)), s.width, 4, s.width / 2),
                          centred(ui::Capsule().fill(tone.opacity(0.55)), l.spanWidth, 4, l.spanCenter),
                          centred(ui::Circle().fill(LP::canvas).overlay(ui::Circle().strokeBorder(LP::textFaint, 1)), 8, 8, l.prevX),
                          centred(ui::Circle().fill(tone).overlay(ui::Circle().strokeBorder(LP::canvas, 1.5)), 9, 9, l.currX),
                      })
        .frame(s.width, s.height, ui::Alignment::topLeading());
  });
}

struct EvaluatorDeltaRow {
  CycleDiffData::EvaluatorDelta ev;
  ui::Binding<std::optional<std::string>> hoveredRow;
  ui::View body(ui::Context&) const {
    const bool up = changes::improved(ev);
    const bool lit = hoveredRow && hoveredRow.get() == ev.id;
    auto row = ui::HStack(ui::VAlign::center, 10, {
                              diffStatusIcon(up, 14),
                              ui::VStack(ui::HAlign::leading, 1, {
                                             ui::Text(ev.name).font(LT::bodyEm).foreground(LP::text),
                                             ui::Text(ev.suite).font(LT::meta).foreground(LP::textFaint),
                                         })
                                  .frame(168, std::nullopt, ui::Alignment::leading()),
                              diffBar(ev.prev, ev.curr, up).frame(160, 14),
                              ui::Spacer(8),
                              ui::HStack(ui::VAlign::center, 8, {
                                             ui::Text(deltasScoreText(ev.prev)).font(LT::mono.monospacedDigit()).foreground(LP::textFaint),
                                             ui::Image("arrow.right").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(LP::textGhost),
                                             ui::Text(deltasScoreText(ev.curr)).font(LT::mono.monospacedDigit()).foreground(LP::text),
                                         })
                                  .frame(130, std::nullopt, ui::Alignment::trailing()),
                              ui::View(LinearDelta{.value = ev.curr - ev.prev, .good = up, .format = "%.2f"})
                                  .frame(64, std::nullopt, ui::Alignment::trailing()),
                          })
                   .padding(ui::Edges::horizontal(), 14)
                   .frame(std::nullopt, 36)
                   .background(lit ? ui::Color::white(1, 0.025) : ui::Color::clear())
                   .contentShape(ui::Rectangle());
    // Leaving clears only this row's own highlight, so moving straight into the next row keeps
    // the next one lit whichever event comes first.
    return row.onHover([binding = hoveredRow, id = ev.id](bool inside) {
      if (!binding) return;
      if (inside) binding.set(id);
      else if (binding.get() == id) binding.set(std::nullopt);
    });
  }
};

ui::View footerChip(std::string label, ui::Color tint) {
  return ui::HStack(ui::VAlign::center, 5, {
                        ui::Circle().fill(tint).frame(6, 6),
                        ui::Text(std::move(label)).font(LT::meta.monospacedDigit()).foreground(LP::textMuted),
                    });
}

ui::View biggestLine(std::string prefix, std::string name, double delta, ui::Color tint) {
  return ui::HStack(ui::VAlign::center, 4, {
                        ui::Text(std::move(prefix)).font(LT::meta).foreground(LP::textFaint),
                        ui::Text(std::move(name)).font(LT::metaEm).foreground(LP::text),
                        ui::Text(changes::formatDelta(delta)).font(LT::monoSm.monospacedDigit()).foreground(tint),
                    });
}

}  // namespace

ui::View EvaluatorDeltasPanel::body(ui::Context&) const {
  const ChangesSortMode mode = sortMode ? sortMode.get() : ChangesSortMode::largestDelta;
  ui::Views menuItems;
  for (auto m : kChangesSortModes)
    menuItems.push_back(ui::Button(std::string(rawValue(m)), [binding = sortMode, m] {
      if (binding) binding.set(m);
    }));
  auto sortChip = ui::MenuWithoutIndicator(deltasChip("Sort: " + std::string(rawValue(mode))), std::move(menuItems))
                      .buttonStyle(ui::PlainButtonStyle{})
                      .fixedSize();
  auto header = ui::HStack(ui::VAlign::firstTextBaseline, 8, {
                               ui::VStack(ui::HAlign::leading, 2, {
                                              ui::Text("Score deltas by evaluator").font(LT::title).tracking(-0.2).foreground(LP::text),
                                              ui::Text("6 evaluators \u00b7 scored on " + std::to_string(62) + " total runs")
                                                  .font(LT::meta.monospacedDigit())
                                                  .foreground(LP::textFaint),
                                          }),
                               ui::Spacer(16),
                               sortChip,
                               deltasChip("Show: All"),
                           });
  const auto ordered = changes::sorted(rows, mode);
  ui::Views list;
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    list.push_back(ui::View(EvaluatorDeltaRow{.ev = ordered[i], .hoveredRow = hoveredRow}).id(ordered[i].id));
    if (i + 1 < ordered.size()) list.push_back(ui::View(LinearDivider{.color = LP::hairline}));
  }
  ui::Views footer{
      footerChip(std::to_string(changes::improvedCount(rows)) + " improved", LP::success),
      footerChip(std::to_string(changes::regressedCount(rows)) + " regressed", LP::danger),
      ui::Rectangle().fill(LP::hairline).frame(1, 12),
  };
  if (auto win = changes::biggestWin(rows)) footer.push_back(biggestLine("biggest win", win->name, win->curr - win->prev, LP::success));
  if (auto loss = changes::biggestLoss(rows)) {
    footer.push_back(ui::Text("\u00b7").font(LT::meta).foreground(LP::textGhost));
    footer.push_back(biggestLine("biggest loss", loss->name, loss->curr - loss->prev, LP::danger));
  }
  footer.push_back(ui::Spacer());
  auto shape = ui::RoundedRectangle(12);
  return ui::VStack(ui::HAlign::center, 0, {
                        header.padding(14, 12),
                        ui::View(LinearDivider{.color = LP::hairline}),
                        ui::VStack(ui::HAlign::center, 0, list),
                        ui::View(LinearDivider{.color = LP::hairline}),
                        ui::HStack(ui::VAlign::center, 10, footer).padding(14, 10),
                    })
      .background(shape.fill(ui::Color::white(1, 0.025)))
      .overlay(shape.strokeBorder(LP::hairlineMd, 1));
}

}  // namespace skorvel
