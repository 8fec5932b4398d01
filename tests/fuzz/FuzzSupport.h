#pragma once

// Small helpers the fuzz targets share: a scratch folder in memory-backed storage, and a check that
// fails loudly (libFuzzer reports the abort with its input).

#include <algorithm>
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

// A text the seed corpora of the reply decoders put into string values and unknown keys. It is a
// plain identifier, so only the check below (never the key-path grammar) can catch it in an error.
inline constexpr std::string_view valueMarker = "fuzzmarker_q7x";

// Whether `path` names wire keys only: identifiers joined by "." with "[n]" indexes after them,
// or nothing (the body itself).
inline bool isWireKeyPath(std::string_view path) {
  auto isKeyCharacter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  std::size_t i = 0;
  bool expectKey = true;
  while (i < path.size()) {
    if (expectKey) {
      const std::size_t start = i;
      while (i < path.size() && isKeyCharacter(path[i])) ++i;
      if (i == start || i - start > 64) return false;
      expectKey = false;
    } else if (path[i] == '.') {
      ++i;
      expectKey = true;
    } else if (path[i] == '[') {
      const std::size_t start = ++i;
      while (i < path.size() && path[i] >= '0' && path[i] <= '9') ++i;
      if (i == start || i >= path.size() || path[i] != ']') return false;
      ++i;
    } else {
      return false;
    }
  }
  return !expectKey || path.empty();
}

// What a decoding error must hold: it names a wire key path and never carries a value of the input
// (the marker stands for any value, so inputs that keep it check this exactly).
inline void requireValueFreeError(std::string_view path, std::string_view text) {
  require(isWireKeyPath(path), "a decoding error names a wire key path");
  require(text.find(valueMarker) == std::string_view::npos, "a decoding error quotes no value of the body");
}

// A decoding error's wire key path, by whichever name its decoder gives the member.
template <class Error>
std::string_view errorKeyPath(const Error& error) {
  if constexpr (requires { error.path; })
    return error.path;
  else
    return error.key;
}

// Decodes `body` twice: both outcomes must be the same, and a failure must name a wire key path
// and quote no value of the body. Gives the first outcome.
template <class Decode>
auto decodeTwice(std::string_view body, const Decode& decode) {
  auto first = decode(body);
  require(first == decode(body), "decoding the same body twice gives the same outcome");
  if (!first) requireValueFreeError(errorKeyPath(first.error()), first.error().description());
  return first;
}

// How many JSON objects a body can hold at most: each record of a decoded list is one.
inline std::size_t objectBound(std::string_view body) {
  return static_cast<std::size_t>(std::count(body.begin(), body.end(), '{'));
}

}  // namespace skorvel::fuzz
