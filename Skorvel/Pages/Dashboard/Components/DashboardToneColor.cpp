/*
 * Turns a dashboard tone into a colour. Normal and ghost follow the palette passed in, while the
 * other tones are theme constants that ignore it.
 */
#include "Skorvel/Pages/Dashboard/Components/DashboardToneColor.h"

#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

platform::ui::Color toneColor(DashboardTone tone, const ZolvaResolvedPalette& p) {
  switch (tone) {
    case DashboardTone::normal: return p.text;
    case DashboardTone::ghost: return p.textGhost;
    case DashboardTone::perf: return Zolva::Color::domainPerf;
    case DashboardTone::pipeline: return Zolva::Color::domainPipeline;
    case DashboardTone::hardware: return Zolva::Color::domainHardware;
    case DashboardTone::health: return Zolva::Color::domainHealth;
    case DashboardTone::cyan: return Zolva::Color::electricCyan;
    case DashboardTone::safety: return Zolva::Color::nodeSafety;
    case DashboardTone::warning: return Zolva::Color::warning;
    case DashboardTone::error: return Zolva::Color::error;
  }
  // Reached only by a value outside the listed tones, which is drawn as normal text.
  return p.text;
}

}  // namespace skorvel
