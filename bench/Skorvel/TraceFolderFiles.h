#pragma once

// Writes one run of spans into a traces folder as the receiver would, in files of `perFile`
// spans each, named by consecutive times from `firstName` (milliseconds since 2001, in 2032 unless
// given); returns the bytes written. Aborts when a file cannot be
// written, since a benchmark over a partial folder would measure something else.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "ZolvaTraceKit/TraceFileWriter.h"

namespace skorvel::bench {

inline std::size_t writeRunInFiles(const std::filesystem::path& folder, std::span<const zolva::tracekit::TelemetrySpan> run,
                                   std::size_t perFile, std::int64_t firstName = 1'000'000'000'000) {
  namespace tk = zolva::tracekit;
  const tk::TraceFileWriter writer{folder};
  std::size_t bytes = 0;
  for (std::size_t first = 0, f = 0; first < run.size(); first += perFile, ++f) {
    const std::vector<tk::TelemetrySpan> batch(run.begin() + long(first), run.begin() + long(std::min(run.size(), first + perFile)));
    const auto content = tk::encodeTraceFileRun(batch);
    if (!content || !writer.writeNewFile(*content, std::uint64_t(firstName) + f)) std::abort();
    bytes += content->size();
  }
  return bytes;
}

}  // namespace skorvel::bench
