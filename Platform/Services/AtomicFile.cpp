#include "Platform/Services/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::services {

namespace {

FileWriteError fromErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return FileWriteError::folderMissing;
        case EEXIST: return FileWriteError::alreadyExists;
        case EACCES:
        case EPERM:
        case EROFS: return FileWriteError::permissionDenied;
        case ENOSPC:
        case EDQUOT: return FileWriteError::noSpace;
        default: return FileWriteError::failed;
    }
}

std::string temporarySuffix() {
    static std::atomic<std::uint64_t> counter{0};
    thread_local std::mt19937_64 random{std::random_device{}()};
    return ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1)) + "-" +
           std::to_string(random() & 0xffffffu);
}

struct Temporary {
    std::filesystem::path path;
    int fd = -1;
    bool keep = false;
    ~Temporary() {
        if (fd >= 0) ::close(fd);
        if (!keep && !path.empty()) ::unlink(path.c_str());
    }
};

std::expected<void, FileWriteError> writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(fromErrno(errno));
        }
        written += static_cast<std::size_t>(n);
    }
    return {};
}

// A device or a pipe (/dev/null, /dev/stdout, a FIFO) takes the bytes as they come: a file renamed
// over it would take its place, and every later writer to that name would fill the disk instead.
bool isStream(const std::filesystem::path& destination) {
    struct stat info{};
    return ::stat(destination.c_str(), &info) == 0 &&
           (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

std::expected<void, FileWriteError> writeIntoStream(const std::filesystem::path& destination,
                                                    std::span<const std::uint8_t> bytes) {
    int fd = ::open(destination.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(fromErrno(errno));
    auto written = writeAll(fd, bytes);
    if (::close(fd) != 0 && written) return std::unexpected(fromErrno(errno));
    return written;
}

// Writes the bytes to a fresh temporary file beside `destination` and flushes it.
std::expected<void, FileWriteError> writeTemporary(Temporary& temporary, const std::filesystem::path& destination,
                                                   std::span<const std::uint8_t> bytes, unsigned mode) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::filesystem::path candidate = destination;
        candidate += temporarySuffix();
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            temporary.path = candidate;
            temporary.fd = fd;
            break;
        }
        if (errno != EEXIST) return std::unexpected(fromErrno(errno));
    }
    if (temporary.fd < 0) return std::unexpected(FileWriteError::failed);
    if (auto written = writeAll(temporary.fd, bytes); !written) return written;
    if (::fsync(temporary.fd) != 0) return std::unexpected(fromErrno(errno));
    int fd = temporary.fd;
    temporary.fd = -1;
    if (::close(fd) != 0) return std::unexpected(fromErrno(errno));
    return {};
}

// Best effort: the file itself is already durable and in place, so a failed folder flush does not
// turn a finished write into a failure.
void syncFolder(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    (void)AtomicFile::flushFolder(folder);
}

}  // namespace

std::error_code AtomicFile::flushFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::error_code(errno, std::generic_category());
    std::error_code error;
    if (::fsync(fd) != 0 && errno != EINVAL) error = std::error_code(errno, std::generic_category());
    ::close(fd);
    return error;
}

std::expected<void, FileWriteError> AtomicFile::write(const std::filesystem::path& destination,
                                                      std::span<const std::uint8_t> bytes, unsigned mode) {
    if (isStream(destination)) return writeIntoStream(destination, bytes);
    Temporary temporary;
    if (auto written = writeTemporary(temporary, destination, bytes, mode); !written) return written;
    if (::rename(temporary.path.c_str(), destination.c_str()) != 0) return std::unexpected(fromErrno(errno));
    temporary.keep = true;
    syncFolder(destination);
    return {};
}

std::expected<void, FileWriteError> AtomicFile::write(const std::filesystem::path& destination, std::string_view text,
                                                      unsigned mode) {
    return write(destination, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), mode);
}

std::expected<void, FileWriteError> AtomicFile::writeNew(const std::filesystem::path& destination,
                                                         std::span<const std::uint8_t> bytes, unsigned mode) {
    Temporary temporary;
    if (auto written = writeTemporary(temporary, destination, bytes, mode); !written) return written;
    // Both forms fail when the name exists, so the first of two racing writers wins and the other
    // learns it. Hard links are the fallback for file systems without the no-replace rename.
    if (::renameat2(AT_FDCWD, temporary.path.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) {
        temporary.keep = true;
    } else if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        if (::link(temporary.path.c_str(), destination.c_str()) != 0) return std::unexpected(fromErrno(errno));
    } else {
        return std::unexpected(fromErrno(errno));
    }
    syncFolder(destination);
    return {};
}

}  // namespace platform::services
