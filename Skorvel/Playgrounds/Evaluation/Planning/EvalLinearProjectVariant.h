#pragma once
// The release gate drawn as a project page: a hero with its readiness and two actions over a
// progress panel beside the gate checklist, recent runs and linked evidence. Static: every figure
// is fixed or from the evaluation preview tables, and the buttons do nothing.
#include <string>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"

namespace skorvel {

struct EvalLinearProjectVariant {
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// The left column: the progress ring, three key figures and the risk status.
struct ProjectProgressPanel {
  platform::ui::View body(platform::ui::Context& ctx) const;
};
struct ProjectGateChecklistPanel {
  platform::ui::View body(platform::ui::Context& ctx) const;
};
struct ProjectRecentRunsPanel {
  platform::ui::View body(platform::ui::Context& ctx) const;
};
struct ProjectLinkedEvidencePanel {
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
