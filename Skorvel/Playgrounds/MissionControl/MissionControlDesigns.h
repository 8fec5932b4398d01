#pragma once
// The playground's designs by variant (all but Zones and the Fleet screen, which the root builds).
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/MissionControl/MissionControlDesignInputs.h"
#include "Skorvel/Playgrounds/MissionControl/MissionControlVariant.h"

namespace skorvel::mcplayground {

platform::ui::View missionControlDesign(MissionControlVariant variant, const MissionControlDesignInputs& data,
                                        bool receiverLive);

// What lies behind a design, the band under the switcher included: its own backdrop colour, or
// nothing where the design shows the window's theme colour (Zones, the Fleet screen).
platform::ui::View missionControlDesignBackdrop(MissionControlVariant variant);

}  // namespace skorvel::mcplayground
