#pragma once

// The fast reader of trace files: one pass over simdjson's on-demand API, building each span in its
// final place. It takes only documents in the form the writer produces (every member once, no
// unknown members, values of the written types); for anything else it steps aside and the tree
// decoder gives the result, errors and their order included. Only the kit's own sources include this
// (simdjson is a heavy header).

#include <simdjson.h>

#include <cstddef>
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

// Working memory of the one-pass reader, which a load keeps from file to file.
struct OnePassScratch {
  simdjson::ondemand::parser parser;
  std::vector<PendingAttribute> pending;
};

// Decodes `length` bytes at `data` (the wrapped form "[" + content + "null]", followed by
// simdjson::SIMDJSON_PADDING readable bytes), appending the spans to `out`. True when the document
// was taken: `out` then holds exactly what the tree decoder would give. False when it was not: `out`
// is unspecified and the caller decodes the document with the tree decoder. A document wholly in the
// written form is read straight from its bytes once stage 1 has accepted them, unless
// `bytesFirst` is false (tests compare the two routes); others go through the iterator.
bool decodeSpanRunsOnePass(const char* data, std::size_t length, std::vector<TelemetrySpan>& out,
                           SpanKeyMemos& keys, OnePassScratch& scratch, bool bytesFirst = true);

}  // namespace zolva::tracekit::detail
