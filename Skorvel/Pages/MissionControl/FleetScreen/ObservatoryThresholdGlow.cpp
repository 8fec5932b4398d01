/*
 * Looks up a colour and two opacities for the severity and draws them as two shadows, a tight one
 * at 0.4 of the radius and a wide one at the full radius.
 */
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryThresholdGlow.h"

#include "Platform/UI/Animation.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel {

namespace ui = platform::ui;

ObservatoryThresholdGlowModifier::Glow ObservatoryThresholdGlowModifier::glow(Severity severity) {
  switch (severity) {
    case Severity::warning: return {colorFromHex(0xF5A524u), 0.154, 0.098};
    case Severity::critical: return {colorFromHex(0xFF4747u), 0.209, 0.133};
    case Severity::nominal: break;
  }
  // Nominal gets clear shadows rather than none, so apply builds the same chain for each grade.
  return {ui::Color::clear(), 0, 0};
}

ui::View ObservatoryThresholdGlowModifier::apply(ui::View content) const {
  const Glow g = glow(severity);
  std::optional<ui::Animation> animation;
  // Left empty under reduced motion, so a new grade shows at once.
  if (!reduceMotion) animation = ui::Animation::easeOut(0.6);
  return content.shadow(g.color.opacity(g.innerOpacity), radius * 0.4)
      .shadow(g.color.opacity(g.outerOpacity), radius)
      .animation(animation, ui::AnyValue(int(severity)));
}

ui::View observatoryThresholdGlow(ui::View content, ObservatoryThresholdSeverity severity, double radius, bool reduceMotion) {
  return ObservatoryThresholdGlowModifier{severity, radius, reduceMotion}.apply(std::move(content));
}

}  // namespace skorvel
