#pragma once

// The fast reader of trace files: one pass over simdjson's on-demand API, building each span in its
// final place. It takes only documents in the form the writer produces (every member once, no
// unknown members, values of the written types); for anything else it steps aside and the tree
// decoder gives the result, errors and their order included. Only the kit's own sources include this.
//
// simdjson compiles its on-demand front end for one kernel only, the one the build's flags allow
// (the slow portable one for a plain x86-64 build). So the reader is compiled once for each of
// simdjson's kernels and the one this machine runs best is chosen at run time, as simdjson chooses
// its own first stage. This header names no simdjson type: each kernel's unit includes simdjson
// under its own instruction set.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/AttributeMapBuilder.h"
#include "ZolvaTraceKit/TelemetrySpan.h"

namespace zolva::tracekit::detail {

// An attribute object's member read but not yet placed in its map.
struct PendingAttribute {
  std::string_view key;
  TelemetryAttributeValue value;
};

// One kernel's on-demand parser, behind a type of no kernel.
class OnePassParser {
 public:
  virtual ~OnePassParser();
  // Bytes of the working memory it holds now (grown to the largest document it took).
  virtual std::size_t workingBytes() const = 0;
};

// The reader's routes through a document: straight from its bytes when it is wholly in the written
// form (no working memory), or through simdjson's iterator (its index is as large as the document).
enum class OnePassRoutes { bytesThenIterator, iteratorOnly, bytesOnly };

// The reader compiled for one of simdjson's kernels.
struct OnePassKernel {
  std::string_view name;  // simdjson's name of the kernel: "icelake", "haswell", "westmere", "fallback"
  std::unique_ptr<OnePassParser> (*makeParser)() = nullptr;
  bool (*decode)(const char* data, std::size_t length, std::vector<TelemetrySpan>& out, SpanKeyMemos& keys,
                 OnePassParser& parser, std::vector<PendingAttribute>& pending, OnePassRoutes routes) = nullptr;
};

// The kernels this machine runs, the best first; the last is the portable one, which runs anywhere.
std::span<const OnePassKernel* const> runnableOnePassKernels();

// The kernel of simdjson's own choice for this machine (the one its first stage runs, which
// SIMDJSON_FORCE_IMPLEMENTATION may name), or the best runnable one below it.
const OnePassKernel& preferredOnePassKernel();

// Working memory of the one-pass reader, which a load keeps from file to file, and the kernel it
// reads with.
class OnePassScratch {
 public:
  explicit OnePassScratch(const OnePassKernel& kernel = preferredOnePassKernel());
  ~OnePassScratch();
  OnePassScratch(const OnePassScratch&) = delete;
  OnePassScratch& operator=(const OnePassScratch&) = delete;

  const OnePassKernel& kernel() const { return *kernel_; }
  OnePassParser& parser() { return *parser_; }
  // The parser's working memory and the pending members' room, in bytes.
  std::size_t workingBytes() const;

  std::vector<PendingAttribute> pending;

 private:
  const OnePassKernel* kernel_;
  std::unique_ptr<OnePassParser> parser_;
};

// Decodes `length` bytes at `data` (the wrapped form "[" + content + "null]", followed by
// simdjson::SIMDJSON_PADDING zero bytes), appending the spans to `out`. True when the document
// was taken: `out` then holds exactly what the tree decoder would give. False when it was not: `out`
// is unspecified and the caller decodes the document with the tree decoder. A document wholly in the
// written form is read straight from its bytes, without simdjson's stage 1, unless `bytesFirst` is
// false (tests compare the two routes); others go through the iterator.
bool decodeSpanRunsOnePass(const char* data, std::size_t length, std::vector<TelemetrySpan>& out,
                           SpanKeyMemos& keys, OnePassScratch& scratch, bool bytesFirst = true);

// The byte route alone, as decodeSpanRunsOnePass takes it: false, with the parser's working memory
// as it was, for a document not wholly in the written form.
bool decodeWrittenSpanRunsOnePass(const char* data, std::size_t length, std::vector<TelemetrySpan>& out,
                                  SpanKeyMemos& keys, OnePassScratch& scratch);

}  // namespace zolva::tracekit::detail
