#pragma once

// Loads the newest trace files of the traces folder into traces, collecting per file what failed.
// Decodes on the caller's thread and, for more than a file or two, on a few threads of its own that
// end with the load; keeps no state between calls.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "ZolvaTraceKit/Trace.h"
#include "ZolvaTraceKit/TraceDecoder.h"
#include "ZolvaTraceKit/TraceFileProblem.h"
#include "ZolvaTraceKit/TraceFiles.h"

namespace zolva::tracekit {

// What one trace file (or one trace id in it) gave instead of a trace.
using TraceLoadError = std::variant<TraceFileError, TraceDecodingError, TraceModelError>;

// The error's text form: TraceFileError / TraceDecodingError description, or the model error's case name.
std::string description(const TraceLoadError& error);

struct TraceLoadFailure {
  std::filesystem::path file;
  TraceLoadError error;
  TraceFileProblem problem;  // the same in a user's words

  friend bool operator==(const TraceLoadFailure&, const TraceLoadFailure&) = default;
};

// A file of the folder that a load passed over without a failure: one under another name than a
// trace file's, or an empty one.
struct SkippedTraceFolderFile {
  std::filesystem::path file;
  TraceFileProblem problem;

  friend bool operator==(const SkippedTraceFolderFile&, const SkippedTraceFolderFile&) = default;
};

// The words for a read failure or a trace that failed; decoding failures need the file's content
// (diagnoseUndecodedTraceFile).
TraceFileProblem problemOf(const TraceFileError& error);
TraceFileProblem problemOf(TraceModelError error, const TelemetryTraceId& traceId);

struct TraceLoadResult {
  std::vector<Trace> traces;
  std::vector<TraceLoadFailure> failures;
  // Other files by path order, then the empty trace files of the load oldest first.
  std::vector<SkippedTraceFolderFile> skipped;
  std::int64_t loadedFileCount = 0;  // files the load attempted
  std::int64_t totalFileCount = 0;   // files the folder listed
  // The most the load's file buffers and parsers held at once, in bytes (their resident size as the
  // loader estimates it).
  std::size_t peakScratchBytes = 0;
  // The threads that decoded the files, the caller's included.
  std::size_t decodeThreads = 0;
  // Of those, the ones that read with a descriptor table of their own (the load's own threads,
  // where the system allows it).
  std::size_t ownDescriptorTables = 0;
  // The bytes the decode threads grew their heaps by ahead of the spans their files make.
  std::size_t heapGrownBytes = 0;
};

// What a load's file buffers and parsers may hold together unless told otherwise: room for a few
// files of a large trace at once (the 5,000-span files of a trace with 30 attributes a span are
// about 10 MB). A file that needs more than the whole budget is decoded alone.
inline constexpr std::size_t kDefaultTraceLoadScratchBudgetBytes = std::size_t(64) << 20;

struct TraceLoader {
  TraceFileLocator locator;
  TraceFileReader reader;
  TraceDecoder decoder;
  // Bytes the decode threads' buffers and parsers may hold at once.
  std::size_t scratchBudgetBytes = kDefaultTraceLoadScratchBudgetBytes;

  // Loads the newest max(0, maxFiles) files (all when absent), oldest first. Within a file, traces
  // come in the order their trace ids first appear. Fails only when the folder cannot be listed.
  std::expected<TraceLoadResult, std::error_code> loadTracesWithFailures(
      std::optional<std::int64_t> maxFiles = std::nullopt) const;

  // The traces of every file, failures dropped.
  std::expected<std::vector<Trace>, std::error_code> loadTraces() const;
};

}  // namespace zolva::tracekit
