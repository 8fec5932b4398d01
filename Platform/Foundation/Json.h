#pragma once

// Reading JSON goes through simdjson's DOM; this header re-exports it with a few helpers so that
// most modules need not include simdjson themselves. Code that needs raw speed may use the
// simdjson on-demand API directly (PlatformFoundation links simdjson publicly).

#include <simdjson.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// A parsed JSON document; owns its parser and buffers. Move-only.
class JsonDocument {
public:
  // Parses `json`; the error text names simdjson's error.
  static std::expected<JsonDocument, std::string> parse(std::string_view json);

  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  ~JsonDocument();

  simdjson::dom::element root() const;

private:
  JsonDocument();
  std::unique_ptr<simdjson::dom::parser> parser_;
  simdjson::dom::element root_;
};

// Typed look-ups that return nullopt on a missing key or a different type.
std::optional<std::string_view> jsonString(simdjson::dom::element object, std::string_view key);
std::optional<std::int64_t> jsonInt64(simdjson::dom::element object, std::string_view key);
std::optional<double> jsonDouble(simdjson::dom::element object, std::string_view key);
std::optional<bool> jsonBool(simdjson::dom::element object, std::string_view key);

}  // namespace platform::foundation
