/*
 * Formats numbers, dates and relative times and compares strings through ICU, converting between
 * UTF-8 and ICU strings at the edges. Number texts derive from one shared en_US formatter. Date
 * formatters, relative formatters and collators sit in thread_local caches, so the raw pointers
 * handed out belong to the calling thread. A failed construction is cached as a null pointer and
 * not retried while its entry lasts. ICU failures are answered with a fallback, such as an empty
 * string or, in formatGrouped(), plain digits.
 */
#include "Platform/Foundation/LocaleText.h"

#include <unicode/locid.h>
#include <unicode/measunit.h>
#include <unicode/coll.h>
#include <unicode/numberformatter.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/IcuStrings.h"

namespace platform::foundation {

namespace number = icu::number;

namespace {

// Localized formatters are immutable and safe to share between threads.
const number::LocalizedNumberFormatter& enUS() {
  // Built on first use, which the language makes thread-safe for a local static. The precision(),
  // unit() and scale() calls made on it return new formatters and leave this one unchanged.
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

// ICU reports an error for a digit count outside its own limits, and the text would then be empty;
// 0 to 20 lies within them.
int clampDigits(int digits) { return std::clamp(digits, 0, 20); }

}  // namespace

// Calls formatInt() instead of the format() helper, which goes through double: 2^53 + 1 would come
// out as 2^53.
std::string formatGrouped(std::int64_t value) {
  UErrorCode status = U_ZERO_ERROR;
  const number::FormattedNumber formatted = enUS().formatInt(value, status);
  if (U_FAILURE(status)) return std::to_string(value);
  const icu::UnicodeString text = formatted.toString(status);
  return U_SUCCESS(status) ? toUtf8(text) : std::to_string(value);
}

std::string formatDecimal(double value, int minFraction, int maxFraction) {
  minFraction = clampDigits(minFraction);
  // A maximum below the minimum is raised to it, since ICU rejects such a pair: (3, 1) gives
  // exactly three fraction digits.
  maxFraction = std::max(minFraction, clampDigits(maxFraction));
  return format(enUS().precision(number::Precision::minMaxFraction(minFraction, maxFraction)), value);
}

std::string formatPercent(double fraction, int fractionDigits) {
  const int digits = clampDigits(fractionDigits);
  // The percent unit only adds the sign; the scale of 10^2 does the multiplying, so 0.5 with no
  // fraction digits gives "50%".
  return format(enUS()
                    .unit(icu::MeasureUnit::getPercent())
                    .scale(number::Scale::powerOfTen(2))
                    .precision(number::Precision::fixedFraction(digits)),
                fraction);
}

namespace {

// Building a date formatter costs far more than formatting with it (a list of a hundred event
// times would mostly build formatters), so each thread keeps the few it used last, by pattern,
// zone and locale. Nothing when the pattern does not build.
icu::SimpleDateFormat* dateFormatter(std::string_view pattern, std::string_view timeZone, std::string_view locale) {
  struct Entry {
    std::string key;
    std::unique_ptr<icu::SimpleDateFormat> formatter;  // null: the pattern failed
  };
  constexpr std::size_t kept = 8;
  thread_local std::vector<Entry> cache;
  std::string key;
  key.reserve(pattern.size() + timeZone.size() + locale.size() + 2);
  // The NUL separators keep different inputs apart: "ab" followed by "c" would otherwise build the
  // same key as "a" followed by "bc".
  key.append(pattern).append(1, '\0').append(timeZone).append(1, '\0').append(locale);
  for (std::size_t i = 0; i < cache.size(); ++i) {
    if (cache[i].key != key) continue;
    // Most recent first.
    if (i) std::rotate(cache.begin(), cache.begin() + std::ptrdiff_t(i), cache.begin() + std::ptrdiff_t(i) + 1);
    // The pointer lives only as long as its entry, which lookups of eight other keys on this
    // thread can evict, so it is for immediate use.
    return cache.front().formatter.get();
  }
  UErrorCode status = U_ZERO_ERROR;
  auto formatter = std::make_unique<icu::SimpleDateFormat>(fromUtf8(pattern), icu::Locale(std::string(locale).c_str()), status);
  // adoptTimeZone() takes ownership of the zone. createTimeZone() does not fail on an unknown
  // identifier but returns a zone that behaves like GMT.
  if (U_FAILURE(status)) formatter.reset();
  else formatter->adoptTimeZone(icu::TimeZone::createTimeZone(fromUtf8(timeZone)));
  // Hits move to the front, so the last entry is the one unused for longest.
  if (cache.size() == kept) cache.pop_back();
  cache.insert(cache.begin(), Entry{std::move(key), std::move(formatter)});
  return cache.front().formatter.get();
}

}  // namespace

std::string formatDate(Date date, std::string_view icuPattern, std::string_view timeZone, std::string_view locale) {
  // NaN and the infinities name no point in time, so they give an empty text.
  if (!std::isfinite(date)) return {};
  icu::SimpleDateFormat* formatter = dateFormatter(icuPattern, timeZone, locale);
  if (!formatter) return {};
  icu::UnicodeString out;
  // ICU counts dates in milliseconds since 1970, held in a double.
  formatter->format(unixSecondsFromDate(date) * 1000.0, out);
  return toUtf8(out);
}

std::string hostTimeZoneID() {
  // Returns a new object that the caller owns, and goes past ICU's cached default zone.
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
  icu::UnicodeString id;
  if (zone) zone->getID(id);
  return id.isEmpty() ? std::string("UTC") : toUtf8(id);
}

namespace {

// ICU formatters and collators are costly to build; each thread keeps one per locale and style.
icu::RelativeDateTimeFormatter* relativeFormatter(RelativeUnitsStyle style, std::string_view locale) {
  // Nothing is evicted from this cache, so a returned pointer stays valid until the thread ends.
  thread_local std::map<std::string, std::unique_ptr<icu::RelativeDateTimeFormatter>> cache;
  const std::string key = std::string(locale) + "|" + std::to_string(static_cast<int>(style));
  auto it = cache.find(key);
  if (it == cache.end()) {
    // Narrow serves the abbreviated style, the one neither test below replaces.
    UDateRelativeDateTimeFormatterStyle icuStyle = UDAT_STYLE_NARROW;
    if (style == RelativeUnitsStyle::full) icuStyle = UDAT_STYLE_LONG;
    if (style == RelativeUnitsStyle::shortUnits) icuStyle = UDAT_STYLE_SHORT;
    UErrorCode status = U_ZERO_ERROR;
    // The null argument makes ICU use the locale's default number format.
    auto formatter = std::make_unique<icu::RelativeDateTimeFormatter>(
        icu::Locale(std::string(locale).c_str()), nullptr, icuStyle, UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status)) formatter.reset();
    it = cache.emplace(key, std::move(formatter)).first;
  }
  return it->second.get();
}

icu::Collator* caseInsensitiveCollator(std::string_view locale) {
  thread_local std::map<std::string, std::unique_ptr<icu::Collator>> cache;
  const std::string key(locale);
  auto it = cache.find(key);
  if (it == cache.end()) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale(key.c_str()), status));
    if (U_SUCCESS(status) && collator) {
      collator->setStrength(icu::Collator::SECONDARY);  // accents count, case does not
    } else {
      // The null pointer is stored below, which sends compareCaseInsensitive() to its byte-order
      // fallback.
      collator.reset();
    }
    it = cache.emplace(key, std::move(collator)).first;
  }
  return it->second.get();
}

}  // namespace

