#pragma once
// Film grain laid over a view's pixels. Two looks with one intensity each: the classic grain of the
// Linear page background and the observatory grain of the production route canvases. Neither
// changes layout or pointer handling; both are always on.
#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"

namespace skorvel {

inline constexpr const char* kClassicGrainEffect = "classicGrain";
inline constexpr const char* kObservatoryGrainEffect = "observatoryGrain";

struct LinearGrainModifier {
  platform::ui::View content;
  double intensity = 0.018;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct ObservatoryGrainModifier {
  platform::ui::View content;
  double intensity = 0.012;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

platform::ui::View linearGrain(platform::ui::View content, double intensity);
platform::ui::View observatoryGrain(platform::ui::View content, double intensity);

}  // namespace skorvel
