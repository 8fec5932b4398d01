/*
 * Watches one folder and reports its changes on the main executor after a quiet period. Events
 * arrive on the queue, where handleEvent() counts them and scheduleCallback() arms a delayed
 * check; only the check belonging to the latest event posts onChange. A session number, advanced
 * by start() and stop(), makes leftovers of an earlier session recognisable, and a generation
 * number does the same for superseded checks. Callbacks hold the watcher weakly, so pending work
 * never extends its life for longer than one call.
 */
#include "Skorvel/Ingestion/Watcher/TraceDirectoryWatcher.h"

#include <chrono>
#include <utility>

namespace skorvel {

namespace ps = platform::services;
namespace pc = platform::concurrency;

std::string TraceDirectoryWatchError::description() const {
  return "The file \u201c" + folderName + "\u201d couldn\u2019t be opened because you don\u2019t have permission to view it.";
}

TraceDirectoryWatcher::TraceDirectoryWatcher(std::filesystem::path directoryURL, int debounceMilliseconds,
                                             std::function<void()> onChange, Environment environment)
    : directoryURL_(std::move(directoryURL)),
      onChange_(std::move(onChange)),
      debounceMilliseconds_(debounceMilliseconds),
      environment_(environment) {
  // queue() dereferences either the injected queue or this one, so one of the two must exist
  // before start() is called.
  if (!environment_.queue) ownQueue_ = std::make_unique<pc::SerialQueue>("com.zolva.Skorvel.TraceDirectoryWatcher");
}

std::shared_ptr<TraceDirectoryWatcher> TraceDirectoryWatcher::make(std::filesystem::path directoryURL,
                                                                   int debounceMilliseconds,
                                                                   std::function<void()> onChange,
                                                                   Environment environment) {
  // The constructor is private, which rules out make_shared. Shared ownership is required, since
  // weak_from_this() gives the callbacks their link to the watcher.
  return std::shared_ptr<TraceDirectoryWatcher>(
      new TraceDirectoryWatcher(std::move(directoryURL), debounceMilliseconds, std::move(onChange), environment));
}

TraceDirectoryWatcher::~TraceDirectoryWatcher() { stop(); }

pc::Executor& TraceDirectoryWatcher::queue() { return environment_.queue ? *environment_.queue : *ownQueue_; }

pc::Executor& TraceDirectoryWatcher::mainExecutor() {
  return environment_.mainExecutor ? *environment_.mainExecutor : pc::mainExecutor();
}

std::expected<void, TraceDirectoryWatchError> TraceDirectoryWatcher::start() {
  std::lock_guard lock(mutex_);
  if (source_) return {};
  auto source = ps::FolderEvents::make();
  const std::uint64_t session = ++session_;
  // The watcher owns the source, so a strong capture here would form a cycle and keep both alive.
  std::weak_ptr<TraceDirectoryWatcher> weak = weak_from_this();
  auto started = source->start(directoryURL_, queue(), [weak, session](const ps::FolderEvent& event) {
    if (auto self = weak.lock()) self->handleEvent(session, event);
  });
  if (!started) return std::unexpected(TraceDirectoryWatchError{directoryURL_.filename().string()});
  source_ = std::move(source);
  watching_ = true;
  return {};
}

void TraceDirectoryWatcher::stop() {
  std::unique_ptr<ps::FolderEvents> source;
  {
    std::lock_guard lock(mutex_);
    // Moved out under the lock but stopped after it is released, so a handleEvent() that needs the
    // mutex is not blocked by source->stop().
    source = std::move(source_);
    ++session_;  // events and debounce checks of the old session are dropped
    watching_ = false;
  }
  if (source) source->stop();
}

void TraceDirectoryWatcher::handleEvent(std::uint64_t session, const ps::FolderEvent& event) {
  if (session != session_.load()) return;
  ++eventCount_;
  scheduleCallback();
  if (event.kind == ps::FolderEventKind::folderRemoved || event.kind == ps::FolderEventKind::folderMoved) {
    // The path no longer names the folder we watch: stop, and say so, rather than go on claiming to
    // watch it.
    std::unique_ptr<ps::FolderEvents> source;
    {
      // Unlike stop(), this leaves the session number alone, so the check armed just above still
      // delivers the final onChange. With source_ empty, start() can be called again.
      std::lock_guard lock(mutex_);
      source = std::move(source_);
      watching_ = false;
    }
    if (source) source->stop();
    mainExecutor().post([weak = weak_from_this()] {
      if (auto self = weak.lock(); self && self->onFolderLost) self->onFolderLost();
    });
  }
}

void TraceDirectoryWatcher::scheduleCallback() {
  // Re-arming leaves the earlier check in place; it finds a newer generation and does nothing.
  const std::uint64_t generation = ++pendingGeneration_;
  const std::uint64_t session = session_.load();
  // With a 200 ms delay and events at 0 and 150 ms, checks run at 200 and 350 ms. The first finds
  // generation 2 instead of 1 and returns; the second posts the single notification.
  queue().postAfter(std::chrono::milliseconds(debounceMilliseconds_),
                    [weak = weak_from_this(), generation, session] {
                      auto self = weak.lock();
                      if (!self || generation != self->pendingGeneration_) return;
                      // stop() withdraws an armed notification (a lost folder does not).
                      if (session != self->session_.load()) return;
                      // The weak pointer is locked again on the main executor, because the watcher
                      // may be destroyed between this post and its run.
                      self->mainExecutor().post([weak] {
                        if (auto watcher = weak.lock(); watcher && watcher->onChange_) watcher->onChange_();
                      });
                    });
}

}  // namespace skorvel
