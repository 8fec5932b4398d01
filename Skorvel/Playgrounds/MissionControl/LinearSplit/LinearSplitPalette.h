#pragma once
// The Linear Split's palette, shared by its list and detail panes.
#include "Platform/Foundation/Date.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel::linearsplit {

namespace SplitPalette {
using C = platform::ui::Color;
inline constexpr C blurple = colorFromHex(0x5E6AD2u);
inline constexpr C hairline = C::white(1, 0.06);
inline constexpr C hairlineStrong = C::white(1, 0.1);
inline constexpr C listBG = colorFromHex(0x0E0E11u);
inline constexpr C detailBG = colorFromHex(0x101013u);
inline constexpr C rowSelectedBG = C::white(1, 0.04);
}  // namespace SplitPalette

// The detail of one session (none: the empty state) over the fleet's incidents and runtimes.
platform::ui::View splitDetailPane(const SessionSummary* session, const MissionControlMetrics& metrics,
                                   platform::foundation::Date now);

}  // namespace skorvel::linearsplit
