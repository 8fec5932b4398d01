#pragma once

// The finished-span record that trace files carry and that every Trace holds, with its component
// types. All of them are plain values compared field by field.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ZolvaTraceKit/SortedAttributeMap.h"

namespace zolva::tracekit {

// Seconds since 2001-01-01 00:00:00 UTC (the same count as platform::foundation::Date).
using TelemetryDate = double;

// 128-bit trace id: idHi is the most significant half. Orders as an unsigned 128-bit number.
struct TelemetryTraceId {
  std::uint64_t idHi = 0;
  std::uint64_t idLo = 0;

  friend bool operator==(const TelemetryTraceId&, const TelemetryTraceId&) = default;
  friend auto operator<=>(const TelemetryTraceId&, const TelemetryTraceId&) = default;

  // 32 lower-case hex digits ("%016llx%016llx").
  std::string text() const;
  std::string description() const { return text(); }
  // Reads exactly 32 hex digits (either case); nullopt otherwise.
  static std::optional<TelemetryTraceId> fromText(std::string_view hex);
};

// 64-bit span id.
struct TelemetrySpanId {
  std::uint64_t id = 0;

  friend bool operator==(const TelemetrySpanId&, const TelemetrySpanId&) = default;
  friend auto operator<=>(const TelemetrySpanId&, const TelemetrySpanId&) = default;

  // 16 lower-case hex digits ("%016llx").
  std::string text() const;
  std::string description() const { return text(); }
  // Reads exactly 16 hex digits (either case); nullopt otherwise.
  static std::optional<TelemetrySpanId> fromText(std::string_view hex);
};

struct TelemetryTraceFlags {
  std::uint8_t options = 0;
  friend bool operator==(const TelemetryTraceFlags&, const TelemetryTraceFlags&) = default;
};

struct TelemetryTraceStateEntry {
  std::string key;
  std::string value;
  friend bool operator==(const TelemetryTraceStateEntry&, const TelemetryTraceStateEntry&) = default;
};

struct TelemetryTraceState {
  std::vector<TelemetryTraceStateEntry> entries;
  friend bool operator==(const TelemetryTraceState&, const TelemetryTraceState&) = default;
};

class TelemetryAttributeValue;

// Attribute map. Its order carries no meaning; keeping it sorted gives deterministic encoding and
// heterogeneous lookup by std::string_view. Flat storage keeps walks over many spans cheap.
using TelemetryAttributes = SortedAttributeMap<TelemetryAttributeValue>;

// Payload of the `array` case.
struct TelemetryAttributeArray {
  std::vector<TelemetryAttributeValue> values;
  friend bool operator==(const TelemetryAttributeArray&, const TelemetryAttributeArray&);
};

// Payload of the `set` case.
struct TelemetryAttributeSet {
  TelemetryAttributes labels;
  friend bool operator==(const TelemetryAttributeSet&, const TelemetryAttributeSet&);
};

// Attribute value: ten cases. Build with the make* functions; read with kind() and the as* accessors
// (nullptr when the value holds another case) or visit storage directly.
class TelemetryAttributeValue {
 public:
  enum class Kind {
    string,
    boolValue,
    intValue,
    doubleValue,
    stringArray,
    boolArray,
    intArray,
    doubleArray,
    array,
    set,
  };

  // Variant alternatives in the order of Kind.
  using Storage = std::variant<std::string, bool, std::int64_t, double, std::vector<std::string>,
                               std::vector<bool>, std::vector<std::int64_t>, std::vector<double>,
                               TelemetryAttributeArray, TelemetryAttributeSet>;

  TelemetryAttributeValue() : storage(std::string()) {}
  explicit TelemetryAttributeValue(Storage s) : storage(std::move(s)) {}
  template <std::size_t N, typename T>
  TelemetryAttributeValue(std::in_place_index_t<N> index, T&& payload) : storage(index, std::forward<T>(payload)) {}

  static TelemetryAttributeValue makeString(std::string v);
  static TelemetryAttributeValue makeBool(bool v);
  static TelemetryAttributeValue makeInt(std::int64_t v);
  static TelemetryAttributeValue makeDouble(double v);
  static TelemetryAttributeValue makeStringArray(std::vector<std::string> v);
  static TelemetryAttributeValue makeBoolArray(std::vector<bool> v);
  static TelemetryAttributeValue makeIntArray(std::vector<std::int64_t> v);
  static TelemetryAttributeValue makeDoubleArray(std::vector<double> v);
  static TelemetryAttributeValue makeArray(std::vector<TelemetryAttributeValue> values);
  static TelemetryAttributeValue makeSet(TelemetryAttributes labels);

  Kind kind() const { return static_cast<Kind>(storage.index()); }
  // The case's key in the JSON form: "string", "bool", "int", "double", "stringArray", "boolArray",
  // "intArray", "doubleArray", "array", "set".
  std::string_view caseName() const { return caseName(kind()); }
  static std::string_view caseName(Kind kind);

