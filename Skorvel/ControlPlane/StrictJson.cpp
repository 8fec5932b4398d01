/*
 * Turns members of a parsed JSON object into C++ values or into a JsonShapeError naming the key
 * and the problem. The member readers look their key up through present, which folds missing and
 * null into nothing; the required ones then fail with "is missing", while the optional ones
 * succeed with an empty optional. A value of the wrong type fails in both kinds. Date members go
 * on to readDate with the member's class. parseObject stands before all this: it parses a body and
 * checks that its root is an object.
 */
#include "Skorvel/ControlPlane/StrictJson.h"

#include "Skorvel/ControlPlane/JsonMemberClasses.h"

#include <cmath>

namespace skorvel::controlplane {

namespace pf = platform::foundation;

namespace {

// The result is a std::unexpected rather than a Read, so one helper can be returned from readers
// of differing value types.
std::unexpected<JsonShapeError> fail(std::string_view key, const char* problem) {
  return std::unexpected(JsonShapeError{std::string(key), problem});
}

// The value under `key`: nothing when missing or null.
std::optional<JsonElement> present(JsonElement object, std::string_view key) {
  // A lookup in something that is not an object also ends as nothing, so a required reader reports
  // the key as missing and an optional one reads it as absent.
  if (!object.is_object()) return std::nullopt;
  auto value = object[key];
  // The error is tested first because value() may only be taken from a lookup that found the key.
  if (value.error() || value.value().is_null()) return std::nullopt;
  return value.value();
}

}  // namespace

Read<JsonElement> requiredObject(JsonElement object, std::string_view key) {
  auto value = present(object, key);
  if (!value) return fail(key, "is missing");
  if (!value->is_object()) return fail(key, "is not an object");
  return *value;
}

Read<simdjson::dom::array> requiredArray(JsonElement object, std::string_view key) {
  auto value = present(object, key);
  if (!value) return fail(key, "is missing");
  auto array = value->get_array();
  if (array.error()) return fail(key, "is not an array");
  return array.value();
}

Read<std::optional<std::string>> optionalString(JsonElement object, std::string_view key) {
  auto value = present(object, key);
  if (!value) return std::optional<std::string>();
  auto text = value->get_string();
  if (text.error()) return fail(key, "is not a string");
  // simdjson hands out a view into the parsed document; the copy lets the text outlive it.
  return std::optional<std::string>(std::string(text.value()));
}

Read<std::string> requiredString(JsonElement object, std::string_view key) {
  auto text = optionalString(object, key);
  // Two layers are unwrapped: the outer one holds a wrong-type failure, the inner one is empty
  // when the key was missing or null. An empty string is present and passes.
  if (!text) return std::unexpected(text.error());
  if (!*text) return fail(key, "is missing");
  return std::move(**text);
}

Read<std::optional<std::int64_t>> optionalInt(JsonElement object, std::string_view key) {
  auto value = present(object, key);
  if (!value) return std::optional<std::int64_t>();
  // This accepts JSON integers within the int64 range only: 2 reads, while 2.0 and
  // 9223372036854775808 both fail as not whole.
  auto number = value->get_int64();
  if (number.error()) return fail(key, "is not a whole number");
  return std::optional<std::int64_t>(number.value());
}

Read<std::int64_t> requiredInt(JsonElement object, std::string_view key) {
  auto number = optionalInt(object, key);
  if (!number) return std::unexpected(number.error());
  if (!*number) return fail(key, "is missing");
  return **number;
}

Read<bool> requiredBool(JsonElement object, std::string_view key) {
  auto value = present(object, key);
  if (!value) return fail(key, "is missing");
  auto flag = value->get_bool();
  if (flag.error()) return fail(key, "is not a Boolean");
  return flag.value();
}

Read<std::optional<bool>> optionalBool(JsonElement object, std::string_view key) {
  auto value = present(object, key);
  if (!value) return std::optional<bool>();
  auto flag = value->get_bool();
  if (flag.error()) return fail(key, "is not a Boolean");
  return std::optional<bool>(flag.value());
}

Read<std::int64_t> requiredCount(JsonElement object, std::string_view key) {
  auto value = present(object, key);
  if (!value) return fail(key, "is missing");
  // Integers are taken first and keep the full int64 range; the limit below applies only to
  // numbers parsed as doubles.
  if (auto whole = value->get_int64(); !whole.error()) return whole.value();
  if (value->is_double()) {
    // Beyond 2^53 a double no longer holds every whole number: such a count is not trusted.
    constexpr double limit = 9007199254740992.0;
    const double number = value->get_double().value();
    // The range test must come before the cast, since converting a double outside int64 is
    // undefined. For 2.0 the floor equals the number and 2 is returned; for 2.5 the floor is 2, so
    // it falls through to the failure.
    if (number == std::floor(number) && number >= -limit && number <= limit) return static_cast<std::int64_t>(number);
  }
  return fail(key, "is not a whole number");
}

Read<double> requiredNumber(JsonElement object, std::string_view key) {
  auto value = present(object, key);
  if (!value) return fail(key, "is missing");
  if (!value->is_number()) return fail(key, "is not a number");
  if (auto whole = value->get_int64(); !whole.error()) return static_cast<double>(whole.value());
  // Integers above the int64 range, such as 18446744073709551615, land here; the conversion rounds
  // to a nearby double. Only floating-point numbers are left for the last line.
  if (auto whole = value->get_uint64(); !whole.error()) return static_cast<double>(whole.value());
  return value->get_double().value();
}

Read<std::optional<pf::Date>> optionalDate(JsonElement object, std::string_view key) {
  return readDate(present(object, key), key, MemberClass::optional);
}

Read<pf::Date> requiredDateValue(std::optional<JsonElement> value, std::string_view key) {
  auto date = readDate(value, key, MemberClass::required);
  if (!date) return std::unexpected(std::move(date.error()));
  // Both layers are dereferenced, the inner one without a test: this relies on readDate answering
  // a required member with a date or a failure, not with an empty optional.
  return **date;
}

Read<pf::Date> requiredDate(JsonElement object, std::string_view key) { return requiredDateValue(present(object, key), key); }

std::optional<JsonShapeError> rootObjectProblem(const std::optional<JsonElement>& root) {
  // The key stays empty because the problem lies with the body as a whole.
  if (!root) return JsonShapeError{"", "the body is not JSON"};
  if (!root->is_object()) return JsonShapeError{"", "the body is not a JSON object"};
  return std::nullopt;
}

Read<pf::JsonDocument> parseObject(std::string_view body) {
  auto document = pf::JsonDocument::parse(body);
  // Passing nothing always yields a problem, so the dereference holds, and the wording matches
  // that of readObjectBody.
  if (!document) return std::unexpected(*rootObjectProblem(std::nullopt));
  if (auto problem = rootObjectProblem(document->root())) return std::unexpected(std::move(*problem));
  return std::move(*document);
}

}  // namespace skorvel::controlplane
