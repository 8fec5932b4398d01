#include "Skorvel/Playgrounds/SessionDetail/SessionDetailPlaygroundData.h"

namespace skorvel {

const std::shared_ptr<const SessionDetailPlaygroundFleet>& SessionDetailPlaygroundData::fleet() {
  static const auto demo = SessionDetailPlaygroundFleet::make({}, {}, {});
  return demo;
}

}  // namespace skorvel
