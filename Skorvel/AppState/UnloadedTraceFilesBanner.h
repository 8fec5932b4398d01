#pragma once

#include <cstddef>
#include <string>

#include <fmt/format.h>

namespace skorvel {

// The banner a trace load shows for its unloaded files: "2 trace files could not be loaded.".
inline std::string unloadedTraceFilesBanner(std::size_t count) {
  return fmt::format("{} trace {} could not be loaded.", count, count == 1 ? "file" : "files");
}

}  // namespace skorvel
