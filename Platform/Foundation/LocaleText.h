#pragma once

#include "Platform/Foundation/Date.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::foundation {

// Number texts in en_US: "1,234", "-12,345,678".
std::string formatGrouped(std::int64_t value);

// en_US decimal with grouping and between minFraction and maxFraction fraction digits
// (half-even rounding): formatDecimal(1234.5, 2, 2) == "1,234.50".
std::string formatDecimal(double value, int minFraction, int maxFraction);

// en_US percent of a fraction: formatPercent(0.256, 1) == "25.6%".
std::string formatPercent(double fraction, int fractionDigits);

// A date in an ICU pattern ("yyyy-MM-dd HH:mm"), in the given time zone and locale.
std::string formatDate(Date date, std::string_view icuPattern, std::string_view timeZone = "UTC",
                       std::string_view locale = "en_US_POSIX");

// The identifier of the machine's own time zone ("Europe/Berlin"), read afresh (TZ first, then the
// system's setting), for texts meant in the user's local time.
std::string hostTimeZoneID();

// How a relative time spells its unit: full ("2 hours ago"), short ("2 hr. ago"),
// abbreviated ("2h ago").
enum class RelativeUnitsStyle { full, shortUnits, abbreviated };

// The time from `now` to `date` as a count of the largest whole unit that fits (seconds, minutes,
// hours, days, weeks, months, years), "in 3 min." / "2 hr. ago".
std::string formatRelative(Date date, Date now, RelativeUnitsStyle style = RelativeUnitsStyle::abbreviated,
                           std::string_view locale = "en_US");

// Locale-aware comparison that ignores case but not accents (<0, 0, >0).
int compareCaseInsensitive(std::string_view a, std::string_view b, std::string_view locale = "en_US");

}  // namespace platform::foundation
