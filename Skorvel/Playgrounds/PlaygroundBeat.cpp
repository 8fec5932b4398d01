#include "Skorvel/Playgrounds/PlaygroundBeat.h"

#include <optional>

namespace skorvel::playgrounds {

namespace ui = platform::ui;

ui::View PlaygroundBeat::body(State& s, ui::Context& ctx) const {
  auto handle = ctx.state(s);
  const bool still = ctx.env().reduceMotion;
  // Keyed to the phase, so the beat starts whatever transaction renders the change (the screen's
  // own first refresh may render in the same frame, without an animation).
  const std::optional<ui::Animation> beat = still ? std::nullopt : std::optional(animation);
  return content(s.phase).animation(beat, ui::AnyValue(s.phase)).onAppear([handle, still, rest = restingPhase] {
    handle.update([still, rest](State& v) { v.phase = still ? rest : 1; });
  });
}

}  // namespace skorvel::playgrounds
