#include "Platform/Foundation/NumberText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <system_error>

namespace platform::foundation {

std::string shortestDoubleText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";

  // Shortest round-trip digits in scientific form, e.g. "-1.2345e-05"; then respelled.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));

  const bool negative = sci.front() == '-';
  const std::size_t ePos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0))) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = 0;
  {
    std::string_view expText = sci.substr(ePos + 1);
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
  }

  std::string out;
  if (negative) out.push_back('-');
  if (exponent >= -4 && exponent < 16) {
    if (exponent >= 0) {
      const auto intDigits = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
        out += ".0";
      } else {
        out.append(digits, 0, intDigits);
        out.push_back('.');
        out.append(digits, intDigits);
      }
    } else {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    }
  } else {
    out.push_back(digits.front());
    if (digits.size() > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
  }
  return out;
}

namespace {
template <typename Int>
std::optional<Int> parseInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  Int value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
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
  return std::isfinite(value) && value >= -kTwoPow63 && value < kTwoPow63 && std::trunc(value) == value;
}

std::optional<std::int64_t> checkedInt64(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double truncated = std::trunc(value);
  if (truncated < -kTwoPow63 || truncated >= kTwoPow63) return std::nullopt;
  return static_cast<std::int64_t>(truncated);
}

}  // namespace platform::foundation