  const std::string* asString() const { return std::get_if<std::string>(&storage); }
  const bool* asBool() const { return std::get_if<bool>(&storage); }
  const std::int64_t* asInt() const { return std::get_if<std::int64_t>(&storage); }
  const double* asDouble() const { return std::get_if<double>(&storage); }
  const std::vector<std::string>* asStringArray() const {
    return std::get_if<std::vector<std::string>>(&storage);
  }
  const std::vector<bool>* asBoolArray() const { return std::get_if<std::vector<bool>>(&storage); }
  const std::vector<std::int64_t>* asIntArray() const {
    return std::get_if<std::vector<std::int64_t>>(&storage);
  }
  const std::vector<double>* asDoubleArray() const {
    return std::get_if<std::vector<double>>(&storage);
  }
  const TelemetryAttributeArray* asArray() const {
    return std::get_if<TelemetryAttributeArray>(&storage);
  }
  const TelemetryAttributeSet* asSet() const { return std::get_if<TelemetryAttributeSet>(&storage); }

  // The text form used wherever a value is shown or matched as text: strings unquoted, doubles in
  // the shortest round-trip spelling ("1.0", "0.25"), lists as "[a, b]", string lists with each
  // element quoted and escaped, sets as "[\"k\": v]" in canonical key order, an empty set "[:]".
  std::string text() const;
  std::string description() const { return text(); }

  std::size_t hashValue() const;

  friend bool operator==(const TelemetryAttributeValue&, const TelemetryAttributeValue&);

  Storage storage;
};

// Text form of an attribute map as the set case prints it ("[:]" when empty).
std::string attributesText(const TelemetryAttributes& attributes);

// Whether two maps hold the same entries in the same storage order with values of the same
// representation (doubles bit for bit, so -0.0 and 0.0 differ and NaN matches itself): one may
// stand in for the other anywhere, down to the JSON written for it.
bool identicalAttributes(const TelemetryAttributes& a, const TelemetryAttributes& b);

struct TelemetryResource {
  TelemetryAttributes attributes;
  friend bool operator==(const TelemetryResource&, const TelemetryResource&) = default;
};

struct TelemetryScope {
  std::string name;
  std::optional<std::string> version;
  std::optional<std::string> schemaUrl;
  std::optional<TelemetryAttributes> attributes;
  friend bool operator==(const TelemetryScope&, const TelemetryScope&) = default;
};

enum class TelemetrySpanKind { internal, server, client, producer, consumer };

// "internal", "server", "client", "producer", "consumer".
std::string_view spanKindText(TelemetrySpanKind kind);
// Exact, lower-case match only.
std::optional<TelemetrySpanKind> spanKindFromText(std::string_view text);

// ok, unset, or error with a description (empty for the other two cases).
struct TelemetryStatus {
  enum class Code { ok, unset, error };

  Code code = Code::unset;
  std::string description;

  static TelemetryStatus ok() { return {Code::ok, {}}; }
  static TelemetryStatus unset() { return {Code::unset, {}}; }
  static TelemetryStatus error(std::string description) { return {Code::error, std::move(description)}; }

  bool isError() const { return code == Code::error; }
  // "ok", "unset" or "error"; the case key of the JSON form.
  std::string_view caseName() const;

  friend bool operator==(const TelemetryStatus& a, const TelemetryStatus& b) {
    return a.code == b.code && (a.code != Code::error || a.description == b.description);
  }
};

struct TelemetrySpanContext {
  TelemetryTraceId traceId;
  TelemetrySpanId spanId;
  TelemetryTraceFlags traceFlags;
  TelemetryTraceState traceState;
  bool isRemote = false;
  friend bool operator==(const TelemetrySpanContext&, const TelemetrySpanContext&) = default;
};

struct TelemetrySpan {
  struct Event {
    TelemetryDate timestamp = 0;
    std::string name;
    TelemetryAttributes attributes;
    friend bool operator==(const Event&, const Event&) = default;
  };

  struct Link {
    TelemetrySpanContext context;
    TelemetryAttributes attributes;
    friend bool operator==(const Link&, const Link&) = default;
  };

  TelemetryTraceId traceId;
  TelemetrySpanId spanId;
  TelemetryTraceFlags traceFlags;
  TelemetryTraceState traceState;
  std::optional<TelemetrySpanId> parentSpanId;
  TelemetryResource resource;
  TelemetryScope instrumentationScope;
  std::string name;
  TelemetrySpanKind kind = TelemetrySpanKind::internal;
  TelemetryDate startTime = 0;
  TelemetryAttributes attributes;
  std::vector<Event> events;
  std::vector<Link> links;
  TelemetryStatus status;
  TelemetryDate endTime = 0;
  bool hasRemoteParent = false;
  bool hasEnded = false;
  std::int64_t totalRecordedEvents = 0;
  std::int64_t totalRecordedLinks = 0;
  std::int64_t totalAttributeCount = 0;

  friend bool operator==(const TelemetrySpan&, const TelemetrySpan&) = default;
};

}  // namespace zolva::tracekit

template <>
struct std::hash<zolva::tracekit::TelemetryTraceId> {
  std::size_t operator()(const zolva::tracekit::TelemetryTraceId& id) const noexcept {
    std::uint64_t h = id.idHi * 0x9E3779B97F4A7C15ull;
    h ^= id.idLo + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
  }
};

template <>
struct std::hash<zolva::tracekit::TelemetrySpanId> {
  std::size_t operator()(const zolva::tracekit::TelemetrySpanId& id) const noexcept {
    std::uint64_t h = id.id;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
  }
};

template <>
struct std::hash<zolva::tracekit::TelemetryAttributeValue> {
  std::size_t operator()(const zolva::tracekit::TelemetryAttributeValue& v) const noexcept {
    return v.hashValue();
  }
};
