/*
 * Describes the playground to the shared harness: its name, window, list of variants and a factory
 * for the root view. The run entry passes that descriptor to runPlayground, and the factory joins
 * the demo fleet, the starting variant and a harness-mode app state into a PlaygroundRootView. The
 * descriptor is built once, while each call of the factory makes a new app state over the same
 * fleet.
 */
#include "Skorvel/Playgrounds/MissionControl/MissionControlPlaygroundHost.h"

#include <memory>
#include <string>

#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"
#include "Skorvel/Playgrounds/MissionControl/MissionControlPlaygroundRoot.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/PlaygroundHarness.h"

namespace skorvel {

namespace ui = platform::ui;

namespace {

// Entries follow the order of kAllMissionControlVariants. The raw value is the same text that
// makeRoot later parses back into a variant.
std::vector<playgrounds::PlaygroundVariantInfo> variantInfos() {
  std::vector<playgrounds::PlaygroundVariantInfo> infos;
  for (MissionControlVariant variant : kAllMissionControlVariants) {
    // For linearSplit this gives "LINEAR · Split".
    const std::string title = std::string(family(variant)) + " \u00b7 " + std::string(shortTitle(variant));
    infos.push_back({.rawValue = std::string(rawValue(variant)),
                     .title = title,
                     .shortTitle = std::string(shortTitle(variant)),
                     .glyph = std::string(familyGlyph(family(variant))),
                     .tooltip = {}});
  }
  return infos;
}

// The demo values as shared pointers over the one fleet, which lives until the process ends.
MissionControlDesignInputs demoInputs() {
  const auto& fleet = MissionControlPlaygroundData::fleet();
  // The deleter does nothing because the fleet is held by reference and not owned here; a default
  // deleter would try to delete an object that was not handed over.
  auto owner = std::shared_ptr<const MissionControlDemoFleet>(&fleet, [](const MissionControlDemoFleet*) {});
  // The aliasing constructor makes each pointer address one member while sharing the owner's
  // control block, so no vector or metrics value is copied.
  return {.metrics = std::shared_ptr<const MissionControlMetrics>(owner, &fleet.metrics),
          .sessions = std::shared_ptr<const std::vector<SessionSummary>>(owner, &fleet.sessions),
          .notable = std::shared_ptr<const std::vector<NotableSession>>(owner, &fleet.notable)};
}

}  // namespace

const playgrounds::PlaygroundDescriptor& MissionControlPlaygroundHost::descriptor() {
  // A function-local static is initialised on the first call, thread-safely, and the returned
  // reference stays valid until static destruction.
  static const playgrounds::PlaygroundDescriptor playground{
      .name = "missionControl",
      .window = {.title = "Mission Control \u2014 Design Playground",
                 .contentSize = {1360, 860},
                 .minimumSize = {1200, 760},
                 .background = ui::Color::black()},
      .variants = variantInfos(),
      .makeRoot =
          [](const std::optional<std::string>& variant) {
            // Harness mode: the state the Fleet design reads starts no receiver, watcher or discovery.
            auto appState = std::make_shared<AppState>(playgrounds::harnessAppStateEnvironment(playgrounds::PlaygroundClock::now()));
            // No variant and an unknown name both end as nullopt, and value_or below then starts
            // on Zones. Matching is exact, so "LinearSplit" is unknown too.
            const auto initial = variant ? missionControlVariantFromRaw(*variant) : std::nullopt;
            return ui::View(mcplayground::PlaygroundRootView{.data = demoInputs(),
                                                             .initialVariant = initial.value_or(MissionControlVariant::zones),
                                                             .defaults = nullptr,
                                                             .appState = std::move(appState)});
          },
  };
  return playground;
}

int MissionControlPlaygroundHost::run(int argc, char** argv) {
  return playgrounds::runPlayground(argc, argv, descriptor());
}

}  // namespace skorvel
