#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

namespace platform::services {

enum class FileWriteError { folderMissing, alreadyExists, permissionDenied, noSpace, noReader, notAFile, failed };

constexpr std::string_view description(FileWriteError error) {
    switch (error) {
        case FileWriteError::folderMissing: return "The folder to write into doesn't exist.";
        case FileWriteError::alreadyExists: return "A file with that name already exists.";
        case FileWriteError::permissionDenied: return "You don't have permission to write the file.";
        case FileWriteError::noSpace: return "There isn't enough space to write the file.";
        case FileWriteError::noReader: return "Nothing is reading from the pipe to write into.";
        case FileWriteError::notAFile: return "The destination is not a file, a pipe or a device that can be written.";
        case FileWriteError::failed: return "The file couldn't be written.";
    }
    return "";
}

// Whole-file writes that readers never see half done: the bytes go to a temporary file in the
// same folder, which is flushed to disk and then renamed over (or linked to) the destination.
// On failure nothing is left behind and an existing destination is untouched.
class AtomicFile {
public:
    // Replaces the destination if it exists; a character device or a pipe there (/dev/null, a FIFO
    // another program reads) is written into instead, as it stands. A pipe that nothing reads fails
    // at once with noReader, and a socket, a block device or a folder with notAFile. `mode` is
    // reduced by the process umask.
    static std::expected<void, FileWriteError> write(const std::filesystem::path& destination,
                                                     std::span<const std::uint8_t> bytes, unsigned mode = 0666);
    static std::expected<void, FileWriteError> write(const std::filesystem::path& destination, std::string_view text,
                                                     unsigned mode = 0666);

    // Claims the name: fails with alreadyExists, leaving the other file alone, when it is taken,
    // even when another writer takes it at the same moment.
    static std::expected<void, FileWriteError> writeNew(const std::filesystem::path& destination,
                                                        std::span<const std::uint8_t> bytes, unsigned mode = 0666);

    // Flushes the folder's own entries (names created, renamed or removed in it) to disk, so that
    // a new name survives a crash. A file system that cannot flush a folder at all counts as done.
    static std::error_code flushFolder(const std::filesystem::path& folder);
};

}  // namespace platform::services
