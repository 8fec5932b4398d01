#include "Skorvel/Playgrounds/MissionControl/MissionControlDesigns.h"

#include "Skorvel/Playgrounds/MissionControl/VariantSwitcher.h"

namespace skorvel::mcplayground {

namespace ui = platform::ui;
using V = MissionControlVariant;

ui::View missionControlDesign(V variant, const MissionControlDesignInputs&, bool) {
  switch (variant) {
    default: return ui::View(GalleryDesignPlaceholder{.variant = variant});
  }
}

}  // namespace skorvel::mcplayground
