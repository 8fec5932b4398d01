#include "Platform/Services/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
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
        case EPIPE: return FileWriteError::noReader;  // the reader closed its end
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

// What stands at a destination: nothing or a file to replace, a stream that takes the bytes as
// they come, or something no file can stand in for.
enum class Target { file, pipe, device, other };

Target targetAt(const std::filesystem::path& destination) {
    struct stat info{};
    if (::stat(destination.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return Target::file;
    // A device or a pipe (/dev/null, /dev/stdout, a FIFO): a file renamed over it would take its
    // place, and every later writer to that name would fill the disk instead.
    if (S_ISFIFO(info.st_mode)) return Target::pipe;
    if (S_ISCHR(info.st_mode)) return Target::device;
    return Target::other;
}

// A reader that goes away mid-write ends the write with EPIPE rather than the process: the signal
// is held on this thread while it writes, and one it raised is taken back before it is let through.
class HeldBrokenPipe {
public:
    HeldBrokenPipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~HeldBrokenPipe() {
        if (!wasPending_) {
            const timespec none{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    HeldBrokenPipe(const HeldBrokenPipe&) = delete;
    HeldBrokenPipe& operator=(const HeldBrokenPipe&) = delete;

private:
    sigset_t pipe_{};
    sigset_t previous_{};
    bool wasPending_ = false;
};

// Opened without waiting: a FIFO that nothing reads fails at once rather than blocking until a
// reader comes, and a device that waits for a line to come up does not hold the write either. The
// bytes themselves are then written blocking, at the reader's pace.
std::expected<void, FileWriteError> writeIntoStream(const std::filesystem::path& destination, Target target,
                                                    std::span<const std::uint8_t> bytes) {
    const bool pipe = target == Target::pipe;
    int fd = ::open(destination.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(pipe && errno == ENXIO ? FileWriteError::noReader : fromErrno(errno));
    struct stat info{};
    if (::fstat(fd, &info) != 0 || (pipe ? !S_ISFIFO(info.st_mode) : !S_ISCHR(info.st_mode))) {
        // Something else took the name between the look and the open.
        ::close(fd);
        return std::unexpected(FileWriteError::notAFile);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        return std::unexpected(fromErrno(error));
    }
    std::expected<void, FileWriteError> written;
    {
        HeldBrokenPipe held;
        written = writeAll(fd, bytes);
    }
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
    switch (const Target target = targetAt(destination)) {
        case Target::pipe:
        case Target::device: return writeIntoStream(destination, target, bytes);
        case Target::other: return std::unexpected(FileWriteError::notAFile);
        case Target::file: break;
    }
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
