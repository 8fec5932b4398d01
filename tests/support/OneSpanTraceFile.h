#pragma once

// A trace file of one finished span named "chat" with trace id (0, traceLo), written into `folder`
// (created when missing), for tests that load or watch a traces folder.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "ZolvaTraceKit/TelemetrySpanJson.h"

namespace skorvel::test {

inline void writeOneSpanTraceFile(const std::filesystem::path& folder, const std::string& name, std::uint64_t traceLo) {
  std::filesystem::create_directories(folder);
  zolva::tracekit::TelemetrySpan span;
  span.traceId = {0, traceLo};
  span.spanId = {traceLo * 10 + 1};
  span.name = "chat";
  span.startTime = 1000;
  span.endTime = 1001;
  span.hasEnded = true;
  std::ofstream(folder / name) << *zolva::tracekit::encodeTraceFileRun({span});
}

}  // namespace skorvel::test
