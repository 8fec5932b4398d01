#pragma once

#include "Platform/Concurrency/Executor.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::services {

enum class FolderEventKind {
    entryCreated,      // a file or folder appeared (created, or moved in from elsewhere: see renamed*)
    entryRemoved,
    entryRenamedFrom,  // an entry left under this name (renamed, or moved out)
    entryRenamedTo,    // an entry arrived under this name (renamed, or moved in)
    folderRemoved,     // the watched folder itself was deleted; no more events follow
    folderMoved,       // the watched folder itself was renamed or moved; watching goes on
    overflow,          // events were lost; treat everything as changed
};

struct FolderEvent {
    FolderEventKind kind;
    std::string name;  // entry name; empty for the folder's own events and overflow

    friend bool operator==(const FolderEvent&, const FolderEvent&) = default;
};

enum class FolderWatchError { notFound, notAFolder, permissionDenied, tooManyWatches, failed };

constexpr std::string_view description(FolderWatchError error) {
    switch (error) {
        case FolderWatchError::notFound: return "The folder doesn't exist.";
        case FolderWatchError::notAFolder: return "The item to watch is not a folder.";
        case FolderWatchError::permissionDenied: return "You don't have permission to watch the folder.";
        case FolderWatchError::tooManyWatches: return "The system cannot watch any more folders.";
        case FolderWatchError::failed: return "The folder couldn't be watched.";
    }
    return "";
}

// Reports changes to the list of entries of one folder (not changes to files' contents, nor
// anything inside sub-folders). Events are delivered on the executor given to start().
class FolderEvents {
public:
    using Handler = std::function<void(const FolderEvent&)>;

    virtual ~FolderEvents() = default;
    // Starting a watcher that is already watching changes nothing and succeeds.
    virtual std::expected<void, FolderWatchError> start(const std::filesystem::path& folder,
                                                        concurrency::Executor& executor, Handler handler) = 0;
    // No handler call starts after stop() returns (when called on the handler's executor).
    virtual void stop() = 0;
    virtual bool isWatching() const = 0;

    // The system's watcher (inotify).
    static std::unique_ptr<FolderEvents> make();
};

}  // namespace platform::services
