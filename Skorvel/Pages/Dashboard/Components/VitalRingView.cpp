#include "Skorvel/Pages/Dashboard/Components/VitalRingView.h"

#include <cmath>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Dashboard/Model/ObservatoryCardModels.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {

namespace ui = platform::ui;

namespace {

// Non-finite fills draw as empty rings.
double drawable(double fill, bool hasData) { return hasData && std::isfinite(fill) ? fill : 0; }

ui::View ring(double fill, ui::Color color, double diameter, double strokeWidth, std::optional<ui::Animation> anim) {
  ui::StrokeStyle stroke{strokeWidth, ui::LineCap::round, ui::LineJoin::miter, 10, {}, 0};
  return ui::ZStack({ui::Circle().stroke(color.opacity(0.1), stroke).frame(diameter, diameter),
                     ui::Circle()
                         .trim(0, std::max(0.0, fill))
                         .stroke(color, stroke)
                         .rotationEffect(-90)
                         .frame(diameter, diameter)
                         .animation(anim, fill)});
}

}  // namespace

ui::View VitalRingView::body(State& s, ui::Context& ctx) const {
  const auto& palette = ctx.environment<ZolvaThemeManager>().palette();
  std::optional<ui::Animation> anim;
  if (!ctx.env().reduceMotion) anim = ui::Animation::spring(0.8, 0.75);
  const VitalMetrics& m = metrics;
  auto shown = [&](double fill, bool has) { return s.appeared ? drawable(fill, has) : 0.0; };
  auto st = ctx.state(s);
  auto appear = [st] { st.update([](State& v) { v.appeared = true; }); };

  if (size == RingSize::compact) {
    return ring(shown(m.pipelineFill, m.hasPipelineData), Zolva::Color::domainPipeline, 48, 8, anim)
        .frame(48, 48)
        .accessibilityLabel(observatory::ringAccessibilityLabel("Pipeline", m.pipelineFill, m.hasPipelineData))
        .onAppear(appear);
  }
  auto glowing = [](ui::View v, ui::Color c) { return v.shadow(c.opacity(0.5), 5); };
  ui::View centre = ui::VStack(1, {ui::Text(observatory::compositeScoreText(m))
                                       .font(ui::Font::system(30, ui::FontWeight::light, ui::FontDesign::monospaced))
                                       .monospacedDigit()
                                       .foreground(palette.text),
                                   ui::Text("SCORE").font(ui::Font::system(8, ui::FontWeight::bold)).tracking(1).foreground(palette.textFaint)})
                        .accessibilityCombine()
                        .accessibilityLabel(observatory::compositeScoreAccessibilityLabel(m));
  return ui::ZStack({
                        glowing(ring(shown(m.pipelineFill, m.hasPipelineData), Zolva::Color::domainPipeline, 150, 11, anim),
                                Zolva::Color::domainPipeline)
                            .accessibilityLabel(observatory::ringAccessibilityLabel("Pipeline", m.pipelineFill, m.hasPipelineData)),
                        glowing(ring(shown(m.performanceFill, m.hasPerformanceData), Zolva::Color::domainPerf, 120, 9, anim),
                                Zolva::Color::domainPerf)
                            .accessibilityLabel(
                                observatory::ringAccessibilityLabel("Performance", m.performanceFill, m.hasPerformanceData)),
                        glowing(ring(shown(m.healthFill, m.hasHealthData), Zolva::Color::domainHealth, 90, 7, anim),
                                Zolva::Color::domainHealth)
                            .accessibilityLabel(observatory::ringAccessibilityLabel("Health", m.healthFill, m.hasHealthData)),
                        centre,
                    })
      .laysOverOnPurpose()  // concentric rings around the score
      .frame(150, 150)
      .onAppear(appear);
}

}  // namespace skorvel
