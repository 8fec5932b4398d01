#pragma once

// Turns a folder into a zip archive whose single top-level entry is the folder itself. The archive
// is written beside the destination and renamed into place, so a failure leaves no partial
// archive and an existing file untouched.

#include <expected>
#include <filesystem>
#include <string_view>

#include "Platform/Concurrency/Task.h"

namespace skorvel {

enum class ArchiveError { sourceMissing, writeFailed };

constexpr std::string_view description(ArchiveError error) {
  switch (error) {
    case ArchiveError::sourceMissing: return "The folder to archive could not be found.";
    case ArchiveError::writeFailed: return "The archive could not be written.";
  }
  return "";
}

class ArchiveUtility {
public:
  ArchiveUtility() = delete;

  // Blocks; call from a worker.
  static std::expected<void, ArchiveError> makeZipNow(const std::filesystem::path& source,
                                                      const std::filesystem::path& destination);
  // Runs on the shared worker pool; the calling task is suspended meanwhile.
  static platform::concurrency::Task<std::expected<void, ArchiveError>> makeZip(std::filesystem::path source,
                                                                                std::filesystem::path destination);
};

}  // namespace skorvel
