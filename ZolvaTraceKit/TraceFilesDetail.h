#pragma once

// Kit-internal reading and decoding entry points that let the loader read a file straight into the
// buffer the decoder parses, so each file's bytes are held once.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpan.h"
#include "ZolvaTraceKit/TraceFileBuffer.h"
#include "ZolvaTraceKit/TraceDecoder.h"
#include "ZolvaTraceKit/TraceFiles.h"

namespace zolva::tracekit::detail {

class OpenedTraceFile;

// Opens the file and checks its type and size. `folder` as for appendTraceFile.
std::expected<OpenedTraceFile, TraceFileError> openTraceFile(const TraceFileReference& file,
                                                           std::int64_t maxFileSizeBytes, int folder = -1);

// A trace file opened under the reader's rules (a regular file, not above the size cap), not yet read.
class OpenedTraceFile {
 public:
  OpenedTraceFile(int fd, const std::filesystem::path& path) : fd_(fd), path_(&path) {}
  OpenedTraceFile(OpenedTraceFile&& other) noexcept;
  OpenedTraceFile& operator=(OpenedTraceFile&&) = delete;
  ~OpenedTraceFile();

  int fd() const { return fd_; }
  // Its size when it was opened.
  std::int64_t size() const { return size_; }
  const std::filesystem::path& path() const { return *path_; }

 private:
  friend std::expected<OpenedTraceFile, TraceFileError> openTraceFile(const TraceFileReference&, std::int64_t, int);
  int fd_;
  std::int64_t size_ = 0;
  const std::filesystem::path* path_;  // the reference's, which outlives this
};

// Appends the opened file's content to `out` (a file that grew past the cap since it was opened
// fails), with capacity left for `tailroom` more bytes. On failure `out` is as it was.
std::expected<void, TraceFileError> appendOpenedTraceFile(const OpenedTraceFile& file, std::int64_t maxFileSizeBytes,
                                                          TraceFileBuffer& out, std::size_t tailroom);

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
  // About what the parsers' working memory holds resident now, in bytes.
  std::size_t workingBytes() const;

 private:
  std::unique_ptr<Parser> parser_;
};

// About what a buffer and `scratch` hold at the most for decoding a file of `contentBytes`: the
// wrapped content and the parsers' working memory as it stands. A file in the written form needs no
// more; one outside it grows the parser's index to about its own size, which the caller counts once
// it is there (WrappedDecodeScratch::workingBytes).
std::size_t wrappedDecodeScratchEstimate(std::size_t contentBytes, const WrappedDecodeScratch& scratch);

// Whether `bytes` holds nothing but JSON whitespace: a trace file with no runs in it.
bool onlyWhitespace(std::string_view bytes);

// About what a buffer and `scratch` hold at the most for decoding a file of `contentBytes` that is
// not in the written form: the wrapped content and the parsers' working memory once the document
// went through them (simdjson's iterator and the tree decoder's parser; its index, tape and texts).
std::size_t treeRouteScratchEstimate(std::size_t contentBytes, const WrappedDecodeScratch& scratch);

// `buffer` holds "[" followed by a file's content; decodes it as decodeSpans would, appending the
// closing bytes and parser padding to the buffer itself. With `writtenFormTried` the file is one
// decodeWrittenTraceFile did not take, and goes straight to the parsers.
std::expected<std::vector<TelemetrySpan>, TraceDecodingError> decodeWrappedTraceFile(TraceFileBuffer& buffer,
                                                                                     WrappedDecodeScratch& scratch,
                                                                                     bool writtenFormTried = false);

// The first step of decodeWrappedTraceFile alone: a file wholly in the written form (or with no runs)
// decoded from its bytes, which needs none of the parsers' working memory. None for any other file,
// with `buffer` and `scratch` as they were: decodeWrappedTraceFile decodes it then, once the caller
// has room for the parsers (treeRouteScratchEstimate).
std::optional<std::vector<TelemetrySpan>> decodeWrittenTraceFile(TraceFileBuffer& buffer,
                                                                 WrappedDecodeScratch& scratch);

}  // namespace zolva::tracekit::detail
