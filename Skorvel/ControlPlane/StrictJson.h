#pragma once
// Strict reading of control-plane answers: a required key that is missing or null, a value of
// another JSON type, an enumeration text outside its raw values or a date that is not an internet
// date-time with whole seconds and a zone fails the whole body. Optional keys take a missing key
// and null alike; unknown keys are ignored.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/ReusedJsonParser.h"

namespace skorvel::controlplane {

// Which key failed and why, for logs and tests (never shown with a token in it: bodies are not quoted).
struct JsonShapeError {
  std::string key;
  std::string problem;
  std::string description() const { return "\"" + key + "\" " + problem; }
  friend bool operator==(const JsonShapeError&, const JsonShapeError&) = default;
};

template <class T>
using Read = std::expected<T, JsonShapeError>;

using JsonElement = simdjson::dom::element;

// Why a parsed body (nothing when it was not JSON) is not an object; nothing when it is.
std::optional<JsonShapeError> rootObjectProblem(const std::optional<JsonElement>& root);

Read<JsonElement> requiredObject(JsonElement object, std::string_view key);
Read<simdjson::dom::array> requiredArray(JsonElement object, std::string_view key);
Read<std::string> requiredString(JsonElement object, std::string_view key);
Read<std::optional<std::string>> optionalString(JsonElement object, std::string_view key);
Read<std::int64_t> requiredInt(JsonElement object, std::string_view key);
Read<std::optional<std::int64_t>> optionalInt(JsonElement object, std::string_view key);
Read<bool> requiredBool(JsonElement object, std::string_view key);
Read<std::optional<bool>> optionalBool(JsonElement object, std::string_view key);
// A count: a JSON integer, or a number with no fraction within +-2^53 (2.0 reads, 2.5 does not).
Read<std::int64_t> requiredCount(JsonElement object, std::string_view key);
// Any JSON number, as a double.
Read<double> requiredNumber(JsonElement object, std::string_view key);
Read<platform::foundation::Date> requiredDate(JsonElement object, std::string_view key);
Read<std::optional<platform::foundation::Date>> optionalDate(JsonElement object, std::string_view key);
// requiredDate on a member already found (nothing: missing or null).
Read<platform::foundation::Date> requiredDateValue(std::optional<JsonElement> value, std::string_view key);

// An enumeration by its raw values: `table` pairs each raw value with its case.
template <class E>
Read<E> requiredEnum(JsonElement object, std::string_view key, std::span<const std::pair<std::string_view, E>> table) {
  auto text = requiredString(object, key);
  if (!text) return std::unexpected(text.error());
  for (const auto& [raw, value] : table)
    if (raw == *text) return value;
  return std::unexpected(JsonShapeError{std::string(key), "is not a known value"});
}

// The root object of a body, or what kept it from being one.
Read<platform::foundation::JsonDocument> parseObject(std::string_view body);

// Calls `read(root)` with the root object of a body parsed by the thread's reused parser (for
// large answers) and returns its result, or what kept the body from being an object, as
// parseObject says it. The root is valid only inside `read`.
template <class T, class ReadRoot>
Read<T> readObjectBody(std::string_view body, ReadRoot&& read) {
  return platform::foundation::withParsedJson(body, [&](std::optional<JsonElement> root) -> Read<T> {
    if (auto problem = rootObjectProblem(root)) return std::unexpected(std::move(*problem));
    return read(*root);
  });
}

}  // namespace skorvel::controlplane
