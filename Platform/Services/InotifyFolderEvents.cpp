/*
 * Watches one folder through inotify on a thread of its own and turns kernel records into
 * FolderEvents posted to the caller's executor. start() opens an inotify descriptor and an eventfd
 * and hands both to the thread. stop() wakes the thread through the eventfd, joins it and closes
 * the eventfd; the thread closes the inotify descriptor itself. A flag shared with the posted
 * tasks silences those still queued when stop() runs.
 */
#include "Platform/Services/FolderEvents.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace platform::services {

namespace {

FolderWatchError fromErrno(int error) {
    switch (error) {
        case ENOENT: return FolderWatchError::notFound;
        case ENOTDIR: return FolderWatchError::notAFolder;
        case EACCES:
        case EPERM: return FolderWatchError::permissionDenied;
        // inotify reports ENOSPC when the user's limit on watches is reached, not for a full disk.
        case ENOSPC:
        case EMFILE: return FolderWatchError::tooManyWatches;
        default: return FolderWatchError::failed;
    }
}

class InotifyFolderEvents final : public FolderEvents {
public:
    ~InotifyFolderEvents() override { stop(); }

    std::expected<void, FolderWatchError> start(const std::filesystem::path& folder, concurrency::Executor& executor,
                                                Handler handler) override {
        std::lock_guard lock(mutex_);
        // A joinable thread counts as watching even after its loop has ended by itself, so stop()
        // must come before a new start() has any effect.
        if (thread_.joinable()) return {};
        int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (inotify < 0) return std::unexpected(fromErrno(errno));
        // Only the folder's own list of entries; IN_MODIFY is left out on purpose.
        const uint32_t mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                              IN_ONLYDIR;
        if (::inotify_add_watch(inotify, folder.c_str(), mask) < 0) {
            // Saved first, since close() may overwrite errno.
            int error = errno;
            ::close(inotify);
            return std::unexpected(fromErrno(error));
        }
        int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wake < 0) {
            int error = errno;
            ::close(inotify);
            return std::unexpected(fromErrno(error));
        }
        // A new flag for each run: tasks left over from an earlier run keep their own false flag
        // and stay silent.
        alive_ = std::make_shared<std::atomic<bool>>(true);
        wakeFd_ = wake;
        // The executor is captured by reference, so it must outlive the thread.
        thread_ = std::thread([inotify, wake, &executor, handler = std::move(handler), alive = alive_] {
            readLoop(inotify, wake, executor, handler, alive);
            ::close(inotify);
        });
        return {};
    }

    void stop() override {
        std::thread thread;
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) return;
            alive_->store(false);
            std::uint64_t one = 1;
            (void)!::write(wakeFd_, &one, sizeof one);
            // Moving the thread out makes isWatching() false at once and lets the join happen
            // without holding the mutex.
            thread = std::move(thread_);
        }
        thread.join();
        ::close(wakeFd_);
        wakeFd_ = -1;
    }

    bool isWatching() const override {
        std::lock_guard lock(mutex_);
        return thread_.joinable();
    }

private:
    static void readLoop(int inotify, int wake, concurrency::Executor& executor, const Handler& handler,
                         const std::shared_ptr<std::atomic<bool>>& alive) {
        // Aligned because records are read in place, and large enough for 64 records with the
        // longest names.
        alignas(struct inotify_event) char buffer[64 * (sizeof(struct inotify_event) + NAME_MAX + 1)];
        for (;;) {
            struct pollfd fds[2] = {{inotify, POLLIN, 0}, {wake, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Checked before reading, so a stop request wins over events still waiting in the
            // kernel.
            if (fds[1].revents != 0) return;
            ssize_t length = ::read(inotify, buffer, sizeof buffer);
            if (length < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                return;
            }
            bool ended = false;
            for (ssize_t offset = 0; offset < length;) {
                auto* event = reinterpret_cast<struct inotify_event*>(buffer + offset);
                // Advances before any `continue` can skip it. `len` counts the name's padding too:
                // a 16-byte header with `len` 16 moves the offset by 32, while the string built
                // below ends at the first NUL.
                offset += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
                std::string name = event->len > 0 ? std::string(event->name) : std::string();
                std::optional<FolderEventKind> kind;
                if (event->mask & IN_Q_OVERFLOW) kind = FolderEventKind::overflow;
                else if (event->mask & IN_CREATE) kind = FolderEventKind::entryCreated;
                else if (event->mask & IN_DELETE) kind = FolderEventKind::entryRemoved;
                else if (event->mask & IN_MOVED_FROM) kind = FolderEventKind::entryRenamedFrom;
                else if (event->mask & IN_MOVED_TO) kind = FolderEventKind::entryRenamedTo;
                else if (event->mask & IN_DELETE_SELF) kind = FolderEventKind::folderRemoved;
                else if (event->mask & IN_MOVE_SELF) kind = FolderEventKind::folderMoved;
                // This record gets no kind and so posts nothing; the rest of the buffer is still
                // handled before the loop returns.
                if (event->mask & IN_IGNORED) ended = true;  // the watch is gone (folder deleted)
                if (!kind) continue;
                FolderEvent folderEvent{*kind, std::move(name)};
                // The task owns copies of the handler, flag and event, so it can run after the
                // watcher is gone.
                executor.post([handler, alive, folderEvent = std::move(folderEvent)] {
                    if (alive->load()) handler(folderEvent);
                });
            }
            if (ended) return;
        }
    }

    mutable std::mutex mutex_;
    std::thread thread_;
    int wakeFd_ = -1;
    std::shared_ptr<std::atomic<bool>> alive_;
};

}  // namespace

std::unique_ptr<FolderEvents> FolderEvents::make() { return std::make_unique<InotifyFolderEvents>(); }

}  // namespace platform::services