std::string formatRelative(Date date, Date now, RelativeUnitsStyle style, std::string_view locale) {
  if (!std::isfinite(date) || !std::isfinite(now)) return {};
  icu::RelativeDateTimeFormatter* formatter = relativeFormatter(style, locale);
  if (!formatter) return {};

  const double delta = date - now;
  const double magnitude = std::fabs(delta);
  constexpr double kMinute = 60, kHour = 3600, kDay = 86400, kWeek = 7 * kDay;
  // Average Gregorian lengths: a year of 365.2425 days, and a twelfth of it, 30.436875 days, for a
  // month.
  constexpr double kMonth = 30.436875 * kDay, kYear = 365.2425 * kDay;
  URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
  double size = 1;
  // Tested from the largest unit down, so the first that fits wins; anything under a minute stays
  // in seconds.
  if (magnitude >= kYear) {
    unit = UDAT_REL_UNIT_YEAR, size = kYear;
  } else if (magnitude >= kMonth) {
    unit = UDAT_REL_UNIT_MONTH, size = kMonth;
  } else if (magnitude >= kWeek) {
    unit = UDAT_REL_UNIT_WEEK, size = kWeek;
  } else if (magnitude >= kDay) {
    unit = UDAT_REL_UNIT_DAY, size = kDay;
  } else if (magnitude >= kHour) {
    unit = UDAT_REL_UNIT_HOUR, size = kHour;
  } else if (magnitude >= kMinute) {
    unit = UDAT_REL_UNIT_MINUTE, size = kMinute;
  }
  // Truncating drops the remainder in both directions: 90 minutes ago is -5400 s, which selects
  // hours, and -5400 / 3600 = -1.5 becomes -1.
  double count = std::trunc(delta / size);
  if (count == 0) count = 0;  // no "-0"; zero reads as "in 0 sec."

  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString out;
  // formatNumeric() keeps the number in the text, "1 day ago", where format() may choose a word
  // such as "yesterday".
  formatter->formatNumeric(count, unit, out, status);
  return U_SUCCESS(status) ? toUtf8(out) : std::string{};
}

int compareCaseInsensitive(std::string_view a, std::string_view b, std::string_view locale) {
  icu::Collator* collator = caseInsensitiveCollator(locale);
  // Plain byte order, which does tell upper from lower case.
  if (!collator) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = collator->compareUTF8(
      icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
      icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) return 0;
  return result == UCOL_LESS ? -1 : (result == UCOL_EQUAL ? 0 : 1);
}

}  // namespace platform::foundation
