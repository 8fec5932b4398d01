#pragma once
// How every playground shows its design beside its floating switcher: the switcher sits
// `edgeDistance` from the window's top or bottom edge, centred, and the design is laid out in the
// area it leaves (`gap` away from it), so no design has to know the switcher is there and none of
// its texts lies under it.
#include <string_view>

#include "Platform/UI/SafeAreaInset.h"
#include "Platform/UI/UI.h"

namespace skorvel::playgrounds {

// The accessibility identifier of the switcher's own frame (without the distance to the edge).
inline constexpr std::string_view kPlaygroundSwitcherIdentifier = "playground.switcher";

platform::ui::View playgroundStage(platform::ui::View design, platform::ui::VerticalEdge edge,
                                   platform::ui::View switcher, double edgeDistance, double gap = 8);

}  // namespace skorvel::playgrounds
