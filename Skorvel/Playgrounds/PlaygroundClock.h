#pragma once
// The one "now" of the design playgrounds: demo data is built from it once per build and a design
// reads it once per render, so a fixed clock (tests, snapshots) gives the same screen every time.
#include <optional>

#include "Platform/Foundation/FixableClock.h"

namespace skorvel::playgrounds {

class PlaygroundClock {
 public:
  PlaygroundClock() = delete;
  // The fixed date when one is set, else the system clock. Main thread.
  static platform::foundation::Date now();
  static void fix(std::optional<platform::foundation::Date> date);
  static std::optional<platform::foundation::Date> fixedDate();
  static platform::foundation::FixableClock& clock();
};

// Fixes the clock for its lifetime and restores what was before.
class FixedPlaygroundClock {
 public:
  explicit FixedPlaygroundClock(platform::foundation::Date date);

 private:
  platform::foundation::FixableClock::Fixed fixed_;
};

}  // namespace skorvel::playgrounds
