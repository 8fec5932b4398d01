// The cycle page's gate timeline: day labels over one row per gate, each with a day grid, the
// current-day marker and a bar over the gate's days styled by its status.
#include <QPainterPath>
#include <cstdio>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearCycleVariant.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::cycle {

namespace ui = platform::ui;
namespace LP = LinearPalette;
namespace LT = LinearType;

namespace {

ui::Color gateStatusColor(EvaluationRunStatus status) {
  switch (status) {
    case EvaluationRunStatus::passed: return EvaluationStyle::green;
    case EvaluationRunStatus::failed: return EvaluationStyle::red;
    case EvaluationRunStatus::queued: return EvaluationStyle::amber;
    case EvaluationRunStatus::running: return EvaluationStyle::blue;
  }
  return EvaluationStyle::blue;
}

// White lines rising at 45 degrees, 6 points apart, across the whole bar.
ui::View hatchPattern() {
  return ui::Canvas([](ui::GraphicsContext& g, ui::Size s) {
    QPainterPath lines;
    // Each line runs from the bottom edge to the top, moving right by the bar's height. Starting
    // at -height covers the upper left corner, which lines starting at 0 would leave bare: an
    // 18-point-high bar has starts at -18, -12, -6, 0 and so on up to its width.
    for (double x = -s.height; x < s.width; x += 6) {
      lines.moveTo(x, s.height);
      lines.lineTo(x + s.height, 0);
    }
    g.stroke(lines, ui::Color::white(), ui::StrokeStyle{.lineWidth = 1.2, .lineCap = ui::LineCap::butt});
  });
}

// The statuses differ in treatment as well as colour: passed and running have a solid fill and
// border, failed is hatched, queued has a dashed border. The bar sets no size of its own;
// timelineCell frames it.
ui::View gateBar(const EvaluationGatePreview& gate) {
  const ui::Color c = gateStatusColor(gate.status);
  auto capsule = ui::Capsule();
  switch (gate.status) {
    case EvaluationRunStatus::passed:
      return capsule.fill(c.opacity(0.55)).overlay(capsule.strokeBorder(c.opacity(0.85), 1));
    case EvaluationRunStatus::failed: {
      // The gradient falls from 0.65 at the ends to 0.15 at 55% of the width. The hatch only masks
      // it, so the stripes appear in the status colour and not in the white they are drawn with.
      // The faint base fill and the border stay unmasked.
      auto gradient = capsule.fill(ui::LinearGradient{
          ui::Gradient({{c.opacity(0.65), 0}, {c.opacity(0.15), 0.55}, {c.opacity(0.65), 1}}), ui::UnitPoint::leading(),
          ui::UnitPoint::trailing()});
      return ui::ZStack({
          capsule.fill(c.opacity(0.3)),
          ui::mask(gradient, hatchPattern()),
          capsule.strokeBorder(c.opacity(0.85), 1),
      });
    }
    case EvaluationRunStatus::queued:
      return capsule.fill(c.opacity(0.2)).overlay(capsule.strokeBorder(c.opacity(0.7), ui::StrokeStyle{.lineWidth = 1, .dash = {3, 3}}));
    case EvaluationRunStatus::running:
      return capsule.fill(c.opacity(0.5)).overlay(capsule.strokeBorder(c.opacity(0.85), 1));
  }
  return ui::EmptyView();
}

ui::View timelineCell(const EvaluationGatePreview& gate, std::optional<DaySpan> span, int cycleDays, int elapsedDays) {
  // The marker and the bar are placed in points, so the cell has to learn its width before it can
  // lay them out.
  return ui::GeometryReader([gate, span, cycleDays, elapsedDays](ui::Size s) {
           ui::Views grid;
           // One line at the left edge of each equal cell: 8 days across 400 points puts them at
           // 0, 50 and so on to 350, with none at the right end.
           for (int day = 0; day < cycleDays; ++day)
             grid.push_back(ui::HStack(ui::VAlign::center, 0, {ui::Rectangle().fill(LP::hairline).frame(1, 28), ui::Spacer(0)})
                                .frame(ui::FrameBounds{.maxWidth = ui::infinity}));
           ui::Views layers{
               ui::HStack(ui::VAlign::center, 0, grid).frame(s.width, 28),
               ui::Rectangle().fill(LP::accent.opacity(0.85)).frame(1, 28).offset(markerX(elapsedDays, cycleDays, s.width), 0),
           };
           // Without a span the row keeps its grid and marker and shows no bar. The bar is pushed
           // last, so it is drawn over the marker where they meet.
           if (span) {
             const auto bar = barPlacement(*span, cycleDays, s.width);
             layers.push_back(gateBar(gate).frame(bar.width, 18).offset(bar.x, 0));
           }
           // Leading alignment starts the marker and the bar at the left edge, so their offsets
           // are distances from it; with centring they would be counted from the middle.
           return ui::ZStack(ui::Alignment::leading(), layers).frame(s.width, 28, ui::Alignment::leading());
         })
      .frame(std::nullopt, 28);
}

// The outer columns take 220 + 16 and 80 + 16 points, so the timeline gets the row's width less
// 332. ganttHeader repeats these numbers, and changing them in one place only would move the day
// labels off the grid.
ui::View ganttRow(const EvaluationGatePreview& gate, std::optional<DaySpan> span, int cycleDays, int elapsedDays) {
  auto label = ui::VStack(ui::HAlign::leading, 2, {
                              ui::HStack(ui::VAlign::center, 6, {
                                             ui::Circle().fill(gateStatusColor(gate.status)).frame(6, 6),
                                             ui::Text(gate.title).font(LT::bodyEm).tracking(-0.2).foreground(LP::text).lineLimit(1),
                                         }),
                              ui::Text(gate.detail).font(LT::meta).foreground(LP::textFaint).lineLimit(1),
                          })
                   .frame(220, std::nullopt, ui::Alignment::leading())
                   .padding(ui::Edge::leading, 16);
  return ui::HStack(ui::VAlign::center, 0, {
                        label,
                        timelineCell(gate, span, cycleDays, elapsedDays),
                        ui::Text(gate.value)
                            .font(LT::mono.monospacedDigit())
                            .foreground(LP::text)
                            .frame(80, std::nullopt, ui::Alignment::trailing())
                            .padding(ui::Edge::trailing, 16),
                    })
      .padding(ui::Edges::vertical(), 12);
}

// "D1" … "D8"; built with snprintf because GCC 12 wrongly warns on a literal plus to_string here.
std::string dayLabel(int day) {
  // Room for the letter, an int of up to 11 characters with its sign, and the terminator.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "D%d", day);
  return buffer;
}

ui::View ganttHeader(int cycleDays, int elapsedDays) {
  auto caption = [](std::string text) { return ui::Text(std::move(text)).font(LT::eyebrow).tracking(1.2).foreground(LP::textFaint); };
  auto days = ui::GeometryReader([cycleDays, elapsedDays](ui::Size s) {
                ui::Views labels;
                // Days count from 1 here and from 0 in the grid, so label n stands over cell n -
                // 1, left-aligned at that cell's line. The label equal to elapsedDays is accented;
                // with 0 or a value above cycleDays none is.
                for (int n = 1; n <= cycleDays; ++n)
                  labels.push_back(ui::Text(dayLabel(n))
                                       .font(LT::monoMicro.monospacedDigit())
                                       .foreground(n == elapsedDays ? LP::accent : LP::textFaint)
                                       .frame(s.width / std::max(cycleDays, 1), std::nullopt, ui::Alignment::leading()));
                return ui::HStack(ui::VAlign::center, 0, labels).frame(s.width, s.height, ui::Alignment::leading());
              }).frame(std::nullopt, 16);
  return ui::HStack(ui::VAlign::center, 0, {
                        caption("Gate").frame(220, std::nullopt, ui::Alignment::leading()).padding(ui::Edge::leading, 16),
                        days,
                        caption("Value").frame(80, std::nullopt, ui::Alignment::trailing()).padding(ui::Edge::trailing, 16),
                    })
      .padding(ui::Edges::vertical(), 8);
}

}  // namespace

// The header and the rows get the same cycleDays and elapsedDays, which keeps the labels, grids
// and markers in step. With no gates the panel still shows the header and its divider.
ui::View ganttPanel(const EvalLinearCycleVariant& page) {
  ui::Views rows{ganttHeader(page.cycleDays, page.elapsedDays), ui::View(LinearDivider{.color = LP::hairline})};
  for (std::size_t i = 0; i < page.gates.size(); ++i) {
    const auto& gate = page.gates[i];
    // gateSpan receives the row's index beside the id, so a gate's position in page.gates is part
    // of that input. The id is also the row's view identity and has to be unique among the gates.
    rows.push_back(ganttRow(gate, gateSpan(gate.id, static_cast<int>(i), page.cycleDays), page.cycleDays, page.elapsedDays).id(gate.id));
    if (i + 1 < page.gates.size()) rows.push_back(ui::View(LinearDivider{.color = LP::hairline}));
  }
  auto shape = ui::RoundedRectangle(12);
  return ui::VStack(ui::HAlign::leading, 0, rows)
      .background(shape.fill(ui::Color::white(1, 0.012)))
      .overlay(shape.strokeBorder(LP::hairlineMd, 1));
}

}  // namespace skorvel::cycle
