#pragma once
// What the launcher and the snapshot tool know of one playground: its window and designs, how to
// build its root (starting on a design, for snapshots) and how to run it as a program.
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/PlaygroundVariants.h"
#include "Skorvel/Playgrounds/PlaygroundWindow.h"

namespace skorvel::playgrounds {

// A place inside one design that snapshots may start on ("--section preferences" of the settings
// mock): the option, the design it belongs to, a check that names the choices, and the root.
struct PlaygroundStartOption {
  std::string option;     // "--section"
  std::string variant;    // the design it starts: "vercel"
  std::function<std::expected<void, std::string>(std::string_view value)> check;
  std::function<platform::ui::View(std::string_view value)> makeRoot;  // a value `check` accepts
};

struct PlaygroundDescriptor {
  std::string name;  // "evaluation"
  PlaygroundWindowSpec window;
  // In switcher order; empty for a playground without designs to choose (onboarding).
  std::vector<PlaygroundVariantInfo> variants;
  // The root view, on `variant` (one of `variants`' raw values) or on the playground's own first
  // design. Called once an application object exists.
  std::function<platform::ui::View(const std::optional<std::string>& variant)> makeRoot;
  std::vector<PlaygroundStartOption> startOptions = {};
};

// The descriptor's start option named `option`, if it has one.
const PlaygroundStartOption* findStartOption(const PlaygroundDescriptor& playground, std::string_view option);

// Runs the descriptor's window as its own program until it closes.
int runPlayground(int argc, char** argv, const PlaygroundDescriptor& playground);

}  // namespace skorvel::playgrounds
