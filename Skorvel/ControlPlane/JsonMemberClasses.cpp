/*
 * Reads JSON members under the three member classes. Each typed reader hands read() a converter
 * that gives nothing for a wrong type, and read() alone decides whether that is an error or an
 * empty result; dates add a parsing step on top of readString(). Members come either from
 * presentMember(), which searches the object, or from RecordMembers, which lists a record once for
 * many look-ups. Both turn null into a missing member, so the readers never meet a null from them.
 */
#include "Skorvel/ControlPlane/JsonMemberClasses.h"

#include <cmath>

namespace skorvel::controlplane {

namespace {

// Above this bound a double cannot hold every whole number: 2^53 + 1 would read as 2^53.
constexpr double maxExactWhole = 9007199254740992.0;  // 2^53

template <class T, class Convert>
Read<std::optional<T>> read(std::optional<JsonElement> value, std::string_view key, MemberClass memberClass,
                            Convert convert, const char* wrongType) {
  // A required member that is null in the document is reported as "is missing" as well, since the
  // look-up has already turned it into nothing.
  if (!value) {
    if (memberClass == MemberClass::required) return std::unexpected(JsonShapeError{std::string(key), "is missing"});
    return std::optional<T>();
  }
  std::optional<T> converted = convert(*value);
  if (!converted && memberClass != MemberClass::lenient)
    return std::unexpected(JsonShapeError{std::string(key), wrongType});
  // Empty here only for a lenient member of the wrong type.
  return converted;
}

std::optional<JsonElement> presentMember(JsonElement object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  auto found = object[key];
  if (found.error() || found.value().is_null()) return std::nullopt;
  return found.value();
}

std::optional<std::string_view> stringOf(JsonElement v) {
  auto text = v.get_string();
  if (text.error()) return std::nullopt;
  return text.value();
}

std::optional<double> realOf(JsonElement v) {
  if (!v.is_number()) return std::nullopt;
  auto number = v.get_double();
  if (number.error()) return std::nullopt;
  return number.value();
}

std::optional<bool> boolOf(JsonElement v) {
  auto flag = v.get_bool();
  if (flag.error()) return std::nullopt;
  return flag.value();
}

}  // namespace

std::optional<std::int64_t> countValue(JsonElement value) {
  if (value.is_int64()) return value.get_int64().value();
  if (!value.is_double()) return std::nullopt;
  const double number = value.get_double().value();
  // The range is checked before the cast, because converting a double outside the int64 range is
  // undefined behaviour. 14.5 fails since its truncation is 14; 14.0 passes.
  if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > maxExactWhole) return std::nullopt;
  return static_cast<std::int64_t>(number);
}

Read<std::optional<std::string_view>> readString(std::optional<JsonElement> value, std::string_view key,
                                                 MemberClass memberClass) {
  return read<std::string_view>(value, key, memberClass, stringOf, "is not a string");
}

Read<std::optional<std::int64_t>> readCount(std::optional<JsonElement> value, std::string_view key,
                                            MemberClass memberClass) {
  return read<std::int64_t>(value, key, memberClass, countValue, "is not a whole number");
}

Read<std::optional<double>> readReal(std::optional<JsonElement> value, std::string_view key, MemberClass memberClass) {
  return read<double>(value, key, memberClass, realOf, "is not a number");
}

Read<std::optional<bool>> readBool(std::optional<JsonElement> value, std::string_view key, MemberClass memberClass) {
  return read<bool>(value, key, memberClass, boolOf, "is not a Boolean");
}

Read<std::optional<platform::foundation::Date>> readDate(std::optional<JsonElement> value, std::string_view key,
                                                         MemberClass memberClass) {
  namespace pf = platform::foundation;
  auto text = readString(value, key, memberClass);
  if (!text) return std::unexpected(std::move(text.error()));
  // Not reached by a required member, for which readString() has already failed.
  if (!*text) return std::optional<pf::Date>();
  auto date = pf::parseIso8601(**text, pf::Iso8601Fraction::forbidden);
  if (!date && memberClass != MemberClass::lenient)
    return std::unexpected(JsonShapeError{std::string(key), "is not a date-time with whole seconds and a zone"});
  // Under lenient, a text that did not parse leaves here as an empty date.
  return date;
}

Read<std::optional<std::string>> stringMember(JsonElement object, std::string_view key, MemberClass memberClass) {
  auto text = readString(presentMember(object, key), key, memberClass);
  if (!text) return std::unexpected(std::move(text.error()));
  if (!*text) return std::optional<std::string>();
  // Copies the text, so this result, unlike that of readString(), may outlive the document.
  return std::optional<std::string>(std::string(**text));
}

Read<std::optional<std::int64_t>> countMember(JsonElement object, std::string_view key, MemberClass memberClass) {
  return readCount(presentMember(object, key), key, memberClass);
}

Read<std::optional<double>> realMember(JsonElement object, std::string_view key, MemberClass memberClass) {
  return readReal(presentMember(object, key), key, memberClass);
}

RecordMembers::RecordMembers(JsonElement record) : record_(record) {
  auto object = record.get_object();
  if (object.error()) return;
  isObject_ = true;
  for (auto field : object.value()) {
    // Tested before storing, so a record of exactly 40 members fits; the 41st sets overflow_ and
    // ends the walk.
    if (count_ == keptMembers) {
      overflow_ = true;
      return;
    }
    members_[count_++] = Member{field.key, field.value};
  }
}

std::optional<JsonElement> RecordMembers::present(std::string_view key) const {
  if (!isObject_) return std::nullopt;
  // After an overflow the list lacks the later members, so a miss in it would prove nothing; the
  // record itself is searched instead.
  if (overflow_) return presentMember(record_, key);
  for (std::size_t i = 0; i < count_; ++i) {
    const Member& member = members_[i];
    if (member.key.size() != key.size() || member.key != key) continue;
    // The first match settles the answer even when it is null: {"a": null, "a": 1} gives nothing
    // for "a".
    if (member.value.is_null()) return std::nullopt;
    return member.value;
  }
  return std::nullopt;
}

}  // namespace skorvel::controlplane
