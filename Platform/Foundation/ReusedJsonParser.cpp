#include "Platform/Foundation/ReusedJsonParser.h"

#include <algorithm>

namespace platform::foundation {

namespace {

// Bodies above this many bytes leave no buffers behind.
constexpr std::size_t keptCapacityLimit = std::size_t(128) << 20;
// Buffers for up to this many bytes are always kept.
constexpr std::size_t alwaysKeptCapacity = std::size_t(1) << 20;

}  // namespace

struct JsonParserLease::ThreadParser {
  simdjson::dom::parser parser;
  bool leased = false;
};

JsonParserLease::JsonParserLease() {
  thread_local ThreadParser threadParser;
  if (threadParser.leased) {
    own_.emplace();
    return;
  }
  threadParser.leased = true;
  shared_ = &threadParser;
}

JsonParserLease::~JsonParserLease() {
  if (!shared_) return;
  if (shared_->parser.capacity() > keptCapacityLimit) shared_->parser = simdjson::dom::parser();
  shared_->leased = false;
}

std::optional<simdjson::dom::element> JsonParserLease::parse(std::string_view json) {
  simdjson::dom::parser* parser = shared_ ? &shared_->parser : &*own_;
  // Buffers grown for a much larger body are given back rather than kept.
  if (shared_ && parser->capacity() > std::max(alwaysKeptCapacity, json.size() * 4)) *parser = simdjson::dom::parser();
  simdjson::dom::element root;
  if (parser->parse(json.data(), json.size(), true).get(root)) return std::nullopt;
  return root;
}

}  // namespace platform::foundation
