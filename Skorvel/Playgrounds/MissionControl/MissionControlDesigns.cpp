#include "Skorvel/Playgrounds/MissionControl/MissionControlDesigns.h"

#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/Deploy/VercelDeployMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/LinearBoard/LinearBoardMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/LinearInbox/LinearInboxMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/LinearSplit/LinearSplitMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/VariantSwitcher.h"
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseMissionControlView.h"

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
    case V::observatory:
      return ui::View(ObservatoryMissionControlView{.metrics = data.metrics, .sessions = data.sessions,
                                                    .notable = data.notable, .receiverLive = receiverLive});
    case V::vercelDeploy:
      return ui::View(VercelDeployMissionControlView{.metrics = data.metrics, .sessions = data.sessions,
                                                     .notable = data.notable, .receiverLive = receiverLive});
    case V::vercelEdge:
      return ui::View(VercelEdgeMissionControlView{.metrics = data.metrics, .sessions = data.sessions,
                                                   .notable = data.notable, .receiverLive = receiverLive});
    case V::vercelPulse:
      return ui::View(VercelPulseMissionControlView{.metrics = data.metrics, .sessions = data.sessions,
                                                    .notable = data.notable, .receiverLive = receiverLive});
    default: return ui::View(GalleryDesignPlaceholder{.variant = variant});
  }
}

}  // namespace skorvel::mcplayground
