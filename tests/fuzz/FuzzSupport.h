#pragma once

// Small helpers the fuzz targets share: a scratch folder in memory-backed storage, and a check that
// fails loudly (libFuzzer reports the abort with its input).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace skorvel::fuzz {

// Aborts with `what` when `condition` does not hold.
inline void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// A folder of this process, on tmpfs when the machine has one (flushes there cost nothing).
inline const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                              : std::filesystem::temp_directory_path();
    auto path = base / ("skorvel-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path, ec);
    return path;
  }();
  // Removed again when the fuzzer exits.
  static const struct Remover {
    ~Remover() {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  } remover;
  return folder;
}

// Empties the scratch folder (what one input left behind).
inline void clearScratchFolder() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), ec)) {
    std::filesystem::remove_all(entry.path(), ec);
  }
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace skorvel::fuzz
