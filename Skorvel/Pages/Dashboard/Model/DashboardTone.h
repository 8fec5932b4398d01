#pragma once
// The fixed colour a dashboard figure is drawn in, named by what it means; the views turn a tone
// into the theme's token, so these values stay free of drawing.
namespace skorvel {

enum class DashboardTone {
  normal,    // the palette's text colour
  ghost,     // the palette's quietest text
  perf,      // domainPerf
  pipeline,  // domainPipeline
  hardware,  // domainHardware
  health,    // domainHealth
  cyan,      // electricCyan
  safety,    // nodeSafety
  warning,
  error,
};

}  // namespace skorvel
