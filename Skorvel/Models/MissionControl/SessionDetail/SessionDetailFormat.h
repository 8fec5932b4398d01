#pragma once
// The texts of the session detail: milliseconds, durations, ages, attribute values, the status
// pill and the few number forms the regions show. Pure functions, callable from any thread.
// A figure that is not finite, or whose whole count does not fit 64 bits, reads "—".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel {

struct SessionDetailFormat {
  SessionDetailFormat() = delete;

  static constexpr std::string_view emDash = "\u2014";

  // The one checked rounding: `value` to the nearest whole number, halves away from zero; nothing
  // when it is not finite or beyond the signed 64-bit range.
  static std::optional<std::int64_t> wholeNumber(double value);
  // "%lld" of wholeNumber(value), or "—".
  static std::string whole(double value);
  // "%.<digits>f" of a finite value within the 64-bit range, or "—".
  static std::string fixed(double value, int digits);

  // Whole milliseconds of seconds: "123"; "—" when absent.
  static std::string ms(std::optional<double> seconds);
  // "123 ms"; "—" when absent.
  static std::string msSuffixed(std::optional<double> seconds);
  // "412 ms" below 1 s, "12.35s" below a minute, then "2m 5s".
  static std::string duration(double seconds);
  // "59s ago", "1m ago", "23h ago", "2d ago" (counts cut toward zero; the future reads negative).
  static std::string relative(Date date, Date now);
  // The display text of a value: texts as they are, doubles "%g", lists "[a, b]", sets "{k=v}".
  static std::string attributeValue(const zolva::tracekit::TelemetryAttributeValue& value);
  // The same, masked as "••••••" when the key names a credential.
  static std::string displayedAttribute(std::string_view key, const zolva::tracekit::TelemetryAttributeValue& value);

  // The status pill: "1 ERROR" / "3 ERRORS" in critical, "DEGRADED" in amber, "HEALTHY" in good.
  enum class PillTone { critical, amber, good };
  struct Pill {
    std::string label;
    PillTone tone = PillTone::good;
    bool operator==(const Pill&) const = default;
  };
  static Pill statusPill(const SessionSummary& session);
};

}  // namespace skorvel
