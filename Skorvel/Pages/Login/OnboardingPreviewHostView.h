#pragma once
// The developer's onboarding preview: one of three designs at a time over one shared onboarding
// state, a design picker at the top right, a hero-style picker at the top left while the
// observatory design shows, and Command-1 to Command-5 for the hero styles.
#include <memory>
#include <optional>
#include <string_view>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/Login/OnboardingUIState.h"
#include "Skorvel/Pages/Login/ShaderBackdrops.h"

namespace skorvel::onboarding {

struct OnboardingPreviewHostView {
  enum class Variant { flux, observatory, fleet };
  static constexpr Variant allVariants[] = {Variant::flux, Variant::observatory, Variant::fleet};
  static std::string_view rawValue(Variant v);
  static std::string_view description(Variant v);
  static std::optional<Variant> variant(std::string_view raw);
  static std::string_view styleTitle(OrbitStyle s);

  struct State {
    Variant variant = Variant::fleet;
    OrbitStyle orbitStyle = OrbitStyle::constellation;
    std::shared_ptr<OnboardingUIState> ui = std::make_shared<OnboardingUIState>();
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel::onboarding
