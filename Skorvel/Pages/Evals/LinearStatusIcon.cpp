#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Pages/Evals/EvalLinearVisual.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View LinearStatusIcon::body(ui::Context&) const {
  const double s = size;
  const double w = baseLineWidth(s);
  switch (status) {
    case EvalLinearStatus::passed:
      return ui::ZStack({ui::Circle().fill(EvalLinearVisual::success).frame(s, s),
                         ui::Image("checkmark")
                             .font(ui::Font::system(0.5 * s, ui::FontWeight::bold))
                             .foreground(ui::Color::white())
                             .offset(0, -0.03125 * s)})
          .frame(s, s);
    case EvalLinearStatus::failed: {
      const double inset = 0.125 * s;
      ui::View cross = ui::Canvas([w, inset](ui::GraphicsContext& g, ui::Size size) {
        QPainterPath p;
        p.moveTo(inset, inset);
        p.lineTo(size.width - inset, size.height - inset);
        p.moveTo(size.width - inset, inset);
        p.lineTo(inset, size.height - inset);
        g.stroke(p, EvalLinearVisual::danger, ui::StrokeStyle{.lineWidth = w, .lineCap = ui::LineCap::round});
      });
      return ui::ZStack({ui::Circle().strokeBorder(EvalLinearVisual::danger, ui::StrokeStyle{.lineWidth = w}).frame(s, s),
                         cross.frame(s, s)})
          .frame(s, s);
    }
    case EvalLinearStatus::queued:
      return ui::Circle()
          .strokeBorder(LinearPalette::textFaint,
                        ui::StrokeStyle{.lineWidth = w, .lineCap = ui::LineCap::round, .dash = {0.1875 * s, 0.125 * s}})
          .frame(s, s);
    case EvalLinearStatus::running:
      return ui::ZStack({ui::Circle()
                             .strokeBorder(LinearPalette::textGhost, ui::StrokeStyle{.lineWidth = std::max(0.66 * w, 0.75)})
                             .frame(s, s),
                         ui::Circle()
                             .trim(0, 0.75)
                             .stroke(EvalLinearVisual::accent,
                                     ui::StrokeStyle{.lineWidth = std::max(0.109375 * s, 1.0), .lineCap = ui::LineCap::round})
                             .rotationEffect(-90)
                             .frame(s, s),
                         ui::Circle().fill(EvalLinearVisual::accent).frame(0.25 * s, 0.25 * s)})
          .frame(s, s);
  }
  return ui::EmptyView();
}

}  // namespace skorvel
