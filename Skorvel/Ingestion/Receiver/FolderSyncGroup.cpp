#include "Skorvel/Ingestion/Receiver/FolderSyncGroup.h"

#include "Platform/Services/AtomicFile.h"

namespace skorvel {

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
    const std::error_code error = platform::services::AtomicFile::flushFolder(folder_);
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
