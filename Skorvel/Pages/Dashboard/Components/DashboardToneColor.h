#pragma once
// The colour of a dashboard tone: fixed domain tokens, or the palette's text colours.
#include "Platform/UI/Color.h"
#include "Skorvel/Pages/Dashboard/Model/DashboardTone.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {

platform::ui::Color toneColor(DashboardTone tone, const ZolvaResolvedPalette& palette);

}  // namespace skorvel
