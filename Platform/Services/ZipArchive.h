#pragma once

#include <expected>
#include <filesystem>
#include <string_view>

namespace platform::services {

enum class ZipError { sourceMissing, sourceNotAFolder, destinationNotWritable, readFailed, writeFailed };

constexpr std::string_view description(ZipError error) {
    switch (error) {
        case ZipError::sourceMissing: return "The folder to archive doesn't exist.";
        case ZipError::sourceNotAFolder: return "The item to archive is not a folder.";
        case ZipError::destinationNotWritable: return "The archive couldn't be saved in that location.";
        case ZipError::readFailed: return "A file in the folder couldn't be read.";
        case ZipError::writeFailed: return "The archive couldn't be written.";
    }
    return "";
}

// Zip archives made with libzip.
class ZipArchive {
public:
    // Archives `folder` with the folder itself as the single top-level entry ("name/file", ...).
    // The archive is written to a temporary file beside `destination` and renamed into place, so
    // a failure leaves neither a partial archive nor a changed destination. Symbolic links are
    // not followed and not stored. Blocks: run it on a worker.
    static std::expected<void, ZipError> zipFolder(const std::filesystem::path& folder,
                                                   const std::filesystem::path& destination);
};

}  // namespace platform::services
