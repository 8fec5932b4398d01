#pragma once

// Makes the entries just added to one folder durable while sharing the folder flushes between
// callers: whoever calls sync() waits for a flush that began after the call, and every caller that
// arrives while a flush runs is covered by the single next one. Under load, many new trace files
// then cost one folder flush instead of one each.

#include <condition_variable>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

namespace skorvel {

class FolderSyncGroup {
 public:
  explicit FolderSyncGroup(std::filesystem::path folder) : folder_(std::move(folder)) {}
  FolderSyncGroup(const FolderSyncGroup&) = delete;
  FolderSyncGroup& operator=(const FolderSyncGroup&) = delete;

  // Blocks until the folder's entries as of this call are on disk. Safe from any thread.
  std::expected<void, std::error_code> sync();

  // Number of flushes done so far (for tests and benchmarks).
  std::size_t flushCount() const;

 private:
  struct Round {
    bool done = false;
    std::error_code error;
  };

  const std::filesystem::path folder_;
  mutable std::mutex mutex_;
  std::condition_variable finished_;
  std::shared_ptr<Round> next_;  // the round newcomers join; it starts once no flush runs
  bool flushing_ = false;
  std::size_t flushes_ = 0;
};

}  // namespace skorvel
