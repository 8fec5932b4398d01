#include "ZolvaTraceKit/TraceFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "Platform/Foundation/NumberText.h"
#include "ZolvaTraceKit/TraceFilesDetail.h"

namespace zolva::tracekit {

namespace fs = std::filesystem;

std::string fileUrlText(const fs::path& path) {
  std::string absolute = path.is_absolute() ? path.string() : (fs::current_path() / path).string();
  std::string out = "file://";
  out.reserve(out.size() + absolute.size());
  constexpr std::string_view kAllowed = "-._~!$&'()*+,;=:@/";
  for (unsigned char c : absolute) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        kAllowed.find(static_cast<char>(c)) != std::string_view::npos) {
      out.push_back(static_cast<char>(c));
    } else {
      out += fmt::format("%{:02X}", static_cast<unsigned>(c));
    }
  }
  return out;
}

fs::path TraceFileLocator::defaultTracesDirectoryURL() {
  fs::path caches;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
    caches = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    caches = fs::path(home) / ".cache";
  } else {
    std::error_code ec;
    caches = fs::temp_directory_path(ec);
    if (ec) caches = "/tmp";
  }
  return caches / "opentelemetry" / "zolva" / "traces";
}

std::optional<TelemetryDate> TraceFileLocator::traceFileNameTimestamp(std::string_view name) {
  bool negative = false;
  if (!name.empty() && (name.front() == '+' || name.front() == '-')) {
    negative = name.front() == '-';
    name.remove_prefix(1);
  }
  if (name.empty()) return std::nullopt;
  auto value = platform::foundation::parseUInt64(name);
  if (!value) return std::nullopt;
  if (negative && *value != 0) return std::nullopt;
  return static_cast<double>(*value) / 1000.0;
}

std::expected<TraceFolderListing, std::error_code> TraceFileLocator::listTraceFolder() const {
  std::error_code ec;
  if (!fs::exists(tracesDirectoryURL, ec)) {
    if (!ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
      return TraceFolderListing{};
    }
    return std::unexpected(ec);
  }
  fs::directory_iterator it(tracesDirectoryURL, ec);
  if (ec) return std::unexpected(ec);
  TraceFolderListing listing;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    auto timestamp = traceFileNameTimestamp(name);
    if (!timestamp) {
      // Folders are left alone; a file (or a link to one) under another name is reported.
      std::error_code typeError;
      if (it->is_regular_file(typeError)) listing.otherFiles.push_back(it->path());
      continue;
    }
    listing.traceFiles.push_back(TraceFileReference{it->path(), std::move(name), *timestamp});
  }
  if (ec) return std::unexpected(ec);
  std::stable_sort(listing.traceFiles.begin(), listing.traceFiles.end(),
                   [](const TraceFileReference& a, const TraceFileReference& b) { return a.timestamp < b.timestamp; });
  std::sort(listing.otherFiles.begin(), listing.otherFiles.end());
  return listing;
}

std::expected<std::vector<TraceFileReference>, std::error_code> TraceFileLocator::listTraceFiles() const {
  auto listing = listTraceFolder();
  if (!listing) return std::unexpected(listing.error());
  return std::move(listing->traceFiles);
}

std::string TraceFileError::description() const {
  switch (kind) {
    case Kind::fileMissing: return fmt::format("fileMissing({})", fileUrlText(url));
    case Kind::fileTooLarge:
      return fmt::format("fileTooLarge({}, actualBytes: {}, maxBytes: {})", fileUrlText(url), actualBytes, maxBytes);
    case Kind::readFailed: return fmt::format("readFailed({})", fileUrlText(url));
  }
  return fmt::format("readFailed({})", fileUrlText(url));
}


