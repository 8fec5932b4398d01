#pragma once
// How every playground shows its design beside its floating switcher: the switcher sits
// `edgeDistance` from the window's top or bottom edge, centred, and the design is laid out in the
// area it leaves (`gap` away from it), so no design has to know the switcher is there and none of
// its texts lies under it. `background` is the design's own backdrop: it fills the whole stage,
// so the band under the switcher reads as part of the design rather than as the window behind.
#include <string_view>

#include "Platform/UI/SafeAreaInset.h"
#include "Platform/UI/UI.h"

namespace skorvel::playgrounds {

// The accessibility identifier of the switcher's own frame (without the distance to the edge).
inline constexpr std::string_view kPlaygroundSwitcherIdentifier = "playground.switcher";

platform::ui::View playgroundStage(platform::ui::View design, platform::ui::VerticalEdge edge,
                                   platform::ui::View switcher, double edgeDistance, double gap = 8,
                                   platform::ui::View background = platform::ui::EmptyView());

}  // namespace skorvel::playgrounds
