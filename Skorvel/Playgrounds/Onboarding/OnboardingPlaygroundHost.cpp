#include "Skorvel/Playgrounds/Onboarding/OnboardingPlaygroundHost.h"

#include <memory>

#include "Skorvel/Pages/Login/OnboardingFlowFleetView.h"
#include "Skorvel/Pages/Login/OnboardingUIState.h"

namespace skorvel {

namespace ui = platform::ui;

const playgrounds::PlaygroundDescriptor& OnboardingPlaygroundHost::descriptor() {
  static const playgrounds::PlaygroundDescriptor playground{
      .name = "onboarding",
      .window = {.title = "Onboarding \u2014 Design Playground",
                 .contentSize = {1280, 820},
                 .minimumSize = {1040, 720},
                 .background = ui::Color::black()},
      .variants = {},
      .makeRoot =
          [](const std::optional<std::string>&) {
            auto state = std::make_shared<OnboardingUIState>();
            return ui::View(OnboardingFlowFleetView{.ui = state, .previewMode = true});
          },
  };
  return playground;
}

int OnboardingPlaygroundHost::run(int argc, char** argv) {
  return playgrounds::runPlayground(argc, argv, descriptor());
}

}  // namespace skorvel