namespace detail {

// A buffer for a large file is fresh memory on every load, and faulting it in a page of 4 KB at a
// time costs more than reading into it; huge pages, where the system offers them on request, take
// that in steps of 2 MB.
template <typename Buffer>
void adviseHugePages(Buffer& buffer) {
  constexpr std::size_t kHuge = 2u << 20;
  if (buffer.capacity() < 4 * kHuge) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
  const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t last = (begin + buffer.capacity()) & ~(kHuge - 1);
  if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

std::expected<OpenedTraceFile, TraceFileError> openTraceFile(const TraceFileReference& file,
                                                           std::int64_t maxFileSizeBytes, int folder) {
  const fs::path& path = file.url;
  // Non-blocking open so that a FIFO never stalls us; whatever is not a regular file is refused below
  // before a byte is read.
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  OpenedTraceFile opened(folder >= 0 ? ::openat(folder, file.fileName.c_str(), kFlags) : ::open(path.c_str(), kFlags),
                         path);
  if (opened.fd() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::unexpected(TraceFileError::fileMissing(path));
    return std::unexpected(TraceFileError::readFailed(path));
  }
  struct stat st {};
  if (::fstat(opened.fd(), &st) != 0) return std::unexpected(TraceFileError::readFailed(path));
  const std::int64_t size = static_cast<std::int64_t>(st.st_size);
  // A folder's size says nothing about content (and differs between file systems), so the type is
  // checked before the size.
  if (!S_ISREG(st.st_mode)) return std::unexpected(TraceFileError::readFailed(path));
  if (size > maxFileSizeBytes) return std::unexpected(TraceFileError::fileTooLarge(path, size, maxFileSizeBytes));
  opened.size_ = size;
  return opened;
}

OpenedTraceFile::OpenedTraceFile(OpenedTraceFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), path_(other.path_) {}

OpenedTraceFile::~OpenedTraceFile() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

template <typename Buffer>
std::expected<void, TraceFileError> appendOpened(const OpenedTraceFile& file, std::int64_t maxFileSizeBytes, Buffer& out,
                                                 std::size_t tailroom) {
  const fs::path& path = file.path();
  const int fd = file.fd();
  const std::int64_t cap = std::max<std::int64_t>(maxFileSizeBytes, 0);
  const std::int64_t size = file.size();

  // Read at most cap + 1 bytes: one byte beyond the cap proves the file grew past it.
  const std::size_t base = out.size();
  const std::size_t limit = static_cast<std::size_t>(cap) + 1;
  std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(size) + 1, limit);
  std::size_t filled = 0;
  if (out.capacity() < base + want + tailroom) {
    // A fresh buffer of the exact size: growing this one would double its capacity.
    Buffer exact;
    exact.reserve(base + want + tailroom);
    exact.append(out);
    out.swap(exact);
  }
  adviseHugePages(out);
  while (true) {
    if (filled == want) {
      if (want >= limit) break;
      want = std::min<std::size_t>(std::max<std::size_t>(want * 2, 4096), limit);
      out.reserve(base + want + tailroom);
    }
    ssize_t n = 0;
    out.resize_and_overwrite(base + want, [&](char* data, std::size_t) {
      n = ::read(fd, data + base + filled, want - filled);
      return base + filled + (n > 0 ? static_cast<std::size_t>(n) : 0);
    });
    if (n < 0) {
      if (errno == EINTR) continue;
      out.resize(base);
      return std::unexpected(TraceFileError::readFailed(path));
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
    // A short read that ends exactly where the size check said the file ends is its end: asking
    // again only to be told so would cost one more call per file.
    if (filled < want && static_cast<std::int64_t>(filled) == size && size > 0) break;
  }
  if (static_cast<std::int64_t>(filled) > maxFileSizeBytes) {
    struct stat now {};
    std::int64_t actual = static_cast<std::int64_t>(filled);
    if (::fstat(fd, &now) == 0) actual = std::max<std::int64_t>(actual, static_cast<std::int64_t>(now.st_size));
    out.resize(base);
    return std::unexpected(TraceFileError::fileTooLarge(path, actual, maxFileSizeBytes));
  }
  return {};
}

}  // namespace

std::expected<void, TraceFileError> appendOpenedTraceFile(const OpenedTraceFile& file, std::int64_t maxFileSizeBytes,
                                                          TraceFileBuffer& out, std::size_t tailroom) {
  return appendOpened(file, maxFileSizeBytes, out, tailroom);
}

std::expected<void, TraceFileError> appendTraceFile(const TraceFileReference& file, std::int64_t maxFileSizeBytes,
                                                    std::string& out, std::size_t tailroom, int folder) {
  auto opened = openTraceFile(file, maxFileSizeBytes, folder);
  if (!opened) return std::unexpected(opened.error());
  return appendOpened(*opened, maxFileSizeBytes, out, tailroom);
}

}  // namespace detail

std::expected<std::string, TraceFileError> TraceFileReader::read(const TraceFileReference& file) const {
  std::string bytes;
  auto appended = detail::appendTraceFile(file, maxFileSizeBytes, bytes, 0);
  if (!appended) return std::unexpected(appended.error());
  return bytes;
}

}  // namespace zolva::tracekit
