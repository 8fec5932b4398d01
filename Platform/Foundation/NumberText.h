#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// The platform's description of a double: the fewest significant digits that read back as the same
// value. Plain notation with at least one fraction digit for 1e-4 <= |v| < 1e16 ("1.0", "0.5",
// "100000.0", "0.001", "0.0001"); otherwise exponent form with a sign and at least two exponent
// digits ("1e-05", "2.5e-07", "1e+16", "1e+20", "5e-324", "1.7976931348623157e+308").
// Zero is "0.0" / "-0.0"; non-finite values are "inf", "-inf", "nan".
std::string shortestDoubleText(double value);
// The same text written into `out`, which holds kShortestDoubleTextCapacity characters (the
// longest text is 24); returns its length. For texts made by the thousand, without a string each.
inline constexpr std::size_t kShortestDoubleTextCapacity = 32;
std::size_t writeShortestDoubleText(double value, char* out);

// Decimal integer texts: optional leading '-' (signed only), then ASCII digits; no '+', no spaces,
// no fraction, no exponent. Overflow gives nullopt.
std::optional<std::int64_t> parseInt64(std::string_view text);
std::optional<std::uint64_t> parseUInt64(std::string_view text);

// Locale-free double parsing; the whole text must be consumed. Accepts the forms that
// shortestDoubleText writes (including "inf", "-inf", "nan"). No leading/trailing spaces.
std::optional<double> parseDouble(std::string_view text);

// Locale-free "%.*f" (fractionDigits is clamped to 0...17).
std::string formatFixed(double value, int fractionDigits);

// Locale-free "%g" (six significant digits, trailing zeros dropped): "0.5", "1e-05", "1e+06".
std::string formatGeneral(double value);

// True when `value` is finite, integral and within the int64 range.
bool isFiniteInt64(double value);

// `value` truncated toward zero as int64, or nullopt for NaN, infinities and values out of range.
std::optional<std::int64_t> checkedInt64(double value);

}  // namespace platform::foundation
