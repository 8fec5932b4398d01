#pragma once

// The one text form of durations and error rates in trace inspection. The abbreviated
// "1h 5m" / "1m 5s" / "42s" form and the grouped number form are defined here and nowhere else.

#include <string>
#include <string_view>

#include "Platform/Foundation/Date.h"

namespace skorvel {

class TraceFormatter {
public:
  TraceFormatter() = delete;

  /// Below one second whole milliseconds, rounded half away from zero ("250ms"); from one second the
  /// abbreviated hour, minute and second form with at most two units ("1m 5s", "2h 3m", "1s").
  /// Negative and NaN count as 0; a value too large to show (or infinite) gives "—". The one form
  /// of a span's or trace's length and of aggregate figures such as latency percentiles.
  static std::string duration(double seconds);

  /// A step's length on the agent trace screen: rounded whole milliseconds below one second
  /// ("328ms", a negative count for a negative value), "%.2fs" below a minute ("1.54s"), then
  /// minutes and seconds without an hour unit ("2m 5s"). "—" when not finite or too large to show.
  static std::string spanDuration(double seconds);

  /// The abbreviated form alone: hours, minutes and seconds, at most two units, zero units left out,
  /// the last unit shown rounded to the nearest ("59.6s" reads "1m", "1h 1m 30s" reads "1h 2m").
  /// Empty for a negative or non-finite value.
  static std::string abbreviatedDuration(double seconds);

  /// "0%" for zero; otherwise the percentage with one fraction digit in en_US ("12.3%", "1,234.5%").
  /// A non-finite rate gives "—".
  static std::string errorRate(double fraction);

  /// Time of day in the medium time style of en_US ("3:04:05 PM"), in the given IANA time zone.
  static std::string timestamp(platform::foundation::Date date, std::string_view timeZone = "UTC");

  /// The text shown where a number cannot be shown.
  static constexpr std::string_view unavailable = "\u2014";
};

}  // namespace skorvel
