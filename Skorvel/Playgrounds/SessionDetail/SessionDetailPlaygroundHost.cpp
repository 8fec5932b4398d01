#include "Skorvel/Playgrounds/SessionDetail/SessionDetailPlaygroundHost.h"

#include "Skorvel/Models/MissionControl/FollowUp/SessionFollowUpStore.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailPlaygroundRootView.h"

namespace skorvel {

namespace ui = platform::ui;

const playgrounds::PlaygroundDescriptor& SessionDetailPlaygroundHost::descriptor() {
  static const playgrounds::PlaygroundDescriptor playground{
      .name = "sessionDetail",
      .window = {.title = "Session Detail \u2014 Design Playground",
                 .contentSize = {1600, 1000},
                 .minimumSize = {1200, 800},
                 .background = ui::Color::black()},
      .variants = sessionDetailVariantInfos(),
      .makeRoot =
          [](const std::optional<std::string>& variant) {
            SessionDetailPlaygroundRootView root;
            if (variant)
              if (auto picked = sessionDetailVariantFromRaw(*variant)) root.initialVariant = *picked;
            // The vitals design marks sessions for follow-up through the shared store.
            return ui::View(std::move(root)).environment(SessionFollowUpStore::shared());
          },
  };
  return playground;
}

int SessionDetailPlaygroundHost::run(int argc, char** argv) {
  return playgrounds::runPlayground(argc, argv, descriptor());
}

}  // namespace skorvel
