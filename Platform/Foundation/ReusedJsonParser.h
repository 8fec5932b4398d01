#pragma once

// Parsing with a parser kept per thread. A fresh simdjson parser allocates buffers a few times the
// size of the body, and for large bodies touching those new pages costs far more than the parse
// itself; reusing one parser per thread keeps its buffers warm across bodies. The parser lets go
// of buffers much larger than the body it parses next and keeps none past a cap, so one huge body
// is not held for the thread's life.

#include <simdjson.h>

#include <optional>
#include <string_view>
#include <utility>

namespace platform::foundation {

// The thread's parser while the lease lives; a second lease on the same thread (a parse inside a
// read) gets a parser of its own. Scoped: not movable, used on the thread that made it.
class JsonParserLease {
public:
  JsonParserLease();
  JsonParserLease(const JsonParserLease&) = delete;
  JsonParserLease& operator=(const JsonParserLease&) = delete;
  ~JsonParserLease();

  // Parses `json` (copied into the parser's padded buffer); the root stays valid while the lease
  // lives and until its next parse. Nothing when the text is not JSON.
  std::optional<simdjson::dom::element> parse(std::string_view json);

private:
  struct ThreadParser;
  ThreadParser* shared_ = nullptr;
  std::optional<simdjson::dom::parser> own_;
};

// Calls `read` with the parsed root (nothing when `json` is not JSON) and returns what it returns.
// The root is valid only inside `read`.
template <class Read>
decltype(auto) withParsedJson(std::string_view json, Read&& read) {
  JsonParserLease lease;
  return std::forward<Read>(read)(lease.parse(json));
}

}  // namespace platform::foundation
