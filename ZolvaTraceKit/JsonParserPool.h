#pragma once
// JSON parsers lent from one process-wide pool. A warm parser (buffers already touched) parses far
// faster than a fresh one, but holds about fourteen bytes of working memory per byte of the largest
// document it has parsed; kept one per thread, a pool of request threads could hold hundreds of
// megabytes. The pool keeps only parsers of ordinary documents, and only so many of them.
// Only the kit's own sources include this (simdjson is a heavy header).

#include <simdjson.h>

#include <cstddef>
#include <memory>

namespace zolva::tracekit::detail {

// A parser on loan while this lives; given back (or freed, past the pool's bounds) at its end.
// A root parsed with it is valid only while the loan lasts. Not movable.
class PooledJsonParser {
 public:
  PooledJsonParser();
  ~PooledJsonParser();
  PooledJsonParser(const PooledJsonParser&) = delete;
  PooledJsonParser& operator=(const PooledJsonParser&) = delete;

  simdjson::dom::parser& parser() { return *parser_; }

 private:
  std::unique_ptr<simdjson::dom::parser> parser_;
};

// Parsers sized for more than this many bytes of document are freed when given back.
inline constexpr std::size_t kPooledParserCapacityLimit = std::size_t(512) << 10;
// The document capacity of all the parsers the pool keeps together never exceeds this.
inline constexpr std::size_t kPooledParsersCapacityBudget = std::size_t(2) << 20;

// The document capacity of the parsers the pool keeps now.
std::size_t pooledJsonParsersCapacity();

}  // namespace zolva::tracekit::detail
