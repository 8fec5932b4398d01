#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel::playgrounds {

namespace {
std::optional<platform::foundation::Date>& fixedNow() {
  static std::optional<platform::foundation::Date> date;
  return date;
}
}  // namespace

platform::foundation::Date PlaygroundClock::now() {
  if (const auto& fixed = fixedNow()) return *fixed;
  return platform::foundation::currentDate();
}

void PlaygroundClock::fix(std::optional<platform::foundation::Date> date) { fixedNow() = date; }

std::optional<platform::foundation::Date> PlaygroundClock::fixedDate() { return fixedNow(); }

FixedPlaygroundClock::FixedPlaygroundClock(platform::foundation::Date date) : previous_(fixedNow()) {
  PlaygroundClock::fix(date);
}

FixedPlaygroundClock::~FixedPlaygroundClock() { PlaygroundClock::fix(previous_); }

}  // namespace skorvel::playgrounds
