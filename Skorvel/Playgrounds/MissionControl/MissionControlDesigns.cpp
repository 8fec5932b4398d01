#include "Skorvel/Playgrounds/MissionControl/MissionControlDesigns.h"

#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/LinearBoard/LinearBoardMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/LinearInbox/LinearInboxMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/LinearSplit/LinearSplitMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/VariantSwitcher.h"

namespace skorvel::mcplayground {

namespace ui = platform::ui;
using V = MissionControlVariant;

ui::View missionControlDesign(V variant, const MissionControlDesignInputs& data, bool receiverLive) {
  switch (variant) {
    case V::linearSplit:
      return ui::View(LinearSplitMissionControlView{.metrics = data.metrics, .sessions = data.sessions,
                                                    .notable = data.notable, .receiverLive = receiverLive});
    case V::linearInbox:
      return ui::View(LinearInboxMissionControlView{.metrics = data.metrics, .sessions = data.sessions,
                                                    .notable = data.notable, .receiverLive = receiverLive});
    case V::linearBoard:
      return ui::View(LinearBoardMissionControlView{.metrics = data.metrics, .sessions = data.sessions,
                                                    .notable = data.notable, .receiverLive = receiverLive});
    case V::atlasPress:
      return ui::View(AtlasPressMissionControlView{.metrics = data.metrics, .sessions = data.sessions,
                                                   .notable = data.notable, .receiverLive = receiverLive});
    default: return ui::View(GalleryDesignPlaceholder{.variant = variant});
  }
}

}  // namespace skorvel::mcplayground
