/*
 * Maps a variant to its design view and to the colour painted behind it, in two parallel switches
 * over the same enum. The playground root calls both for the variant on show, so a design added to
 * one switch normally needs its case in the other. Each design receives the same shared metrics,
 * sessions and notable pointers plus the receiver flag, and nothing is kept here between calls.
 */
#include "Skorvel/Playgrounds/MissionControl/MissionControlDesigns.h"

#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressStyle.h"
#include "Skorvel/Playgrounds/MissionControl/Deploy/VercelDeployPalette.h"
#include "Skorvel/Playgrounds/MissionControl/LinearSplit/LinearSplitPalette.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryPalette.h"
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeStyle.h"
#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseStyle.h"
#include "Skorvel/Theme/Zolva.h"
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

// The view members are filled with designated initialisers, so each design's struct must declare
// these four in this order. Copying them only raises reference counts, which keeps the demo values
// reachable for as long as the view holds them.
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
    // Variants without a case land here, among them zones and observatoryFleet. The root handles
    // those two before it calls this function, so they reach the placeholder only through another
    // caller. Because of the default, a newly added enum value compiles without a missing-case
    // warning and shows the placeholder.
    default: return ui::View(GalleryDesignPlaceholder{.variant = variant});
  }
}

// Colours come from each design's own palette rather than from copies, so a change to a palette's
// background also reaches the band under the switcher.
ui::View missionControlDesignBackdrop(V variant) {
  switch (variant) {
    // The split has two pane colours; the backdrop takes the detail pane's, not the list's.
    case V::linearSplit: return ui::Color_(linearsplit::SplitPalette::detailBG);
    // Inbox and Board share one case, as both sit on the theme's own background constant.
    case V::linearInbox:
    case V::linearBoard: return ui::Color_(Zolva::Color::bg);
    case V::atlasPress: return ui::Color_(atlaspress::Press::bg);
    case V::observatory: return ui::Color_(observatory::Obs::bg);
    case V::vercelDeploy: return ui::Color_(deploy::VdeployPalette::bg);
    case V::vercelEdge: return ui::Color_(vedge::VedgePalette::bg);
    case V::vercelPulse: return ui::Color_(vpulse::Pulse::canvas);
    // An empty view paints nothing, so the root's palette background shows through. Zones and the
    // Fleet screen depend on this to follow the current theme.
    default: return ui::EmptyView();
  }
}

}  // namespace skorvel::mcplayground
