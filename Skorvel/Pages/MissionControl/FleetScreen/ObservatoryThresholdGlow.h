#pragma once
// A coloured glow around a value graded against its thresholds: amber for a warning, red for
// critical, none when nominal. A change of grade fades over 0.6 s unless motion is reduced.
#include "Platform/UI/View.h"
#include "Skorvel/Models/MissionControl/FleetScreen/FleetScreenFigures.h"

namespace skorvel {

struct ObservatoryThresholdGlowModifier {
  using Severity = ObservatoryThresholdSeverity;
  Severity severity = Severity::nominal;
  double radius = 16;
  bool reduceMotion = false;

  // Colour and the inner and outer opacities of a grade.
  struct Glow {
    platform::ui::Color color;
    double innerOpacity = 0, outerOpacity = 0;
  };
  static Glow glow(Severity severity);
  platform::ui::View apply(platform::ui::View content) const;
};

platform::ui::View observatoryThresholdGlow(platform::ui::View content, ObservatoryThresholdSeverity severity,
                                            double radius, bool reduceMotion);

}  // namespace skorvel
