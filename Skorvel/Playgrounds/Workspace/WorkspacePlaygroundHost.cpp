/*
 * Describes the workspace playground to the shared playground runner and starts it.
 */
#include "Skorvel/Playgrounds/Workspace/WorkspacePlaygroundHost.h"

#include "Skorvel/Playgrounds/Workspace/WorkspacePlaygroundRoot.h"

namespace skorvel {

namespace ui = platform::ui;

const playgrounds::PlaygroundDescriptor& WorkspacePlaygroundHost::descriptor() {
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid.
  static const playgrounds::PlaygroundDescriptor playground{
      .name = "workspace",
      .window = {.title = "Workspace \u2014 Design Playground",
                 .contentSize = {1620, 940},
                 .minimumSize = {1300, 820},
                 .background = ui::Color::rgb(0.012, 0.014, 0.018)},
      .variants = workspaceVariantInfos(),
      .makeRoot =
          [](const std::optional<std::string>& variant) {
            // No variant given, or a name that workspaceVariant does not resolve, leaves this
            // empty and the root opens on vercelDeploy.
            const auto chosen = variant ? workspaceVariant(*variant) : std::nullopt;
            return ui::View(WorkspacePlaygroundRoot{.initial = chosen.value_or(WorkspaceVariant::vercelDeploy)});
          },
  };
  return playground;
}

int WorkspacePlaygroundHost::run(int argc, char** argv) {
  return playgrounds::runPlayground(argc, argv, descriptor());
}

}  // namespace skorvel
