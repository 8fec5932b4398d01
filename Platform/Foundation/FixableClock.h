#pragma once
// A "now" that tests and snapshots can fix: the system clock until a date is set. Each owner keeps
// one (the playgrounds', the running spans'), read and fixed on the main thread.
#include <optional>

#include "Platform/Foundation/Date.h"

namespace platform::foundation {

class FixableClock {
 public:
  Date now() const { return fixed_ ? *fixed_ : currentDate(); }
  void fix(std::optional<Date> date) { fixed_ = date; }
  std::optional<Date> fixedDate() const { return fixed_; }

  // Fixes a clock for its lifetime and restores what was before.
  class Fixed {
   public:
    Fixed(FixableClock& clock, Date date) : clock_(clock), previous_(clock.fixed_) { clock.fix(date); }
    ~Fixed() { clock_.fix(previous_); }
    Fixed(const Fixed&) = delete;
    Fixed& operator=(const Fixed&) = delete;

   private:
    FixableClock& clock_;
    std::optional<Date> previous_;
  };

 private:
  std::optional<Date> fixed_;
};

}  // namespace platform::foundation
