/*
 * Turns a session's figures, ages, attributes and state into display text. Figures in seconds are
 * scaled to milliseconds and then rounded by wholeNumber, whose empty result the text functions
 * turn into emDash. Attribute values go through attributeValue, which writes them as they are;
 * displayedAttribute puts the masking in front of it.
 */
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"

#include <cmath>

#include <fmt/format.h>

#include "Platform/Foundation/NumberText.h"
#include "Skorvel/Services/CredentialMasking.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel {

namespace tk = zolva::tracekit;

namespace {

// 2^63 as a double: every finite double below it in magnitude converts to int64.
constexpr double kInt64Bound = 9223372036854775808.0;

// The upper bound is exclusive because 2^63 itself does not fit, while -2^63 does. Converting a
// double outside this range to an integer is undefined, so both conversions here check first.
bool fitsInt64(double v) { return std::isfinite(v) && v < kInt64Bound && v >= -kInt64Bound; }

std::optional<std::int64_t> truncated(double v) {
  v = std::trunc(v);
  if (!fitsInt64(v)) return std::nullopt;
  return static_cast<std::int64_t>(v);
}

template <class T, class F>
std::string joined(const std::vector<T>& items, F&& each) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    out += each(items[i]);
  }
  return out + "]";
}

}  // namespace

std::optional<std::int64_t> SessionDetailFormat::wholeNumber(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double r = std::round(value);  // halves away from zero
  if (!fitsInt64(r)) return std::nullopt;
  return static_cast<std::int64_t>(r);
}

std::string SessionDetailFormat::whole(double value) {
  auto n = wholeNumber(value);
  return n ? fmt::format("{}", *n) : std::string(emDash);
}

// The 64-bit bound applies to decimals too: 1e19 gives emDash instead of a row of twenty digits.
std::string SessionDetailFormat::fixed(double value, int digits) {
  if (!fitsInt64(value)) return std::string(emDash);
  return platform::foundation::formatFixed(value, digits);
}

// Scaling comes before rounding, so 0.4126 s becomes 412.6 and reads "413".
std::string SessionDetailFormat::ms(std::optional<double> seconds) {
  if (!seconds) return std::string(emDash);
  return whole(*seconds * 1000);
}

std::string SessionDetailFormat::msSuffixed(std::optional<double> seconds) {
  if (!seconds) return std::string(emDash);
  auto n = wholeNumber(*seconds * 1000);
  return n ? fmt::format("{} ms", *n) : std::string(emDash);
}

std::string SessionDetailFormat::duration(double seconds) {
  // Milliseconds keep the blank of the session detail's other figures ("412 ms"); from one second
  // on a trace's length reads as on every other surface.
  if (seconds < 1) return msSuffixed(seconds);
  return TraceFormatter::spanDuration(seconds);
}

// Counts are cut, not rounded: 59.9 s reads "59s ago" and 90 s reads "1m ago". A NaN difference
// fails each comparison, lands in the day branch and ends as emDash.
std::string SessionDetailFormat::relative(Date date, Date now) {
  const double d = now - date;
  auto count = [&](double unit) { return truncated(d / unit); };
  std::optional<std::int64_t> n;
  const char* suffix = "s ago";
  if (d < 60) n = count(1);
  else if (d < 3600) n = count(60), suffix = "m ago";
  else if (d < 86400) n = count(3600), suffix = "h ago";
  else n = count(86400), suffix = "d ago";
  if (!n) return std::string(emDash);
  return fmt::format("{}{}", *n, suffix);
}

// Arrays and sets call this again for their elements, so nested values come out nested, such as
// "[1, [2, 3]]" or "{a=1, b=true}". Strings are written without quotes or escapes. Each
// dereference relies on the accessor matching the kind just tested.
std::string SessionDetailFormat::attributeValue(const tk::TelemetryAttributeValue& value) {
  using K = tk::TelemetryAttributeValue::Kind;
  auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  auto i = [](std::int64_t v) { return fmt::format("{}", v); };
  auto d = [](double v) { return platform::foundation::formatGeneral(v); };
  switch (value.kind()) {
    case K::string: return *value.asString();
    case K::boolValue: return b(*value.asBool());
    case K::intValue: return i(*value.asInt());
    case K::doubleValue: return d(*value.asDouble());
    case K::stringArray: return joined(*value.asStringArray(), [](const std::string& s) { return s; });
    case K::boolArray: {
      const auto& v = *value.asBoolArray();
      std::vector<bool> copy(v.begin(), v.end());
      std::string out = "[";
      for (std::size_t k = 0; k < copy.size(); ++k) out += (k ? ", " : "") + b(copy[k]);
      return out + "]";
    }
    case K::intArray: return joined(*value.asIntArray(), i);
    case K::doubleArray: return joined(*value.asDoubleArray(), d);
    case K::array: return joined(value.asArray()->values, [](const tk::TelemetryAttributeValue& v) { return attributeValue(v); });
    case K::set: {
      std::string out = "{";
      bool first = true;
      for (const auto& [label, v] : value.asSet()->labels) {
        if (!first) out += ", ";
        first = false;
        out += label + "=" + attributeValue(v);
      }
      return out + "}";
    }
  }
  return {};
}

// The key alone decides, before the value is formatted, so a masked value of whatever kind shows
// the same text.
std::string SessionDetailFormat::displayedAttribute(std::string_view key, const tk::TelemetryAttributeValue& value) {
  if (isCredentialLikeAttributeKey(key)) return std::string(maskedCredentialText);
  return attributeValue(value);
}

// Errors outrank slowness: one error gives "1 ERROR" however fast the session was. Without errors,
// a TTFT of 0.25 s is enough for "DEGRADED"; absent times do not count as slow. The limits equal
// ttftWarningMs and e2eWarningMs in FleetScreenFigures but are written out here, so a change there
// must be repeated to keep the two in step.
SessionDetailFormat::Pill SessionDetailFormat::statusPill(const SessionSummary& session) {
  const std::int64_t n = session.errorCount;
  if (n >= 1) return {fmt::format("{} ERROR{}", n, n == 1 ? "" : "S"), PillTone::critical};
  const bool slow = (session.ttft && *session.ttft * 1000 >= 200) || (session.e2e && *session.e2e * 1000 >= 600);
  if (slow) return {"DEGRADED", PillTone::amber};
  return {"HEALTHY", PillTone::good};
}

}  // namespace skorvel
