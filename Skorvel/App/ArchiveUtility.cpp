/*
 * Reduces the outcomes of zipping a folder to two error values, and offers the work in a blocking
 * form and a suspending one that hands the first to a worker.
 */
#include "Skorvel/App/ArchiveUtility.h"

#include "Platform/Services/ZipArchive.h"

namespace skorvel {

std::expected<void, ArchiveError> ArchiveUtility::makeZipNow(const std::filesystem::path& source,
                                                             const std::filesystem::path& destination) {
  auto result = platform::services::ZipArchive::zipFolder(source, destination);
  if (result) return {};
  // A source that exists but is not a folder counts as missing too; the remaining failures become
  // writeFailed.
  switch (result.error()) {
    case platform::services::ZipError::sourceMissing:
    case platform::services::ZipError::sourceNotAFolder: return std::unexpected(ArchiveError::sourceMissing);
    default: return std::unexpected(ArchiveError::writeFailed);
  }
}

platform::concurrency::Task<std::expected<void, ArchiveError>> ArchiveUtility::makeZip(
    std::filesystem::path source, std::filesystem::path destination) {
  auto job = [source = std::move(source), destination = std::move(destination)] {
    return makeZipNow(source, destination);
  };
  co_return co_await platform::concurrency::runOnWorker(std::move(job));
}

}  // namespace skorvel
