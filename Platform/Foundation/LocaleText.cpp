#include "Platform/Foundation/LocaleText.h"

#include <unicode/locid.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform::foundation {

namespace number = icu::number;

namespace {

std::string toUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

icu::UnicodeString fromUtf8(std::string_view s) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

// Localized formatters are immutable and safe to share between threads.
const number::LocalizedNumberFormatter& enUS() {
  static const number::LocalizedNumberFormatter formatter =
      number::NumberFormatter::withLocale(icu::Locale("en_US")).roundingMode(UNUM_ROUND_HALFEVEN);
  return formatter;
}

template <typename T>
std::string format(const number::LocalizedNumberFormatter& formatter, T value) {
  UErrorCode status = U_ZERO_ERROR;
  const number::FormattedNumber formatted = formatter.formatDouble(static_cast<double>(value), status);
  if (U_FAILURE(status)) return {};
  const icu::UnicodeString text = formatted.toString(status);
  return U_SUCCESS(status) ? toUtf8(text) : std::string{};
}

int clampDigits(int digits) { return std::clamp(digits, 0, 20); }

}  // namespace

std::string formatGrouped(std::int64_t value) {
  UErrorCode status = U_ZERO_ERROR;
  const number::FormattedNumber formatted = enUS().formatInt(value, status);
  if (U_FAILURE(status)) return std::to_string(value);
  const icu::UnicodeString text = formatted.toString(status);
  return U_SUCCESS(status) ? toUtf8(text) : std::to_string(value);
}

std::string formatDecimal(double value, int minFraction, int maxFraction) {
  minFraction = clampDigits(minFraction);
  maxFraction = std::max(minFraction, clampDigits(maxFraction));
  return format(enUS().precision(number::Precision::minMaxFraction(minFraction, maxFraction)), value);
}

std::string formatPercent(double fraction, int fractionDigits) {
  const int digits = clampDigits(fractionDigits);
  return format(enUS()
                    .unit(icu::MeasureUnit::getPercent())
                    .scale(number::Scale::powerOfTen(2))
                    .precision(number::Precision::fixedFraction(digits)),
                fraction);
}

std::string formatDate(Date date, std::string_view icuPattern, std::string_view timeZone, std::string_view locale) {
  if (!std::isfinite(date)) return {};
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale icuLocale(std::string(locale).c_str());
  icu::SimpleDateFormat formatter(fromUtf8(icuPattern), icuLocale, status);
  if (U_FAILURE(status)) return {};
  formatter.adoptTimeZone(icu::TimeZone::createTimeZone(fromUtf8(timeZone)));
  icu::UnicodeString out;
  formatter.format(unixSecondsFromDate(date) * 1000.0, out);
  return toUtf8(out);
}

}  // namespace platform::foundation
