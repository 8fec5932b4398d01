/*
 * Builds the switcher's table afresh on each call, one entry per design, with the same label
 * serving as long and short title.
 */
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundVariant.h"

namespace skorvel {

std::vector<playgrounds::PlaygroundVariantInfo> dashboardPlaygroundVariants() {
  auto info = [](const char* raw, const char* label, const char* glyph, const char* tooltip) {
    return playgrounds::PlaygroundVariantInfo{
        .rawValue = raw, .title = label, .shortTitle = label, .glyph = glyph, .tooltip = tooltip};
  };
  // The entries stand in the order of kAllDashboardPlaygroundVariants, so a position means the
  // same design in both lists. Adding, removing or moving a design has to touch both, or the
  // switcher would name one design and index another.
  return {
      info("linear", "Classic", "\u25A4", "Hero, chart, tiles, pipeline and sessions"),
      info("liveOps", "Live Ops", "\u25C9", "An operations console with live activity and incidents"),
      info("observatory", "Observatory", "\u2726", "Sessions as a star chart"),
      info("edge", "Edge", "\u25B2", "Deployments, a live event rail and a summary column"),
      info("flow", "Flow", "\u223F", "Metric tiles with charts over a session strip"),
      info("command", "Command", "\u2318", "A terminal control room: runs, pulse core, charts and a live stream"),
      info("linearPulse", "Pulse", "\u25CE", "Latency rings, percentiles and a live inference feed"),
  };
}

}  // namespace skorvel
