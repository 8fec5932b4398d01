#include "Skorvel/Ingestion/Receiver/FolderSyncGroup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "Platform/Services/AtomicFile.h"

namespace skorvel {

std::error_code FolderSyncGroup::flush() const {
  if (scope_ == Scope::entries) return platform::services::AtomicFile::flushFolder(folder_);
  const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::error_code(errno, std::generic_category());
  std::error_code error;
  // Writes back every file of this file system and waits for the device: one durable point for all
  // the files written before it began.
  if (::syncfs(fd) != 0) error = std::error_code(errno, std::generic_category());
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
    const std::error_code error = flush();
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
