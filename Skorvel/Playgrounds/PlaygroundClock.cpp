#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel::playgrounds {

platform::foundation::FixableClock& PlaygroundClock::clock() {
  static platform::foundation::FixableClock clock;
  return clock;
}

platform::foundation::Date PlaygroundClock::now() { return clock().now(); }

void PlaygroundClock::fix(std::optional<platform::foundation::Date> date) { clock().fix(date); }

std::optional<platform::foundation::Date> PlaygroundClock::fixedDate() { return clock().fixedDate(); }

FixedPlaygroundClock::FixedPlaygroundClock(platform::foundation::Date date) : fixed_(PlaygroundClock::clock(), date) {}

}  // namespace skorvel::playgrounds
