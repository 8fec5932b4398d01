#include <QPainterPath>

#include "Platform/UI/Controls.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearProjectVariant.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearHoverEffects.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LP = LinearPalette;
namespace LT = LinearType;

namespace {

// The track and, from twelve o'clock clockwise, the filled share, inside a 4-point inset.
ui::View progressRing(double progress) {
  auto track = ui::PathShape([](const ui::Rect& r) {
    QPainterPath path;
    path.addEllipse(QRectF(r.x + 4, r.y + 4, r.width - 8, r.height - 8));
    return path;
  });
  auto arc = ui::PathShape([progress](const ui::Rect& r) {
    const QRectF box(r.x + 4, r.y + 4, r.width - 8, r.height - 8);
    QPainterPath path;
    path.arcMoveTo(box, 90);
    path.arcTo(box, 90, -360 * progress);
    return path;
  });
  return ui::ZStack({
      track.stroke(LP::hairlineHi, 1.5),
      arc.stroke(LP::accent, ui::StrokeStyle{.lineWidth = 4, .lineCap = ui::LineCap::round}),
  });
}

ui::View kpiRow(std::string title, std::string value, double delta, bool good, std::string format, bool warningOverride = false) {
  ui::View change = ui::View(LinearDelta{.value = delta, .good = good, .format = format});
  if (warningOverride)
    change = ui::HStack(ui::VAlign::center, 3, {
                            ui::Image(delta < 0 ? "arrow.down.right" : "arrow.up.right").font(ui::Font::system(9, ui::FontWeight::bold)),
                            ui::Text(LinearDelta::text(delta, format)).font(LT::monoSm.monospacedDigit()),
                        })
                 .foreground(LP::warning);
  return ui::HStack(ui::VAlign::center, 12, {
                        ui::Text(std::move(title)).font(LT::body).foreground(LP::textMuted),
                        ui::Spacer(8),
                        ui::Text(std::move(value)).font(LT::mono.monospacedDigit()).foreground(LP::text),
                        change.frame(ui::FrameBounds{.minWidth = 86, .maxWidth = 86, .alignment = ui::Alignment::trailing()}),
                    })
      .padding(ui::Edges::vertical(), 12);
}

}  // namespace

ui::View ProjectProgressPanel::body(ui::Context&) const {
  auto ring = ui::ZStack({
                  progressRing(0.5).frame(160, 160),
                  ui::VStack(ui::HAlign::center, 2, {
                                 ui::Text("50%").font(LT::kpi).foreground(LP::text),
                                 ui::Text("2 / 4 gates").font(LT::meta).foreground(LP::textMuted),
                             }),
              })
                  .padding(ui::Edge::top, 8)
                  .frame(ui::FrameBounds{.maxWidth = ui::infinity});
  auto divider = [] { return ui::View(LinearDivider{.color = LP::hairline}); };
  auto figures = ui::VStack(ui::HAlign::leading, 0, {
                                kpiRow("Quality score", "0.82", -0.04, false, "%.2f"),
                                divider(),
                                kpiRow("P95 latency", "1.42s", 220, false, "%.0fms"),
                                divider(),
                                kpiRow("Drift", "3", 2, false, "%.0f", true),
                            });
  auto status = ui::HStack(ui::VAlign::center, 8, {
                               ui::View(LinearStatusPill{.label = "At risk", .tone = LinearStatusPill::Tone::danger}),
                               ui::Text("Predicted: Mon 27 May").font(LT::monoSm).foreground(LP::textFaint),
                               ui::Spacer(4),
                           });
  return linearSpotlightCard(ui::VStack(ui::HAlign::leading, 20, {ring, figures, status})
                                 .padding(20)
                                 .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                             12, 0.025, 0.065, 260);
}

}  // namespace skorvel
