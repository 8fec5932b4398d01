#include "Skorvel/Services/TraceFormatter.h"

#include <charconv>
#include <cmath>
#include <cstdint>


#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/NumberText.h"

namespace skorvel {

namespace {

// Decimal digits of `value` appended to `out`: row texts of large traces are written by the
// hundred thousand, so without a formatting library in between.
void appendInt(std::string& out, std::int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

}  // namespace

std::string TraceFormatter::abbreviatedDuration(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return {};
  const auto whole = platform::foundation::checkedInt64(std::round(seconds));
  if (!whole) return {};
  std::string out;
  auto unit = [&out](std::int64_t value, char suffix) {
    if (!out.empty()) out += ' ';
    appendInt(out, value);
    out += suffix;
  };
  // From an hour on the seconds are left out, and like the platform's formatter the minutes are
  // rounded to the nearest one, so 1h 59m 30s reads "2h".
  if (*whole >= 3600) {
    const auto minutes = platform::foundation::checkedInt64(std::round(seconds / 60));
    if (!minutes) return {};
    unit(*minutes / 60, 'h');
    if (*minutes % 60 != 0) unit(*minutes % 60, 'm');
    return out;
  }
  if (*whole >= 60) unit(*whole / 60, 'm');
  if (*whole % 60 != 0 || out.empty()) unit(*whole % 60, 's');
  return out;
}

std::string TraceFormatter::duration(double seconds) {
  if (std::isnan(seconds) || seconds < 0) seconds = 0;
  if (seconds < 1) {
    // std::round rounds halves away from zero.
    std::string out;
    appendInt(out, static_cast<std::int64_t>(std::round(seconds * 1000)));
    out += "ms";
    return out;
  }
  std::string text = abbreviatedDuration(seconds);
  if (!text.empty()) return text;
  return std::string(unavailable);
}

std::string TraceFormatter::spanDuration(double seconds) {
  if (!std::isfinite(seconds)) return std::string(unavailable);
  if (seconds < 1) {
    if (seconds * 1000 <= -9.0e18) return std::string(unavailable);
    std::string out;
    appendInt(out, std::llround(seconds * 1000));
    out += "ms";
    return out;
  }
  if (seconds < 60) return platform::foundation::formatFixed(seconds, 2) + "s";
  if (seconds >= 9.0e18) return std::string(unavailable);
  // Whole minutes and seconds, cut rather than rounded.
  const auto whole = static_cast<std::int64_t>(seconds);
  std::string out;
  appendInt(out, whole / 60);
  out += "m ";
  appendInt(out, whole % 60);
  out += 's';
  return out;
}

std::string TraceFormatter::errorRate(double fraction) {
  const double percent = fraction * 100;
  if (percent == 0) return "0%";
  if (!std::isfinite(percent)) return std::string(unavailable);
  return platform::foundation::formatDecimal(percent, 1, 1) + "%";
}

std::string TraceFormatter::timestamp(platform::foundation::Date date, std::string_view timeZone) {
  if (!std::isfinite(date)) return std::string(unavailable);
  return platform::foundation::formatDate(date, "h:mm:ss a", timeZone, "en_US");
}

}  // namespace skorvel
