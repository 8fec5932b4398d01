#pragma once

// The traces folder: where it is, which of its entries are trace files, and reading one file under a
// size cap.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpan.h"

namespace zolva::tracekit {

// One trace file found in the folder.
struct TraceFileReference {
  std::filesystem::path url;
  std::string fileName;     // the last path component, exactly as listed
  TelemetryDate timestamp = 0;  // the time the name encodes

  friend bool operator==(const TraceFileReference&, const TraceFileReference&) = default;
};

// "file:///a/b%20c": the text form a location takes in error texts and logs.
std::string fileUrlText(const std::filesystem::path& path);

// The folder's entries as a load sees them: its trace files, oldest name first, and the other files
// (not hidden, not folders) by path, which no load reads.
struct TraceFolderListing {
  std::vector<TraceFileReference> traceFiles;
  std::vector<std::filesystem::path> otherFiles;
};

struct TraceFileLocator {
  std::filesystem::path tracesDirectoryURL;

  // <caches>/opentelemetry/zolva/traces, with the user's caches folder ($XDG_CACHE_HOME, else
  // ~/.cache) or, when there is none, the temporary folder. Computed on each call; not created.
  static std::filesystem::path defaultTracesDirectoryURL();

  // Whole-name rule for trace files: ASCII digits (at least one) with an optional '+', or a '-'
  // followed only by zeros; at most 2^64 - 1 milliseconds since 2001-01-01 UTC. Gives the date.
  static std::optional<TelemetryDate> traceFileNameTimestamp(std::string_view name);

  // The trace files of the folder, oldest name first (stable among equal timestamps). A missing
  // folder lists as empty; any other failure is the file system's error.
  std::expected<std::vector<TraceFileReference>, std::error_code> listTraceFiles() const;
  // The same listing with the folder's other files.
  std::expected<TraceFolderListing, std::error_code> listTraceFolder() const;
};

struct TraceFileError {
  enum class Kind { fileMissing, fileTooLarge, readFailed };

  Kind kind = Kind::readFailed;
  std::filesystem::path url;
  std::int64_t actualBytes = 0;  // fileTooLarge only
  std::int64_t maxBytes = 0;     // fileTooLarge only

  static TraceFileError fileMissing(std::filesystem::path url) { return {Kind::fileMissing, std::move(url), 0, 0}; }
  static TraceFileError fileTooLarge(std::filesystem::path url, std::int64_t actualBytes, std::int64_t maxBytes) {
    return {Kind::fileTooLarge, std::move(url), actualBytes, maxBytes};
  }
  static TraceFileError readFailed(std::filesystem::path url) { return {Kind::readFailed, std::move(url), 0, 0}; }

  // "fileMissing(file:///...)", "fileTooLarge(file:///..., actualBytes: 101, maxBytes: 100)",
  // "readFailed(file:///...)".
  std::string description() const;

  friend bool operator==(const TraceFileError& a, const TraceFileError& b) {
    if (a.kind != b.kind || a.url != b.url) return false;
    return a.kind != Kind::fileTooLarge || (a.actualBytes == b.actualBytes && a.maxBytes == b.maxBytes);
  }
};

struct TraceFileReader {
  // The size the application reads at most.
  static constexpr std::int64_t kApplicationMaxFileSizeBytes = 52'428'800;

  std::int64_t maxFileSizeBytes = kApplicationMaxFileSizeBytes;

  // The whole content of the file. Only regular files are read (a symlink to one is fine); a folder,
  // FIFO or device fails with readFailed without blocking, and never more than the cap plus one byte
  // is read, so a file that grows past the cap after the size check still fails with fileTooLarge.
  std::expected<std::string, TraceFileError> read(const TraceFileReference& file) const;
};

}  // namespace zolva::tracekit

template <>
struct std::hash<zolva::tracekit::TraceFileReference> {
  std::size_t operator()(const zolva::tracekit::TraceFileReference& r) const noexcept {
    std::size_t h = std::hash<std::string>{}(r.url.native());
    h ^= std::hash<std::string>{}(r.fileName) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<double>{}(r.timestamp) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
  }
};
