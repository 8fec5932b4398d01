/*
 * Appends time-stamped lines to a size-limited log file without making the caller wait for the
 * disk. info() and error() add a level tag and go through writeLine(), which posts a job to a
 * serial queue; writeLineNow() skips the queue and writes on the calling thread. Both paths end in
 * Impl::write(), where one mutex covers rotation, opening and writing. The file handle is opened
 * on demand and closed by rotation.
 */
#include "Skorvel/App/AppLog.h"

#include "Platform/Foundation/LogField.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>

#include "Platform/Concurrency/SerialQueue.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Services/StandardFolders.h"

namespace skorvel {

namespace fs = std::filesystem;

struct AppLog::Impl {
  Impl(fs::path file, std::uint64_t maxSize) : fileURL(std::move(file)), maxLogSize(maxSize) {}
  ~Impl() { closeHandle(); }

  const fs::path fileURL;
  const std::uint64_t maxLogSize;
  platform::concurrency::SerialQueue queue{"skorvel.applog"};
  // Only touched by the queue's jobs, or under writeMutex by writeLineNow.
  int handle = -1;
  std::mutex writeMutex;

  void closeHandle() {
    if (handle >= 0) ::close(handle);
    handle = -1;
  }

  fs::path sibling(const char* suffix) const { return fs::path(fileURL.string() + suffix); }

  // Runs before each line, so the file can pass the limit by the last line written. With a limit
  // of 5,000,000 bytes, a file of exactly that size stays and one of 5,000,001 is moved aside.
  void rotateIfNeeded() {
    std::error_code ec;
    if (!fs::exists(fileURL, ec)) return;
    auto size = fs::file_size(fileURL, ec);
    if (ec || size <= maxLogSize) return;
    // An open descriptor follows a renamed file, so without this the next lines would still land
    // in ".1".
    closeHandle();
    // Oldest first: ".2" goes, ".1" becomes ".2", then the live file becomes ".1". Another order
    // would overwrite a file that should be kept.
    fs::remove(sibling(".2"), ec);
    if (fs::exists(sibling(".1"), ec)) fs::rename(sibling(".1"), sibling(".2"), ec);
    fs::rename(fileURL, sibling(".1"), ec);
  }

  bool ensureHandle() {
    if (handle >= 0) return true;
    std::error_code ec;
    fs::create_directories(fileURL.parent_path(), ec);
    if (ec) return false;
    int fd = ::open(fileURL.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    handle = fd;
    return true;
  }

  void write(const std::string& line) {
    std::lock_guard lock(writeMutex);
    rotateIfNeeded();
    if (!ensureHandle()) return;
    std::string text = platform::foundation::iso8601(platform::foundation::currentDate());
    text += ' ';
    text += line;
    text += '\n';
    // The file is opened without O_APPEND, so a reopened file starts at offset 0 and would be
    // overwritten from its beginning.
    if (::lseek(handle, 0, SEEK_END) < 0) return;
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
      ssize_t written = ::write(handle, data, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;  // a failed write loses the line only
      data += written;
      left -= static_cast<std::size_t>(written);
    }
  }
};

AppLog& AppLog::shared() {
  static AppLog log(defaultLogFileURL());
  return log;
}

fs::path AppLog::defaultLogFileURL() {
  fs::path caches = platform::services::StandardFolders::caches();
  if (caches.empty()) caches = platform::services::StandardFolders::temporary();
  return caches / "Skorvel" / "logs" / "Skorvel.log";
}

AppLog::AppLog(fs::path fileURL, std::uint64_t maxLogSize)
    : impl_(std::make_shared<Impl>(std::move(fileURL), maxLogSize)) {}

AppLog::~AppLog() { flush(); }

const fs::path& AppLog::fileURL() const { return impl_->fileURL; }

void AppLog::info(std::string message) { writeLine("[INFO] " + message); }
void AppLog::error(std::string message) { writeLine("[ERROR] " + message); }

void AppLog::writeLine(std::string line) {
  // The job holds its own reference to Impl, which therefore outlives any line still waiting in
  // the queue.
  impl_->queue.post([impl = impl_, line = std::move(line)] { impl->write(line); });
}

void AppLog::writeLineNow(const std::string& line) { impl_->write(line); }

void AppLog::flush() {
  // On the queue's own thread the job posted below could not run until this call returned, so
  // waiting would never end.
  if (impl_->queue.isCurrent()) return;
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  impl_->queue.post([&] {
    // The job uses locals of flush() by reference. Notifying under the lock keeps flush() from
    // returning and destroying them too early.
    std::lock_guard lock(mutex);
    finished = true;
    done.notify_one();
  });
  std::unique_lock lock(mutex);
  done.wait(lock, [&] { return finished; });
}

std::string AppLog::field(std::string_view value) { return platform::foundation::logLineField(value); }

}  // namespace skorvel
