#pragma once
// A record of a control-plane answer read by its member table (Platform/Foundation/JsonFields.h)
// with the strict reads of StrictJson.h: a required member through required*, an optional one
// through optional*, an enumeration by its raw texts ("is not a known value"), a nested record by
// its own table, and a kind of the caller's own through its `read(object, key)`. The first failure
// is kept; unknown keys are ignored.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "Platform/Foundation/JsonFields.h"
#include "Skorvel/ControlPlane/JsonMemberClasses.h"
#include "Skorvel/ControlPlane/StrictJson.h"

namespace skorvel::controlplane {

namespace jsonfields = platform::foundation::jsonfields;

template <class T, class Fields>
Read<T> readRecord(JsonElement object, const Fields& fields);

class StrictSource {
 public:
  explicit StrictSource(JsonElement object) : object_(object) {}
  bool failed() const { return failure_.has_value(); }
  std::optional<JsonShapeError> failure() && { return std::move(failure_); }

  template <class F>
  std::optional<typename F::value_type> read(const F& field) {
    constexpr bool required = F::presence == jsonfields::Presence::required || F::presence == jsonfields::Presence::checked;
    auto value = valueOf(field.kind, field.name, std::bool_constant<required>{});
    if (!value) {
      failure_ = std::move(value.error());
      return std::nullopt;
    }
    return std::move(*value);
  }

 private:
  template <class T>
  using Got = Read<std::optional<T>>;
  template <class T>
  static Got<T> some(Read<T> read) {
    if (!read) return std::unexpected(std::move(read.error()));
    return std::optional<T>(std::move(*read));
  }

  Got<std::string> valueOf(jsonfields::Text, std::string_view key, std::true_type) const {
    return some(requiredString(object_, key));
  }
  Got<std::string> valueOf(jsonfields::Text, std::string_view key, std::false_type) const {
    return optionalString(object_, key);
  }
  Got<std::int64_t> valueOf(jsonfields::Integer, std::string_view key, std::true_type) const {
    return some(requiredInt(object_, key));
  }
  Got<std::int64_t> valueOf(jsonfields::Integer, std::string_view key, std::false_type) const {
    return optionalInt(object_, key);
  }
  Got<bool> valueOf(jsonfields::Flag, std::string_view key, std::true_type) const { return some(requiredBool(object_, key)); }
  Got<bool> valueOf(jsonfields::Flag, std::string_view key, std::false_type) const { return optionalBool(object_, key); }
  Got<platform::foundation::Date> valueOf(jsonfields::DateTime, std::string_view key, std::true_type) const {
    return some(requiredDate(object_, key));
  }
  Got<platform::foundation::Date> valueOf(jsonfields::DateTime, std::string_view key, std::false_type) const {
    return optionalDate(object_, key);
  }
  Got<double> valueOf(jsonfields::Real, std::string_view key, std::true_type) const {
    return some(requiredNumber(object_, key));
  }
  Got<double> valueOf(jsonfields::Real, std::string_view key, std::false_type) const {
    return realMember(object_, key, MemberClass::optional);
  }
  template <class E>
  Got<E> valueOf(jsonfields::Enumeration<E> kind, std::string_view key, std::true_type) const {
    auto text = requiredString(object_, key);
    if (!text) return std::unexpected(std::move(text.error()));
    return known(kind, *text, key);
  }
  template <class E>
  Got<E> valueOf(jsonfields::Enumeration<E> kind, std::string_view key, std::false_type) const {
    auto text = optionalString(object_, key);
    if (!text) return std::unexpected(std::move(text.error()));
    if (!*text) return std::optional<E>();
    return known(kind, **text, key);
  }
  // A nested record read by its own table; a failure inside it keeps the nested key.
  template <class T, class Fields>
  Got<T> valueOf(const jsonfields::Record<T, const Fields*>& kind, std::string_view key, std::true_type) const {
    auto nested = requiredObject(object_, key);
    if (!nested) return std::unexpected(std::move(nested.error()));
    return some(readRecord<T>(*nested, *kind.reader));
  }
  template <class Kind, class Required>
    requires requires(const Kind& kind, JsonElement object, std::string_view key) { kind.read(object, key); }
  Got<typename Kind::value_type> valueOf(const Kind& kind, std::string_view key, Required) const {
    return some(kind.read(object_, key));
  }

  template <class E>
  static Got<E> known(jsonfields::Enumeration<E> kind, std::string_view text, std::string_view key) {
    auto value = kind.parse(text);
    if (!value) return std::unexpected(JsonShapeError{std::string(key), "is not a known value"});
    return value;
  }

  JsonElement object_;
  std::optional<JsonShapeError> failure_;
};

// `object` read into a T by `fields`, or the first failure.
template <class T, class Fields>
Read<T> readRecord(JsonElement object, const Fields& fields) {
  StrictSource source(object);
  T value{};
  jsonfields::readFields(source, value, fields);
  if (auto failure = std::move(source).failure()) return std::unexpected(std::move(*failure));
  return value;
}

// An enumeration's raw texts as a table of (raw, case) pairs, for jsonfields::enumeration.
template <const auto& Table>
std::optional<typename std::remove_cvref_t<decltype(Table)>::value_type::second_type> parseRaw(std::string_view text) {
  for (const auto& [raw, value] : Table)
    if (raw == text) return value;
  return std::nullopt;
}
template <const auto& Table>
std::string_view rawOf(typename std::remove_cvref_t<decltype(Table)>::value_type::second_type value) {
  for (const auto& [raw, v] : Table)
    if (v == value) return raw;
  return Table.front().first;
}
template <const auto& Table>
constexpr auto rawTextEnumeration() {
  return jsonfields::enumeration(&rawOf<Table>, &parseRaw<Table>);
}

}  // namespace skorvel::controlplane
