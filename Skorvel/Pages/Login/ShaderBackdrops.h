#pragma once
// The animated backdrops of the flux and observatory designs: a full-window flux field and the
// observatory's hero panel in one of five looks with a caption chip naming what it stands for.
// Both fill a rectangle with the backdrop colour and run a named colour effect over it with the
// view's size (points) and the seconds since `start`.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Component.h"

namespace skorvel::onboarding {

enum class OrbitStyle { orbit, constellation, lattice, depthField, circuitBoard };
inline constexpr OrbitStyle allOrbitStyles[] = {OrbitStyle::orbit, OrbitStyle::constellation, OrbitStyle::lattice,
                                                OrbitStyle::depthField, OrbitStyle::circuitBoard};
std::string_view rawValue(OrbitStyle s);
std::optional<OrbitStyle> orbitStyle(std::string_view raw);
std::string_view shaderName(OrbitStyle s);
std::string_view captionWord(OrbitStyle s);
// The stage label at `t` seconds; the orbit and constellation looks step through `stages` and
// show "" when there are none.
std::string stageLabel(OrbitStyle s, double t, const std::vector<std::string>& stages);

inline constexpr const char* fluxShaderName = "onboardingFlux";

// Full-window moving background; `start` is on the host's frame clock (seconds).
struct OnboardingBackdrop {
  double start = 0;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct OrbitPanel {
  OrbitStyle style = OrbitStyle::constellation;
  double start = 0;
  std::vector<std::string> agentStages;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// The picture of a backdrop at a size and time, as the panels draw it (also for benchmarks).
platform::ui::View backdropPicture(std::string_view shader, platform::ui::Size size, double t);

}  // namespace skorvel::onboarding
