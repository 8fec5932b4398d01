#pragma once

// Tells the application, on the main thread, that the entries of one folder changed, folding a
// burst of changes into one notification a quiet period after its last event. It never reads the
// folder.

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Concurrency/SerialQueue.h"
#include "Platform/Services/FolderEvents.h"

namespace skorvel {

struct TraceDirectoryWatchError {
  std::string folderName;
  // The file-read permission text, whatever the cause of the failed open.
  std::string description() const;
};

// Collaborators, injectable for tests (a manual executor for both, with its virtual clock).
struct TraceDirectoryWatcherEnvironment {
  platform::concurrency::Executor* queue = nullptr;         // events and the debounce; own queue if unset
  platform::concurrency::Executor* mainExecutor = nullptr;  // callbacks; the main executor if unset
};

class TraceDirectoryWatcher : public std::enable_shared_from_this<TraceDirectoryWatcher> {
 public:
  using Environment = TraceDirectoryWatcherEnvironment;

  static std::shared_ptr<TraceDirectoryWatcher> make(std::filesystem::path directoryURL, int debounceMilliseconds,
                                                     std::function<void()> onChange, Environment environment = {});
  ~TraceDirectoryWatcher();

  // Main thread. Does nothing when already watching.
  std::expected<void, TraceDirectoryWatchError> start();
  // Main thread. A notification already posted still arrives.
  void stop();
  bool isWatching() const { return watching_.load(); }

  // Called on the main thread when the watched folder was deleted or moved away; the watcher has
  // stopped by then (the change itself is still reported through onChange).
  std::function<void()> onFolderLost;

  const std::filesystem::path& directoryURL() const { return directoryURL_; }
  // Events taken so far (queue only; for tests that need to know an event has arrived).
  std::uint64_t receivedEventCount() const { return eventCount_.load(); }

 private:
  TraceDirectoryWatcher(std::filesystem::path directoryURL, int debounceMilliseconds, std::function<void()> onChange,
                        Environment environment);

  void handleEvent(std::uint64_t session, const platform::services::FolderEvent& event);
  void scheduleCallback();
  platform::concurrency::Executor& queue();
  platform::concurrency::Executor& mainExecutor();

  std::filesystem::path directoryURL_;
  std::function<void()> onChange_;
  int debounceMilliseconds_;
  Environment environment_;
  std::unique_ptr<platform::concurrency::SerialQueue> ownQueue_;

  mutable std::mutex mutex_;
  std::unique_ptr<platform::services::FolderEvents> source_;
  std::atomic<bool> watching_{false};
  std::atomic<std::uint64_t> session_{0};
  std::atomic<std::uint64_t> eventCount_{0};
  std::uint64_t pendingGeneration_ = 0;  // queue only
};

}  // namespace skorvel
