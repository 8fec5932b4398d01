#pragma once

// Turns the access-log lines of a local Ollama server's logs into traces, one span and one trace
// per request, so requests of uninstrumented clients show up beside the OTLP traces.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

struct OllamaLogTraceLoadResult {
  std::vector<zolva::tracekit::Trace> traces;  // oldest first
  std::int64_t totalEntries = 0;               // access lines parsed, before the cut
};

struct OllamaLogTraceLoader {
  struct ParsedEntry {
    std::string fileName;
    std::int64_t lineNumber = 0;
    std::string method;
    std::string path;
    std::int64_t statusCode = 0;
    std::string clientIP;
    double duration = 0;                        // seconds
    zolva::tracekit::TelemetryDate endTime = 0;  // local wall-clock time of the line
  };

  // Lines longer than this are cut before they are matched; an access line is far shorter.
  static constexpr std::size_t kMaxLineBytes = 4096;

  // Synchronous; never fails (unreadable folders, files and lines are skipped).
  static OllamaLogTraceLoadResult loadRecent(std::int64_t maxEntries, const std::filesystem::path& logsDirectoryURL);
  // "~/.ollama/logs".
  static std::filesystem::path defaultLogsDirectoryURL();

  static std::vector<std::filesystem::path> serverLogFiles(const std::filesystem::path& folder);
  static std::optional<ParsedEntry> parse(std::string_view line, std::string_view fileName, std::int64_t lineNumber);
  static std::optional<double> parseDuration(std::string_view text);
  // One span per entry. Ids come from the file name and line number, so a line keeps its ids
  // from one load to the next.
  static std::vector<zolva::tracekit::TelemetrySpan> renderSpans(const std::vector<ParsedEntry>& entries);
};

}  // namespace skorvel
