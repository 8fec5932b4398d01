#pragma once
// What the launcher and the snapshot tool know of one playground: its window and designs, how to
// build its root (starting on a design, for snapshots) and how to run it as a program.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/PlaygroundVariants.h"
#include "Skorvel/Playgrounds/PlaygroundWindow.h"

namespace skorvel::playgrounds {

struct PlaygroundDescriptor {
  std::string name;  // "evaluation"
  PlaygroundWindowSpec window;
  // In switcher order; empty for a playground without designs to choose (onboarding).
  std::vector<PlaygroundVariantInfo> variants;
  // The root view, on `variant` (one of `variants`' raw values) or on the playground's own first
  // design. Called once an application object exists.
  std::function<platform::ui::View(const std::optional<std::string>& variant)> makeRoot;
};

// Runs the descriptor's window as its own program until it closes.
int runPlayground(int argc, char** argv, const PlaygroundDescriptor& playground);

}  // namespace skorvel::playgrounds
