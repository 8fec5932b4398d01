#include "Skorvel/Ingestion/Receiver/FolderSyncGroup.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace skorvel {

std::error_code FolderSyncGroup::flushFolder() const {
  int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::error_code(errno, std::generic_category());
  std::error_code error;
  // Some file systems cannot flush a folder at all; their entries are as durable as they get.
  if (::fsync(fd) != 0 && errno != EINVAL) error = std::error_code(errno, std::generic_category());
  ::close(fd);
  return error;
}

std::expected<void, std::error_code> FolderSyncGroup::sync() {
  std::unique_lock lock(mutex_);
  if (!next_) next_ = std::make_shared<Round>();
  const std::shared_ptr<Round> mine = next_;
  while (!mine->done) {
    if (flushing_) {
      finished_.wait(lock);
      continue;
    }
    // Lead this round; callers arriving from now on wait for the following one, since the flush
    // may already have passed their entries.
    flushing_ = true;
    next_.reset();
    lock.unlock();
    const std::error_code error = flushFolder();
    lock.lock();
    mine->done = true;
    mine->error = error;
    flushing_ = false;
    ++flushes_;
    finished_.notify_all();
  }
  if (mine->error) return std::unexpected(mine->error);
  return {};
}

std::size_t FolderSyncGroup::flushCount() const {
  std::lock_guard lock(mutex_);
  return flushes_;
}

}  // namespace skorvel
