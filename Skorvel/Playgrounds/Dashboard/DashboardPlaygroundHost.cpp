/*
 * Describes the dashboard playground once, as a name, a window, the variants and a root factory,
 * and hands that description to the shared playground runner.
 */
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundHost.h"

#include <memory>

#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundRoot.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundVariant.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/PlaygroundHarness.h"

namespace skorvel {

namespace ui = platform::ui;

const playgrounds::PlaygroundDescriptor& DashboardPlaygroundHost::descriptor() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const playgrounds::PlaygroundDescriptor playground{
      .name = "dashboard",
      .window = {.title = "Dashboard \u2014 Design Playground",
                 .contentSize = {1440, 900},
                 .minimumSize = {1280, 800},
                 .background = ui::Color::black()},
      .variants = dashboardPlaygroundVariants(),
      .makeRoot =
          [](const std::optional<std::string>& variant) {
            const auto variants = dashboardPlaygroundVariants();
            std::size_t initial = 0;
            // With no variant, or one that variantIndex does not find, the first design is shown.
            if (variant) initial = playgrounds::variantIndex(variants, *variant).value_or(0);
            // Each root gets an AppState of its own, set up from the playground clock's current
            // time.
            auto appState =
                std::make_shared<AppState>(playgrounds::harnessAppStateEnvironment(playgrounds::PlaygroundClock::now()));
            return ui::View(DashboardPlaygroundRoot{.appState = std::move(appState), .initial = initial});
          },
  };
  return playground;
}

int DashboardPlaygroundHost::run(int argc, char** argv) {
  return playgrounds::runPlayground(argc, argv, descriptor());
}

}  // namespace skorvel
