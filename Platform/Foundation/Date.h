#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// A point in time as seconds since 2001-01-01 00:00:00 UTC.
using Date = double;

inline constexpr double kReferenceDateUnixSeconds = 978307200.0;

Date dateFromUnixSeconds(double unixSeconds);
double unixSecondsFromDate(Date date);

// Now, from the system clock.
Date currentDate();

// "2023-11-14T22:13:20Z": UTC, whole seconds (the fraction is dropped, rounding toward the past).
// Non-finite dates give an empty string.
std::string iso8601(Date date);

// "2023-11-14T22:13:20.123Z": UTC with milliseconds (dropped below, toward the past).
std::string iso8601WithMilliseconds(Date date);

// Whether a fraction of a second may, must or must not appear in a parsed text.
enum class Iso8601Fraction { optional, required, forbidden };

// Reads "YYYY-MM-DDTHH:MM:SS" with an optional fraction (".123"), then "Z" or an offset
// ("+02:00", "-0530"). Fields are range checked; nullopt for anything else.
std::optional<Date> parseIso8601(std::string_view text, Iso8601Fraction fraction = Iso8601Fraction::optional);

}  // namespace platform::foundation
