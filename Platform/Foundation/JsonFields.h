#pragma once

// A record's JSON form declared once, as a table of its members; the same table writes the record
// and drives its reader, so the two directions cannot drift apart.
//
//   constexpr auto pointFields = jsonfields::table(
//       jsonfields::required("id", &Point::id, jsonfields::text),
//       jsonfields::optional("note", &Point::note, jsonfields::text),        // std::optional member
//       jsonfields::defaulted("weight", &Point::weight, jsonfields::real, 1.0),
//       jsonfields::checked<Point>("kind", jsonfields::text));               // read and dropped
//
// Writing (writeObject) puts the members in table order: required, defaulted and lenient ones
// always, optional ones only with a value, checked ones with their kind's empty value (or not at all
// when they may be absent). Reading belongs to each JSON family, because the families differ in
// what they accept and in their error texts: a family gives readFields() a source whose
// `read(field)` returns the member's value, or nothing when it is absent (the source records or
// raises the failure of a required member itself, and decides what "lenient" lets through).
// readFields() then stores required values, leaves absent optionals empty and puts a default where
// a defaulted member is absent. Members are read in table order, so a default may depend on one
// read before it, and the first failure is the one the table lists first.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/JsonWriter.h"

namespace platform::foundation::jsonfields {

// Why a record could not be written.
enum class WriteProblem { none, nonFiniteNumber, nonFiniteDate };

// ---- Kinds: how one value is spelled ------------------------------------------------------------

// A value the writer spells directly: text, any integer, a Boolean.
template <class V>
struct Plain {
  using value_type = V;
  template <class U>
  WriteProblem write(JsonWriter& w, const U& v) const {
    w.value(v);
    return WriteProblem::none;
  }
};
using Text = Plain<std::string>;
using Integer = Plain<std::int64_t>;
using Flag = Plain<bool>;

struct Real {
  using value_type = double;
  WriteProblem write(JsonWriter& w, double v) const {
    return w.value(v) ? WriteProblem::none : WriteProblem::nonFiniteNumber;
  }
};

// ISO 8601 in UTC with whole seconds.
struct DateTime {
  using value_type = Date;
  WriteProblem write(JsonWriter& w, Date v) const {
    const std::string text = iso8601(v);
    if (text.empty()) return WriteProblem::nonFiniteDate;
    w.value(text);
    return WriteProblem::none;
  }
};

// An enumeration by its raw texts.
template <class E>
struct Enumeration {
  using value_type = E;
  std::string_view (*raw)(E);
  std::optional<E> (*parse)(std::string_view);
  WriteProblem write(JsonWriter& w, E v) const {
    w.value(raw(v));
    return WriteProblem::none;
  }
};

// A nested record, written by its own function; `reader` is whatever the family's source reads
// it with (its own table, or a reader of another family). `namingWriter`, where given, also names
// the nested member that could not be written.
template <class T, class Reader>
struct Record {
  using value_type = T;
  WriteProblem (*writer)(JsonWriter&, const T&);
  Reader reader;
  WriteProblem (*namingWriter)(JsonWriter&, const T&, std::string&) = nullptr;
  WriteProblem write(JsonWriter& w, const T& v) const { return writer(w, v); }
  WriteProblem write(JsonWriter& w, const T& v, std::string& failedKey) const {
    return namingWriter ? namingWriter(w, v, failedKey) : writer(w, v);
  }
};

template <class Element>
struct List {
  using value_type = std::vector<typename Element::value_type>;
  Element element;
  template <class Values>
  WriteProblem write(JsonWriter& w, const Values& values) const {
    w.beginArray();
    for (const auto& v : values)
      if (auto problem = element.write(w, v); problem != WriteProblem::none) return problem;
    w.endArray();
    return WriteProblem::none;
  }
};

inline constexpr Text text{};
inline constexpr Integer integer{};
inline constexpr Real real{};
inline constexpr Flag flag{};
inline constexpr DateTime date{};

// `parse` may be left out where a record is only written.
template <class E>
constexpr Enumeration<E> enumeration(std::string_view (*raw)(E), std::optional<E> (*parse)(std::string_view) = nullptr) {
  return {raw, parse};
}
template <class T, class Reader>
constexpr Record<T, Reader> record(WriteProblem (*writer)(JsonWriter&, const T&), Reader reader) {
  return {writer, reader};
}
template <class Element>
constexpr List<Element> list(Element element) {
  return {element};
}

// ---- Fields -------------------------------------------------------------------------------------

enum class Presence {
  required,   // always written; absent fails the read
  optional,   // a std::optional member: written when it holds a value, absent reads as empty
  defaulted,  // always written; absent reads as the default
  lenient,    // as defaulted, and a value of another type reads as the default too
  checked,    // no member: the reader checks it as required, the writer puts the kind's empty value
  checkedIfPresent,  // no member: the reader checks it as optional, the writer leaves it out
};

constexpr bool isChecked(Presence p) { return p == Presence::checked || p == Presence::checkedIfPresent; }

// No default given: the value-initialised member.
struct ValueInitialised {};

template <Presence P, class Member>
struct ReadValue {
  using type = Member;
};
template <class Member>
struct ReadValue<Presence::optional, Member> {
  using type = typename Member::value_type;
};

template <Presence P, class Owner, class Member, class Kind, class Default = ValueInitialised>
struct Field {
  static constexpr Presence presence = P;
  using owner_type = Owner;
  using kind_type = Kind;
  // What the source reads: the member's type, without std::optional for an optional member.
  using value_type = typename ReadValue<P, Member>::type;

