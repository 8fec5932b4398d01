#pragma once
// The playground's root: the chosen design under the floating switcher. Digits 1-8 choose a
// design, the left and right arrows step through them with wrap-around; every change cross-fades
// over 0.18 s and the design left behind starts afresh when it comes back.
#include <cstddef>

#include "Platform/UI/Component.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceVariant.h"

namespace skorvel {

// The design view of `variant`, in its initial state.
platform::ui::View workspaceDesignView(WorkspaceVariant variant);
// What lies behind a design, the band under the switcher included.
platform::ui::View workspaceDesignBackdrop(WorkspaceVariant variant);

struct WorkspacePlaygroundRoot {
  WorkspaceVariant initial = WorkspaceVariant::vercelDeploy;

  struct State {
    WorkspaceVariant variant = WorkspaceVariant::vercelDeploy;
  };
  State makeState() const { return {.variant = initial}; }

  static constexpr double transitionSeconds = 0.18;

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
