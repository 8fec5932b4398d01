/*
 * Watches a temporary folder and checks the events reported as its entries, and the folder itself,
 * are created, renamed, moved or removed. The fixture starts the watcher before each test body,
 * and its callback appends to `events`; tests change the disk, run the executor until an awaited
 * event shows up, then often compare the whole list. Comparing whole lists also proves that
 * nothing extra was reported.
 */
#include "Platform/Services/FolderEvents.h"

#include "Platform/Concurrency/ManualExecutor.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using namespace platform::concurrency;
using namespace platform::services;

namespace {

class FolderEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed start is fatal here, so the test body doesn't run without a watcher.
        ASSERT_TRUE(watcher->start(folder.path(), executor, [this](const FolderEvent& event) { events.push_back(event); }));
    }
    // `events` is destroyed before `watcher`, so the callback has to be silenced first. Stopping
    // also has to be harmless when a test already did it.
    void TearDown() override { watcher->stop(); }

    // Waits (bounded) until an event with this name arrives.
    bool waitFor(FolderEventKind kind, const std::string& name = {}) {
        // Looks through all events so far, not just new ones. Events about the folder itself are
        // matched with the default empty name.
        return executor.runUntil([&] {
            for (const auto& event : events)
                if (event.kind == kind && event.name == name) return true;
            return false;
        });
    }

    TemporaryFolder folder;
    ManualExecutor executor;
    std::unique_ptr<FolderEvents> watcher = FolderEvents::make();
    std::vector<FolderEvent> events;
};

}  // namespace

TEST_F(FolderEventsTest, ReportsCreateRenameAndRemove) {
    TemporaryFolder::writeText(folder / "1.json", "[]");
    std::filesystem::rename(folder / "1.json", folder / "2.json");
    std::filesystem::create_directory(folder / "sub");
    std::filesystem::remove(folder / "2.json");
    // The removal is the last change made, so once it arrives the four events before it should be
    // in the list too.
    ASSERT_TRUE(waitFor(FolderEventKind::entryRemoved, "2.json"));
    // Order matters: one rename gives two events, old name then new, and a subfolder is reported
    // like a file.
    EXPECT_EQ(events, (std::vector<FolderEvent>{{FolderEventKind::entryCreated, "1.json"},
                                                {FolderEventKind::entryRenamedFrom, "1.json"},
                                                {FolderEventKind::entryRenamedTo, "2.json"},
                                                {FolderEventKind::entryCreated, "sub"},
                                                {FolderEventKind::entryRemoved, "2.json"}}));
}

TEST_F(FolderEventsTest, ContentWritesAndChangesInSubfoldersAreNotReported) {
    std::filesystem::create_directory(folder / "sub");
    TemporaryFolder::writeText(folder / "existing.json", "[");
    ASSERT_TRUE(waitFor(FolderEventKind::entryCreated, "existing.json"));
    // Drops the creation of "sub" and "existing.json", so the final comparison covers only what
    // follows.
    events.clear();
    {
        // The inner scope closes the stream, so the appended bytes reach the disk before the
        // marker is created.
        std::ofstream append(folder / "existing.json", std::ios::app);
        append << "1,2,3]";
    }
    TemporaryFolder::writeText(folder / "sub" / "inner.json", "x");
    TemporaryFolder::writeText(folder / "marker", "");  // everything before it has been delivered once it shows
    ASSERT_TRUE(waitFor(FolderEventKind::entryCreated, "marker"));
    EXPECT_EQ(events, (std::vector<FolderEvent>{{FolderEventKind::entryCreated, "marker"}}));
}

TEST_F(FolderEventsTest, FolderMovedIsReportedAndWatchingGoesOn) {
    TemporaryFolder elsewhere;
    const auto moved = elsewhere / "moved";
    std::filesystem::rename(folder.path(), moved);
    ASSERT_TRUE(waitFor(FolderEventKind::folderMoved));
    // Written through the new path: the watch follows the folder, not the name it was started
    // with.
    TemporaryFolder::writeText(moved / "after-move", "");
    EXPECT_TRUE(waitFor(FolderEventKind::entryCreated, "after-move"));
    std::filesystem::rename(moved, folder.path());  // give it back for clean-up
}

TEST_F(FolderEventsTest, FolderRemovedIsReported) {
    TemporaryFolder::writeText(folder / "a", "");
    std::filesystem::remove_all(folder.path());
    // The entry's removal may well arrive before the folder's; the next wait still finds it, since
    // it searches the history.
    ASSERT_TRUE(waitFor(FolderEventKind::folderRemoved));
    EXPECT_TRUE(waitFor(FolderEventKind::entryRemoved, "a"));
    // Puts a folder back at the path that `folder` still refers to.
    std::filesystem::create_directory(folder.path());
}

TEST_F(FolderEventsTest, NoEventsAfterStopAndRestartWorks) {
    watcher->stop();
    EXPECT_FALSE(watcher->isWatching());
    TemporaryFolder::writeText(folder / "unseen", "");
    executor.runUntilIdle();
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(watcher->start(folder.path(), executor, [this](const FolderEvent& event) { events.push_back(event); }));
    // This start reports success but its empty callback isn't used: "seen" still reaches the
    // recording callback from the line above.
    ASSERT_TRUE(watcher->start(folder.path(), executor, [](const FolderEvent&) {})) << "a second start is a no-op";
    TemporaryFolder::writeText(folder / "seen", "");
    ASSERT_TRUE(waitFor(FolderEventKind::entryCreated, "seen"));
    // Exactly one event: "unseen", created while stopped, is not reported on restart, and the
    // second start doesn't double "seen".
    EXPECT_EQ(events.size(), 1u);
}

TEST(FolderEventsErrors, MissingFolderAndFileFail) {
    TemporaryFolder folder;
    ManualExecutor executor;
    auto watcher = FolderEvents::make();
    auto missing = watcher->start(folder / "missing", executor, [](const FolderEvent&) {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), FolderWatchError::notFound);
    TemporaryFolder::writeText(folder / "file", "");
    auto file = watcher->start(folder / "file", executor, [](const FolderEvent&) {});
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error(), FolderWatchError::notAFolder);
    // Neither refused start leaves the watcher running.
    EXPECT_FALSE(watcher->isWatching());
}
