#pragma once
// The playground's floating switcher: the Zones pill, then (in developer mode) a divider and a pill
// per experimental design with its "EXP" tag. Each pill shows its family glyph, short title and
// key hint.
#include <functional>
#include <vector>

#include "Skorvel/Theme/ZolvaHexColor.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/MissionControl/MissionControlVariant.h"

namespace skorvel::mcplayground {

struct VariantSwitcher {
  MissionControlVariant variant = MissionControlVariant::zones;
  bool developerMode = true;
  std::vector<MissionControlVariant> available;
  std::function<void(MissionControlVariant)> select;
  // The pills tighten, then drop their key hints, in narrower windows.
  double windowWidth = 1360;

  static constexpr platform::ui::Color devAccent = colorFromHex(0x7B7FE8u);

  platform::ui::View body(platform::ui::Context& ctx) const;
};

// The Zones variant's stand-in for the production screen.
struct ZonesPreviewPlaceholder {
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// A gallery design that is not part of this playground yet: its name, centred.
struct GalleryDesignPlaceholder {
  MissionControlVariant variant = MissionControlVariant::zones;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel::mcplayground
