#pragma once
// The evaluation playground's root: one design at a time under the floating switcher. The
// selected design is the only state that outlives a design; digits 1-9 and 0 pick positions 1 to
// 10, the arrows step with wrap-around.
#include <cstddef>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/Evaluation/EvalVariant.h"

namespace skorvel {

struct EvalPlaygroundRoot {
  EvalVariant initial = EvalVariant::list;

  struct State {
    EvalVariant variant = EvalVariant::list;
  };
  State makeState() const { return {.variant = initial}; }

  // The design `delta` positions away, wrapping around.
  static EvalVariant stepped(EvalVariant variant, int delta);

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
