/*
 * Parses text into a DOM whose elements point into the parser's buffers, then looks up typed
 * members by key. Elements and string views taken from a document are valid only while it keeps
 * that parser.
 */
#include "Platform/Foundation/Json.h"

namespace platform::foundation {

// The parser lives on the heap so that its address, which root_ refers to, survives a move of the
// document.
JsonDocument::JsonDocument() : parser_(std::make_unique<simdjson::dom::parser>()) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

std::expected<JsonDocument, std::string> JsonDocument::parse(std::string_view json) {
  JsonDocument document;
  // The parser copies the input into its own padded buffer, so `json` need not outlive it.
  const auto error = document.parser_->parse(json.data(), json.size(), true).get(document.root_);
  if (error) return std::unexpected(std::string(simdjson::error_message(error)));
  return document;
}

simdjson::dom::element JsonDocument::root() const { return root_; }

// The view points into the document's buffers; copy it to keep it longer.
std::optional<std::string_view> jsonString(simdjson::dom::element object, std::string_view key) {
  std::string_view value;
  if (object[key].get(value)) return std::nullopt;
  return value;
}

// A number written with a fraction, such as 3.0, gives nullopt, as does one beyond the signed
// range.
std::optional<std::int64_t> jsonInt64(simdjson::dom::element object, std::string_view key) {
  std::int64_t value = 0;
  if (object[key].get(value)) return std::nullopt;
  return value;
}

// Integers are accepted too and converted: 3 reads as 3.0.
std::optional<double> jsonDouble(simdjson::dom::element object, std::string_view key) {
  double value = 0;
  if (object[key].get(value)) return std::nullopt;
  return value;
}

std::optional<bool> jsonBool(simdjson::dom::element object, std::string_view key) {
  bool value = false;
  if (object[key].get(value)) return std::nullopt;
  return value;
}

}  // namespace platform::foundation
