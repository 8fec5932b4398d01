#include "Platform/Services/AtomicFile.h"

#include "TemporaryFolder.h"
#include "UnixSocketFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

using namespace platform::services;

namespace {
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
std::size_t entryCount(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}
}  // namespace

TEST(AtomicFileTests, WritesAndReplacesLeavingNoTemporaryFiles) {
    TemporaryFolder folder;
    const auto file = folder / "eval-sets.json";
    ASSERT_TRUE(AtomicFile::write(file, std::string_view("first")));
    ASSERT_TRUE(AtomicFile::write(file, std::string_view("second, longer")));
    EXPECT_EQ(TemporaryFolder::readText(file), "second, longer");
    EXPECT_EQ(entryCount(folder.path()), 1u);
}

TEST(AtomicFileTests, EmptyContentsGiveAnEmptyFile) {
    TemporaryFolder folder;
    ASSERT_TRUE(AtomicFile::write(folder / "empty", std::string_view()));
    EXPECT_EQ(std::filesystem::file_size(folder / "empty"), 0u);
}

TEST(AtomicFileTests, MissingFolderFailsCleanly) {
    TemporaryFolder folder;
    auto result = AtomicFile::write(folder / "nope" / "file", std::string_view("x"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), FileWriteError::folderMissing);
    EXPECT_EQ(description(result.error()), "The folder to write into doesn't exist.");
}

TEST(AtomicFileTests, FailureLeavesTheOldFileUntouched) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions, so the write cannot be made to fail";
    TemporaryFolder folder;
    const auto file = folder / "keep";
    ASSERT_TRUE(AtomicFile::write(file, std::string_view("old")));
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    auto result = AtomicFile::write(file, std::string_view("new"));
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), FileWriteError::permissionDenied);
    EXPECT_EQ(TemporaryFolder::readText(file), "old");
}

TEST(AtomicFileTests, ModeIsApplied) {
    TemporaryFolder folder;
    ASSERT_TRUE(AtomicFile::write(folder / "secret", std::string_view("s"), 0600));
    struct stat info {};
    ASSERT_EQ(::stat((folder / "secret").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AtomicFileTests, WriteNewNeverOverwrites) {
    TemporaryFolder folder;
    const auto file = folder / "1765843200000.json";
    ASSERT_TRUE(AtomicFile::writeNew(file, bytesOf("mine")));
    auto second = AtomicFile::writeNew(file, bytesOf("theirs"));
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), FileWriteError::alreadyExists);
    EXPECT_EQ(TemporaryFolder::readText(file), "mine");
    EXPECT_EQ(entryCount(folder.path()), 1u);
}

TEST(AtomicFileTests, RacingWriteNewHasExactlyOneWinner) {
    TemporaryFolder folder;
    const auto file = folder / "claimed";
    std::atomic<int> wins{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i) {
        writers.emplace_back([&, i] {
            std::string text = "writer " + std::to_string(i);
            if (AtomicFile::writeNew(file, bytesOf(text))) ++wins;
        });
    }
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(wins.load(), 1);
    EXPECT_EQ(TemporaryFolder::readText(file).rfind("writer ", 0), 0u);
    EXPECT_EQ(entryCount(folder.path()), 1u);
}

TEST(AtomicFileTests, DestinationThatIsAFolderFailsAndLeavesNothingBehind) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "taken");
    TemporaryFolder::writeText(folder / "taken" / "inside", "keep");
    auto result = AtomicFile::write(folder / "taken", std::string_view("new"));
    ASSERT_FALSE(result);
    EXPECT_EQ(TemporaryFolder::readText(folder / "taken" / "inside"), "keep");
    EXPECT_EQ(entryCount(folder.path()), 1u) << "the temporary file is removed";
    auto claimed = AtomicFile::writeNew(folder / "taken", bytesOf("new"));
    ASSERT_FALSE(claimed);
    EXPECT_EQ(claimed.error(), FileWriteError::alreadyExists);
    EXPECT_EQ(entryCount(folder.path()), 1u);
}

// A pipe or a device named as the destination (`--png /dev/null`, a FIFO a reader waits on) takes
// the bytes; no file is renamed over it, so it stays what it was.
TEST(AtomicFileTests, APipeAtTheDestinationIsWrittenIntoAndStaysAPipe) {
    TemporaryFolder folder;
    const auto pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The reader opens first without waiting, so a write that never reaches the pipe fails the
    // test rather than leaving it waiting.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    auto result = AtomicFile::write(pipe, std::string_view("through the pipe"));
    char buffer[64] = {};
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    ASSERT_TRUE(result);
    const std::string received(buffer, n > 0 ? std::size_t(n) : 0);
    EXPECT_EQ(received, "through the pipe");
    struct stat info{};
    ASSERT_EQ(::stat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(entryCount(folder.path()), 1u) << "no temporary file beside it";
}

namespace {
// The write, on a thread of its own: a write that waits is given up after `bound`, and the pipe's
// reading end is opened then so that the thread gets free and the program ends.
std::optional<std::expected<void, FileWriteError>> writeWithin(const std::filesystem::path& destination,
                                                               std::string_view text, std::chrono::seconds bound) {
    auto done = std::make_shared<std::promise<std::expected<void, FileWriteError>>>();
    auto result = done->get_future();
    std::thread writer([destination, text = std::string(text), done] { done->set_value(AtomicFile::write(destination, text)); });
    if (result.wait_for(bound) == std::future_status::ready) {
        writer.join();
        return result.get();
    }
    const int freeing = ::open(destination.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer.join();
    if (freeing >= 0) ::close(freeing);
    return std::nullopt;
}
}  // namespace

// A pipe that nothing reads would hold the write until a reader comes: it fails at once instead,
// and the pipe stays; so does a socket, which no write can go into.
TEST(AtomicFileTests, APipeNothingReadsAndASocketFailAtOnceAndStay) {
    TemporaryFolder folder;
    const auto pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto unread = writeWithin(pipe, "nobody listens", std::chrono::seconds(5));
    ASSERT_TRUE(unread) << "the write waited for a reader";
    ASSERT_FALSE(*unread);
    EXPECT_EQ(unread->error(), FileWriteError::noReader);

    const auto socketPath = folder / "socket";
    const UnixSocketFile listener(socketPath);
    const auto socketWrite = writeWithin(socketPath, "into a socket", std::chrono::seconds(5));
    ASSERT_TRUE(socketWrite);
    ASSERT_FALSE(*socketWrite);
    EXPECT_EQ(socketWrite->error(), FileWriteError::notAFile);

    struct stat info{};
    ASSERT_EQ(::stat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(::stat(socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(entryCount(folder.path()), 2u) << "no temporary file beside them";
}

// A reader that closes its end part way through ends the write with an error, not the process.
TEST(AtomicFileTests, AReaderThatGoesAwayEndsTheWriteWithAnError) {
    TemporaryFolder folder;
    const auto pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // More than a pipe holds, so the write waits on the reader, which reads a little and goes.
    const std::string bytes(4 << 20, 'x');
    std::thread goes([reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        char buffer[16];
        (void)::read(reader, buffer, sizeof buffer);
        ::close(reader);
    });
    const auto result = writeWithin(pipe, bytes, std::chrono::seconds(10));
    goes.join();
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error(), FileWriteError::noReader);
}

