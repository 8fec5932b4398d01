/*
 * Content goes to a temporary file in the traces folder, is flushed and closed, and only then gets
 * its numeric name, by hard link or by a rename that refuses to replace. The order matters: the
 * name must come last, or a reader could open partial content. Each error return after the
 * temporary file exists goes through the lambda that unlinks it.
 */
#include "ZolvaTraceKit/TraceFileWriter.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "Platform/Foundation/Date.h"

namespace zolva::tracekit {

namespace fs = std::filesystem;

std::uint64_t TraceFileWriter::currentMillis() {
  double millis = std::floor(platform::foundation::currentDate() * 1000.0);
  // A clock before 2001 gives 0, because converting a negative double to an unsigned integer is
  // undefined.
  return millis > 0 ? static_cast<std::uint64_t>(millis) : 0;
}

namespace {

std::error_code lastError() { return std::error_code(errno, std::generic_category()); }

// Claims `target` for the already written `temp` without replacing anything; EEXIST when taken.
int claimName(const fs::path& temp, const fs::path& target, bool& renamed) {
  renamed = false;
  if (::link(temp.c_str(), target.c_str()) == 0) return 0;
  int error = errno;
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  // File systems without hard links can still rename without replacing.
  if (error == EPERM || error == EOPNOTSUPP || error == EMLINK) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      renamed = true;
      return 0;
    }
    error = errno;
  }
#endif
  return error;
}

}  // namespace

std::expected<TraceFileReference, std::error_code> TraceFileWriter::writeNewFile(
    std::string_view content, std::optional<std::uint64_t> millis) const {
  return writeNewFile(std::span<const std::string_view>(&content, 1), millis);
}

std::expected<TraceFileReference, std::error_code> TraceFileWriter::writeNewFile(
    std::span<const std::string_view> pieces, std::optional<std::uint64_t> millis) const {
  std::error_code ec;
  fs::create_directories(tracesDirectoryURL, ec);
  if (ec) return std::unexpected(ec);

  // The leading dot makes listTraceFolder skip the temporary file, and sharing the folder keeps
  // the link or rename within one file system.
  std::string pattern = (tracesDirectoryURL / ".trace-write-XXXXXX").string();
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return std::unexpected(lastError());
  const fs::path temp = pattern;
  auto abandon = [&](std::error_code error) {
    ::unlink(temp.c_str());
    return std::unexpected(error);
  };

  for (const std::string_view piece : pieces) {
    std::size_t written = 0;
    while (written < piece.size()) {
      // A write may take fewer bytes than asked, so the next pass resumes at the count so far.
      ssize_t n = ::write(fd, piece.data() + written, piece.size() - written);
      if (n < 0) {
        if (errno == EINTR) continue;
        auto error = lastError();
        ::close(fd);
        return abandon(error);
      }
      written += static_cast<std::size_t>(n);
    }
  }
  // The descriptor is closed whether or not the flush worked.
  const std::error_code flushed = ::fsync(fd) != 0 ? lastError() : std::error_code();
  // A flush error wins: close's own error is reported only when fsync succeeded.
  if (::close(fd) != 0 && !flushed) return abandon(lastError());
  if (flushed) return abandon(flushed);

  std::uint64_t number = millis ? *millis : currentMillis();
  // Bounded: a folder with this many consecutive names taken is not a live traces folder.
  for (int attempt = 0; attempt < 100000; ++attempt, ++number) {
    std::string name = std::to_string(number);
    fs::path target = tracesDirectoryURL / name;
    bool renamed = false;
    int error = claimName(temp, target, renamed);
    if (error == 0) {
      // A link leaves the file under both names, so the temporary one is removed; a rename has
      // already consumed it.
      if (!renamed) ::unlink(temp.c_str());
      // The timestamp follows the claimed name: asked for 5000 with 5000 and 5001 taken, this
      // returns "5002" and 5.002 seconds.
      return TraceFileReference{target, name, static_cast<double>(number) / 1000.0};
    }
    if (error != EEXIST) return abandon(std::error_code(error, std::generic_category()));
    // Stops before the increment would wrap to 0 and claim the earliest possible name.
    if (number == UINT64_MAX) break;
  }
  return abandon(std::make_error_code(std::errc::file_exists));
}

}  // namespace zolva::tracekit
