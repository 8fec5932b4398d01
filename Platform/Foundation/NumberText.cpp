/*
 * Converts between numbers and text with to_chars, from_chars and fmt, independently of the global
 * locale. The shortest-form writer takes round-trip digits in scientific form and lays them out
 * again in plain or exponent notation. The parsers accept a text only if from_chars reports no
 * error and stops exactly at its end. The int64 checks compare against 2^63, the first double
 * above that range.
 */
#include "Platform/Foundation/NumberText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <system_error>

namespace platform::foundation {

std::size_t writeShortestDoubleText(double value, char* out) {
  char* at = out;
  auto put = [&at](std::string_view text) {
    for (char c : text) *at++ = c;
  };
  // Non-finite values leave early, since the splitting below relies on digits followed by an 'e'.
  if (std::isnan(value)) return put("nan"), std::size_t(at - out);
  if (std::isinf(value)) return put(value < 0 ? "-inf" : "inf"), std::size_t(at - out);
  if (value == 0) return put(std::signbit(value) ? "-0.0" : "0.0"), std::size_t(at - out);

  // Shortest round-trip digits in scientific form, e.g. "-1.2345e-05"; then respelled.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));

  const bool negative = sci.front() == '-';
  const std::size_t ePos = sci.find('e');
  // A double needs at most 17 significant digits to round-trip, so they fit here.
  char digitBuffer[24];
  std::size_t digitCount = 0;
  for (char c : sci.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0))) {
    if (c != '.') digitBuffer[digitCount++] = c;
  }
  const std::string_view digits(digitBuffer, digitCount);
  int exponent = 0;
  {
    std::string_view expText = sci.substr(ePos + 1);
    // from_chars() does not accept the '+' that to_chars() writes before a non-negative exponent.
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
  }

  auto zeros = [&at](std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) *at++ = '0';
  };
  if (negative) *at++ = '-';
  // With the digits "12345", exponent 6 gives "1234500.0", exponent 2 gives "123.45" and exponent
  // -3 gives "0.0012345".
  if (exponent >= -4 && exponent < 16) {
    if (exponent >= 0) {
      const auto intDigits = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= intDigits) {
        put(digits);
        zeros(intDigits - digits.size());
        put(".0");
      } else {
        put(digits.substr(0, intDigits));
        *at++ = '.';
        put(digits.substr(intDigits));
      }
    } else {
      put("0.");
      zeros(static_cast<std::size_t>(-exponent - 1));
      put(digits);
    }
  } else {
    *at++ = digits.front();
    if (digits.size() > 1) {
      *at++ = '.';
      put(digits.substr(1));
    }
    *at++ = 'e';
    *at++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    // Pads to two exponent digits, as in "1e-05". A double's exponent has at most three, so the
    // four characters offered to to_chars() are enough.
    if (magnitude < 10) *at++ = '0';
    at = std::to_chars(at, at + 4, magnitude).ptr;
  }
  return std::size_t(at - out);
}

std::string shortestDoubleText(double value) {
  char text[kShortestDoubleTextCapacity];
  return std::string(text, writeShortestDoubleText(value, text));
}

namespace {
template <typename Int>
std::optional<Int> parseInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  Int value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  // An end pointer short of the text's end means trailing characters: "12a" stops at the 'a' and
  // is refused.
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}
}  // namespace

std::optional<std::int64_t> parseInt64(std::string_view text) { return parseInteger<std::int64_t>(text); }

std::optional<std::uint64_t> parseUInt64(std::string_view text) {
  // from_chars already refuses a sign for unsigned types.
  return parseInteger<std::uint64_t>(text);
}

std::optional<double> parseDouble(std::string_view text) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // A magnitude beyond double's range, such as "1e999", is an error too and gives nullopt.
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

std::string formatFixed(double value, int fractionDigits) {
  if (fractionDigits < 0) fractionDigits = 0;
  if (fractionDigits > 17) fractionDigits = 17;
  return fmt::format("{:.{}f}", value, fractionDigits);
}

std::string formatGeneral(double value) { return fmt::format("{:g}", value); }

namespace {
// 2^63 is exactly representable; every double below it in magnitude fits in int64.
constexpr double kTwoPow63 = 9223372036854775808.0;
}

bool isFiniteInt64(double value) {
  // The upper bound is exclusive: 2^63 is one past the largest int64, while -2^63 is the smallest
  // and fits.
  return std::isfinite(value) && value >= -kTwoPow63 && value < kTwoPow63 && std::trunc(value) == value;
}

std::optional<std::int64_t> checkedInt64(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double truncated = std::trunc(value);
  // Converting an out-of-range double to an integer is undefined behavior, so this test must
  // precede the cast. -2.9 passes and gives -2.
  if (truncated < -kTwoPow63 || truncated >= kTwoPow63) return std::nullopt;
  return static_cast<std::int64_t>(truncated);
}

}  // namespace platform::foundation
