// Loads the traces folder (the default one, or the folder given as the first argument) and prints
// the traces and failures it holds.

#include <fmt/format.h>

#include <cstdio>
#include <string_view>

#include "Platform/Foundation/Date.h"
#include "ZolvaTraceKit/TraceLoader.h"

using namespace zolva::tracekit;

int main(int argc, char** argv) {
  std::filesystem::path folder = TraceFileLocator::defaultTracesDirectoryURL();
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!arg.starts_with("-")) {
      folder = arg;
      break;
    }
  }
  TraceLoader loader{TraceFileLocator{folder}, TraceFileReader{}, TraceDecoder{}};
  fmt::print("Skorvel: traces folder {}\n", folder.string());
  auto result = loader.loadTracesWithFailures();
  if (!result) {
    fmt::print(stderr, "Cannot list the traces folder: {}\n", result.error().message());
    return 1;
  }
  fmt::print("{} trace file(s) listed, {} read; {} trace(s), {} failure(s)\n", result->totalFileCount,
             result->loadedFileCount, result->traces.size(), result->failures.size());
  for (const Trace& trace : result->traces) {
    fmt::print("  {}  {} span(s)  {:.3f} s  {}{}  {}\n", trace.id(), trace.spanCount(), trace.duration(),
               platform::foundation::iso8601(trace.startTime()), trace.hasError() ? "  error" : "",
               trace.displayName());
  }
  for (const TraceLoadFailure& failure : result->failures) {
    fmt::print("  failed: {}: {}\n", failure.file.filename().string(), description(failure.error));
  }
  return 0;
}
