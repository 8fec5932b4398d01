#pragma once

// Writes new trace files so that a reader sees either no file or the whole file, and two writers in
// the same millisecond never take the same name.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "ZolvaTraceKit/TraceFiles.h"

namespace zolva::tracekit {

struct TraceFileWriter {
  std::filesystem::path tracesDirectoryURL;

  // Creates the folder (and its parents) when missing, writes `content` to a hidden temporary file
  // in it and then claims the name `millis` (default: now, whole milliseconds since 2001-01-01 UTC),
  // or the next free number, without ever replacing an existing file.
  std::expected<TraceFileReference, std::error_code> writeNewFile(
      std::string_view content, std::optional<std::uint64_t> millis = std::nullopt) const;

  // The same in two steps, for a writer that makes many files durable at once: the content under
  // a hidden temporary name (flushed to disk only when `flush`), then the name claimed as above.
  // The caller makes the temporary's bytes durable between the two when it did not flush.
  struct PendingFile {
    std::filesystem::path temporary;
  };
  std::expected<PendingFile, std::error_code> writeTemporary(std::string_view content, bool flush) const;
  // The temporary is gone afterwards, whether or not a name was claimed.
  std::expected<TraceFileReference, std::error_code> claim(const PendingFile& file,
                                                           std::optional<std::uint64_t> millis = std::nullopt) const;
  static void abandon(const PendingFile& file);

  // Whole milliseconds since 2001-01-01 UTC, the fraction dropped.
  static std::uint64_t currentMillis();
};

}  // namespace zolva::tracekit
