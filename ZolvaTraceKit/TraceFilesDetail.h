#pragma once

// Kit-internal reading and decoding entry points that let the loader read a file straight into the
// buffer the decoder parses, so each file's bytes are held once.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpan.h"
#include "ZolvaTraceKit/TraceDecoder.h"
#include "ZolvaTraceKit/TraceFiles.h"

namespace zolva::tracekit::detail {

// Appends the file's content to `out` under the reader's rules, with capacity left for `tailroom`
// more bytes. On failure `out` is as it was. `folder`, when not -1, is an open descriptor of the
// folder the file was listed in: the file is then opened by its name there, which spares the kernel
// walking the whole path again for every file of a load.
std::expected<void, TraceFileError> appendTraceFile(const TraceFileReference& file, std::int64_t maxFileSizeBytes,
                                                    std::string& out, std::size_t tailroom, int folder = -1);

// Bytes the loader leaves free after a file's content for decodeWrappedTraceFile.
std::size_t wrappedTraceFileTailroom();

// Working memory one load reuses from file to file: the parser, so a folder of files sets it up once
// rather than per file, and the attribute keys of the last span decoded. Freed with the object.
class WrappedDecodeScratch {
 public:
  struct Parser;
  WrappedDecodeScratch();
  ~WrappedDecodeScratch();
  WrappedDecodeScratch(const WrappedDecodeScratch&) = delete;
  WrappedDecodeScratch& operator=(const WrappedDecodeScratch&) = delete;
  Parser& parser() { return *parser_; }
  // Lets go of the parsers' working memory; the next file sets it up again.
  void release();

 private:
  std::unique_ptr<Parser> parser_;
};

// Whether `bytes` holds nothing but JSON whitespace: a trace file with no runs in it.
bool onlyWhitespace(std::string_view bytes);

// `buffer` holds "[" followed by a file's content; decodes it as decodeSpans would, appending the
// closing bytes and parser padding to the buffer itself.
std::expected<std::vector<TelemetrySpan>, TraceDecodingError> decodeWrappedTraceFile(std::string& buffer,
                                                                                     WrappedDecodeScratch& scratch);

}  // namespace zolva::tracekit::detail
