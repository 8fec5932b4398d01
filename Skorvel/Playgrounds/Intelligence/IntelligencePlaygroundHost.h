#pragma once
// The issue-intelligence design playground: the window "Zolva Intelligence — Design Playground"
// over one intelligence page state filled with the sample clusters, one of four designs at a time
// and a floating switcher; "1" to "4" switch, and the selected cluster holds across designs.
#include <memory>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundVariant.h"
#include "Skorvel/Playgrounds/PlaygroundDescriptor.h"

namespace skorvel {

namespace IntelligencePlaygroundHost {
const playgrounds::PlaygroundDescriptor& descriptor();
// Starts an application object of its own and runs until the window closes.
int run(int argc, char** argv);
}  // namespace IntelligencePlaygroundHost

namespace intelligenceplayground {

// A state that can never reach the network: the failing client, no workspace, filled with the
// sample bundle (and its model buckets) without a fetch.
std::shared_ptr<IntelligenceWorkspaceState> makePlaygroundState();

// The chosen design under the switcher, the state in the environment, the digit keys on the root.
struct IntelligencePlaygroundRootView {
  std::shared_ptr<IntelligenceWorkspaceState> state;
  IntelligencePlaygroundVariant initial = IntelligencePlaygroundVariant::triage;
  struct State {
    IntelligencePlaygroundVariant variant = IntelligencePlaygroundVariant::triage;
  };
  State makeState() const { return {initial}; }
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

struct IntelligenceVariantSwitcher {
  IntelligencePlaygroundVariant variant = IntelligencePlaygroundVariant::triage;
  std::function<void(IntelligencePlaygroundVariant)> select;  // animates the change itself
  platform::ui::View pill(IntelligencePlaygroundVariant v) const;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace intelligenceplayground

}  // namespace skorvel
