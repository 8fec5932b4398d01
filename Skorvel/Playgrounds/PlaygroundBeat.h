#pragma once
// A layer drawn from a phase that runs from 0 to 1 on the frame clock, forever, from when it
// appears (and back again each time when the animation reverses): a halo's swell, a ring's fade.
// Only what the phase moves is painted again; nothing is laid out. Under reduce motion the phase
// rests at `restingPhase`.
#include <functional>
#include <string_view>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Component.h"

namespace skorvel::playgrounds {

struct PlaygroundBeat {
  const char* name;                   // one per kind of layer: layers of one name draw alike
  platform::ui::Animation animation;  // repeating forever
  std::function<platform::ui::View(double phase)> content;
  double restingPhase = 0.5;
  struct State {
    double phase = 0;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
  // A rebuilt screen hands in the same layer again; building it anew would stop the beat.
  bool operator==(const PlaygroundBeat& o) const {
    return std::string_view(name) == o.name && animation == o.animation && restingPhase == o.restingPhase;
  }
};

}  // namespace skorvel::playgrounds
