#include "Skorvel/ControlPlane/JsonMemberClasses.h"

#include <cmath>

namespace skorvel::controlplane {

namespace {

constexpr double maxExactWhole = 9007199254740992.0;  // 2^53

template <class T, class Convert>
Read<std::optional<T>> member(JsonElement object, std::string_view key, MemberClass memberClass, Convert convert,
                              const char* wrongType) {
  std::optional<JsonElement> value;
  if (object.is_object()) {
    auto found = object[key];
    if (!found.error() && !found.value().is_null()) value = found.value();
  }
  if (!value) {
    if (memberClass == MemberClass::required) return std::unexpected(JsonShapeError{std::string(key), "is missing"});
    return std::optional<T>();
  }
  std::optional<T> converted = convert(*value);
  if (!converted && memberClass != MemberClass::lenient)
    return std::unexpected(JsonShapeError{std::string(key), wrongType});
  return converted;
}

}  // namespace

std::optional<std::int64_t> countValue(JsonElement value) {
  if (value.is_int64()) return value.get_int64().value();
  if (!value.is_double()) return std::nullopt;
  const double number = value.get_double().value();
  if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > maxExactWhole) return std::nullopt;
  return static_cast<std::int64_t>(number);
}

Read<std::optional<std::string>> stringMember(JsonElement object, std::string_view key, MemberClass memberClass) {
  return member<std::string>(
      object, key, memberClass,
      [](JsonElement v) -> std::optional<std::string> {
        auto text = v.get_string();
        if (text.error()) return std::nullopt;
        return std::string(text.value());
      },
      "is not a string");
}

Read<std::optional<std::int64_t>> countMember(JsonElement object, std::string_view key, MemberClass memberClass) {
  return member<std::int64_t>(object, key, memberClass, countValue, "is not a whole number");
}

Read<std::optional<double>> realMember(JsonElement object, std::string_view key, MemberClass memberClass) {
  return member<double>(
      object, key, memberClass,
      [](JsonElement v) -> std::optional<double> {
        if (!v.is_number()) return std::nullopt;
        auto number = v.get_double();
        if (number.error()) return std::nullopt;
        return number.value();
      },
      "is not a number");
}

}  // namespace skorvel::controlplane
