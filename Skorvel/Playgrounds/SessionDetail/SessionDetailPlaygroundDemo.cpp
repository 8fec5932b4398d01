#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailPlaygroundData.h"

namespace skorvel {

const std::shared_ptr<const SessionDetailPlaygroundFleet>& SessionDetailPlaygroundData::fleet() {
  // The Mission Control playground's fleet, built once at the playground clock's now.
  static const auto demo = SessionDetailPlaygroundFleet::make(MissionControlPlaygroundData::metrics(),
                                                              MissionControlPlaygroundData::notable(),
                                                              MissionControlPlaygroundData::sessions());
  return demo;
}

}  // namespace skorvel
