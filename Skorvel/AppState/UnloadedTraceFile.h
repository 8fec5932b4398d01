#pragma once

#include <string>

namespace skorvel {

// A file of the traces folder that the last load did not turn into traces, with its reason in a
// user's words.
struct UnloadedTraceFile {
  std::string fileName;
  std::string reason;

  friend bool operator==(const UnloadedTraceFile&, const UnloadedTraceFile&) = default;
};

}  // namespace skorvel
