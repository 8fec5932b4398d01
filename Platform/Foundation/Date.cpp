#include "Platform/Foundation/Date.h"

#include "Platform/Foundation/NumberText.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdint>

namespace platform::foundation {

namespace {

// Days since 1970-01-01 for a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

Civil civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}

bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(std::int64_t y, unsigned m) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Years 0...9999 keep the text in its four-digit form.
constexpr double kMinUnixSeconds = -62167219200.0;  // 0000-01-01T00:00:00Z
constexpr double kMaxUnixSeconds = 253402300799.0;  // 9999-12-31T23:59:59Z

}  // namespace

Date dateFromUnixSeconds(double unixSeconds) { return unixSeconds - kReferenceDateUnixSeconds; }

double unixSecondsFromDate(Date date) { return date + kReferenceDateUnixSeconds; }

Date currentDate() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return dateFromUnixSeconds(std::chrono::duration<double>(now).count());
}

namespace {
// Whole milliseconds since 1970 for a date inside the supported years, rounding toward the past.
std::optional<std::int64_t> unixMilliseconds(Date date) {
  if (!std::isfinite(date)) return std::nullopt;
  const double unix = unixSecondsFromDate(date);
  if (unix < kMinUnixSeconds || unix >= kMaxUnixSeconds + 1) return std::nullopt;
  return static_cast<std::int64_t>(std::floor(unix * 1000.0));
}

std::string formatUtc(std::int64_t unixMs, bool withMilliseconds) {
  std::int64_t seconds = unixMs / 1000;
  std::int64_t millis = unixMs % 1000;
  if (millis < 0) {
    millis += 1000;
    seconds -= 1;
  }
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    days -= 1;
  }
  const Civil c = civilFromDays(days);
  std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", c.year, c.month, c.day, rest / 3600,
                                 rest / 60 % 60, rest % 60);
  if (withMilliseconds) text += fmt::format(".{:03}", millis);
  text.push_back('Z');
  return text;
}
}  // namespace

std::string iso8601(Date date) {
  const auto ms = unixMilliseconds(date);
  return ms ? formatUtc(*ms, false) : std::string{};
}

std::string iso8601WithMilliseconds(Date date) {
  const auto ms = unixMilliseconds(date);
  return ms ? formatUtc(*ms, true) : std::string{};
}

std::optional<Date> parseIso8601(std::string_view text, Iso8601Fraction fractionRule) {
  std::size_t pos = 0;
  const auto digits = [&](std::size_t count) -> std::optional<int> {
    if (text.size() - pos < count) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = text[pos + i];
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    pos += count;
    return value;
  };
  const auto literal = [&](char c) {
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  };

  const auto year = digits(4);
  if (!year || !literal('-')) return std::nullopt;
  const auto month = digits(2);
  if (!month || !literal('-')) return std::nullopt;
  const auto day = digits(2);
  if (!day || !literal('T')) return std::nullopt;
  const auto hour = digits(2);
  if (!hour || !literal(':')) return std::nullopt;
  const auto minute = digits(2);
  if (!minute || !literal(':')) return std::nullopt;
  const auto second = digits(2);
  if (!second) return std::nullopt;
  if (*month < 1 || *month > 12 || *day < 1 || static_cast<unsigned>(*day) > daysInMonth(*year, *month) ||
      *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }

  double fraction = 0;
  const bool hasFraction = pos < text.size() && text[pos] == '.';
  if (hasFraction ? fractionRule == Iso8601Fraction::forbidden : fractionRule == Iso8601Fraction::required) {
    return std::nullopt;
  }
  if (literal('.')) {
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    if (pos == start) return std::nullopt;
    const std::string fractionText = "0." + std::string(text.substr(start, pos - start));
    fraction = parseDouble(fractionText).value_or(0);
  }

  int offsetSeconds = 0;
  if (literal('Z')) {
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    const int sign = text[pos] == '-' ? -1 : 1;
    ++pos;
    const auto oh = digits(2);
    if (!oh) return std::nullopt;
    int om = 0;
    if (pos < text.size()) {
      literal(':');
      const auto m = digits(2);
      if (!m) return std::nullopt;
      om = *m;
    }
    if (*oh > 23 || om > 59) return std::nullopt;
    offsetSeconds = sign * (*oh * 3600 + om * 60);
  } else {
    return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;

  const std::int64_t days = daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
  const std::int64_t unix = days * 86400 + *hour * 3600 + *minute * 60 + *second - offsetSeconds;
  // An offset can move the instant out of the years the text form holds ("0000-01-01T00:00:00+01:00"
  // is in year -1): such a date could not be written back, so it is not read either.
  const double instant = static_cast<double>(unix) + fraction;
  if (instant < kMinUnixSeconds || instant >= kMaxUnixSeconds + 1) return std::nullopt;
  return dateFromUnixSeconds(instant);
}

}  // namespace platform::foundation