  std::string_view name;
  Member Owner::* member = nullptr;
  Kind kind{};
  Default fallback{};
};

template <class Owner, class Member, class Kind>
constexpr auto required(std::string_view name, Member Owner::* member, Kind kind) {
  return Field<Presence::required, Owner, Member, Kind>{name, member, kind};
}
template <class Owner, class Member, class Kind>
constexpr auto optional(std::string_view name, Member Owner::* member, Kind kind) {
  return Field<Presence::optional, Owner, Member, Kind>{name, member, kind};
}
// `fallback` is a value, or a callable taking (source, record) that gives one.
template <class Owner, class Member, class Kind, class Default = ValueInitialised>
constexpr auto defaulted(std::string_view name, Member Owner::* member, Kind kind, Default fallback = {}) {
  return Field<Presence::defaulted, Owner, Member, Kind, Default>{name, member, kind, fallback};
}
template <class Owner, class Member, class Kind, class Default = ValueInitialised>
constexpr auto lenient(std::string_view name, Member Owner::* member, Kind kind, Default fallback = {}) {
  return Field<Presence::lenient, Owner, Member, Kind, Default>{name, member, kind, fallback};
}
template <class Owner, class Kind>
constexpr auto checked(std::string_view name, Kind kind) {
  return Field<Presence::checked, Owner, typename Kind::value_type, Kind>{name, nullptr, kind};
}
template <class Owner, class Kind>
constexpr auto checkedIfPresent(std::string_view name, Kind kind) {
  return Field<Presence::checkedIfPresent, Owner, typename Kind::value_type, Kind>{name, nullptr, kind};
}

template <class... Fields>
constexpr std::tuple<Fields...> table(Fields... fields) {
  return {fields...};
}

// ---- Writing ------------------------------------------------------------------------------------

// A kind that can say which of its own members failed offers write(w, value, failedKey).
template <class Kind, class V>
WriteProblem writeValue(JsonWriter& w, const Kind& kind, const V& value, std::string& failedKey) {
  if constexpr (requires { kind.write(w, value, failedKey); })
    return kind.write(w, value, failedKey);
  else
    return kind.write(w, value);
}

template <class F>
WriteProblem writeField(JsonWriter& w, const typename F::owner_type& record, const F& field, std::string& failedKey) {
  std::string inner;
  WriteProblem problem = WriteProblem::none;
  if constexpr (F::presence == Presence::checked) {
    w.key(field.name);
    problem = writeValue(w, field.kind, typename F::value_type{}, inner);
  } else if constexpr (F::presence == Presence::checkedIfPresent) {
    return WriteProblem::none;
  } else if constexpr (F::presence == Presence::optional) {
    const auto& value = record.*field.member;
    if (!value) return WriteProblem::none;
    w.key(field.name);
    problem = writeValue(w, field.kind, *value, inner);
  } else {
    w.key(field.name);
    problem = writeValue(w, field.kind, record.*field.member, inner);
  }
  if (problem != WriteProblem::none)
    failedKey = inner.empty() ? std::string(field.name) : std::string(field.name) + "." + inner;
  return problem;
}

// Writes `record` as one object; stops at the first value that cannot be written (the writer's
// text is then incomplete and should be dropped) and names its member in `failedKey`, a nested
// record's member after its own name and a dot ("scope.fraction").
template <class T, class... Fields>
WriteProblem writeObject(JsonWriter& w, const T& record, const std::tuple<Fields...>& fields, std::string& failedKey) {
  w.beginObject();
  WriteProblem problem = WriteProblem::none;
  std::apply(
      [&](const auto&... f) {
        (void)(((problem = writeField(w, record, f, failedKey)) == WriteProblem::none) && ...);
      },
      fields);
  if (problem == WriteProblem::none) w.endObject();
  return problem;
}

template <class T, class... Fields>
WriteProblem writeObject(JsonWriter& w, const T& record, const std::tuple<Fields...>& fields) {
  std::string failedKey;
  return writeObject(w, record, fields, failedKey);
}

// A nested record written by its own table; its `reader` is that table, for a family source that
// reads the nested record the same way.
template <class T, const auto& Fields>
constexpr auto object() {
  auto nested = record<T>(+[](JsonWriter& w, const T& value) { return writeObject(w, value, Fields); }, &Fields);
  nested.namingWriter = +[](JsonWriter& w, const T& value, std::string& failedKey) {
    return writeObject(w, value, Fields, failedKey);
  };
  return nested;
}

// ---- Reading ------------------------------------------------------------------------------------

template <class F, class Source>
auto fallbackOf(const F& field, const Source& source, const typename F::owner_type& record) {
  using Value = typename F::value_type;
  if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field.fallback)>, ValueInitialised>) {
    return Value{};
  } else if constexpr (std::is_invocable_v<decltype(field.fallback), const Source&, const typename F::owner_type&>) {
    return Value(field.fallback(source, record));
  } else {
    return Value(field.fallback);
  }
}

template <class Source, class F>
void readField(Source& source, typename F::owner_type& record, const F& field) {
  auto value = source.read(field);
  if constexpr (isChecked(F::presence)) {
    (void)value;
  } else if constexpr (F::presence == Presence::optional) {
    record.*field.member = std::move(value);
  } else if constexpr (F::presence == Presence::required) {
    if (value) record.*field.member = std::move(*value);
  } else {
    record.*field.member = value ? std::move(*value) : fallbackOf(field, source, record);
  }
}

// Reads the members of `fields` into `record` through `source`, in table order, until the source
// says it has failed (`failed()`).
template <class Source, class T, class... Fields>
void readFields(Source& source, T& record, const std::tuple<Fields...>& fields) {
  std::apply([&](const auto&... f) { (void)((readField(source, record, f), !source.failed()) && ...); }, fields);
}

}  // namespace platform::foundation::jsonfields
