#pragma once

// Writes new trace files so that a reader sees either no file or the whole file, and two writers in
// the same millisecond never take the same name.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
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
  // The same, with the content given in pieces written one after the other.
  std::expected<TraceFileReference, std::error_code> writeNewFile(
      std::span<const std::string_view> pieces, std::optional<std::uint64_t> millis = std::nullopt) const;

  // Whole milliseconds since 2001-01-01 UTC, the fraction dropped.
  static std::uint64_t currentMillis();
};

}  // namespace zolva::tracekit
