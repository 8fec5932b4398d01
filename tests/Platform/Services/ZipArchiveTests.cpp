/*
 * Packs small folders with ZipArchive::zipFolder and reads the results back with the unzip
 * command, run through ProcessRunner, so a separate program judges the archives and must be
 * installed where the tests run. The two helpers start unzip and turn a ManualExecutor until the
 * callback has delivered the outcome. Each test builds its source and destination in a
 * TemporaryFolder of its own.
 */
#include "Platform/Services/ProcessRunner.h"
#include "Platform/Services/ZipArchive.h"

#include "Platform/Concurrency/ManualExecutor.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace platform::concurrency;
using namespace platform::services;

namespace {

// The entry names `unzip -l` reports, in order.
std::vector<std::string> listEntries(const std::filesystem::path& archive) {
    ManualExecutor executor;
    auto runner = ProcessRunner::make();
    std::optional<ProcessOutcome> outcome;
    // With -Z1 unzip prints bare entry names, one to a line, with no header or totals, so each
    // output line is a name. The callback writes to a local by reference, so the function has to
    // wait below before it returns.
    runner->start({"unzip", {"-Z1", archive.string()}}, executor, [&](ProcessOutcome o) { outcome = std::move(o); });
    EXPECT_TRUE(executor.runUntil([&] { return outcome.has_value(); }));
    // Two layers are checked before the exit code: whether an outcome arrived, and whether it
    // holds a result. EXPECT doesn't stop the function, so the same check is repeated below and
    // gives an empty list.
    EXPECT_TRUE(outcome && *outcome && (*outcome)->exitCode == 0) << (outcome && *outcome ? (*outcome)->standardError : "");
    std::vector<std::string> names;
    if (!outcome || !*outcome) return names;
    std::istringstream lines((*outcome)->standardOutput);
    for (std::string line; std::getline(lines, line);) names.push_back(line);
    return names;
}

std::string unzipToStdout(const std::filesystem::path& archive, const std::string& entry) {
    ManualExecutor executor;
    auto runner = ProcessRunner::make();
    std::optional<ProcessOutcome> outcome;
    // The -p option sends only the entry's bytes to standard output, so the text can be compared
    // exactly.
    runner->start({"unzip", {"-p", archive.string(), entry}}, executor, [&](ProcessOutcome o) { outcome = std::move(o); });
    EXPECT_TRUE(executor.runUntil([&] { return outcome.has_value(); }));
    return outcome && *outcome ? (*outcome)->standardOutput : std::string();
}

}  // namespace

TEST(ZipArchiveTests, KeepsTheFolderAsTheSingleTopLevelEntry) {
    TemporaryFolder work;
    const auto source = work / "diagnostics export";
    std::filesystem::create_directories(source / "logs");
    TemporaryFolder::writeText(source / "diagnostics.json", "{\"ok\":true}");
    TemporaryFolder::writeText(source / "logs" / "Skorvel.log", "line\n");
    // Blanks, an ampersand and a quote in the name must reach the file system unchanged.
    const auto destination = work / "with blanks & quotes' .zip";
    ASSERT_TRUE(ZipArchive::zipFolder(source, destination));
    auto names = listEntries(destination);
    // The order counts too: a folder's entry, ending in a slash, comes before what it holds, and
    // every name starts with the source folder's own name.
    EXPECT_EQ(names, (std::vector<std::string>{"diagnostics export/", "diagnostics export/diagnostics.json",
                                               "diagnostics export/logs/", "diagnostics export/logs/Skorvel.log"}));
    EXPECT_EQ(unzipToStdout(destination, "diagnostics export/diagnostics.json"), "{\"ok\":true}");
    // Only the archive is left beside the source: no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work.path()), {}), 2);
}

TEST(ZipArchiveTests, ReplacesAnExistingDestination) {
    TemporaryFolder work;
    std::filesystem::create_directory(work / "src");
    TemporaryFolder::writeText(work / "src" / "a", "a");
    // The old file isn't an archive, so the listing below can succeed only if it was replaced and
    // not added to.
    TemporaryFolder::writeText(work / "out.zip", "old contents");
    ASSERT_TRUE(ZipArchive::zipFolder(work / "src", work / "out.zip"));
    EXPECT_EQ(listEntries(work / "out.zip"), (std::vector<std::string>{"src/", "src/a"}));
}

TEST(ZipArchiveTests, SymbolicLinksAreNotFollowed) {
    TemporaryFolder work;
    // The link targets lie in a second folder, outside the source; following dirlink would bring
    // "secret" in a second time.
    TemporaryFolder outside;
    TemporaryFolder::writeText(outside / "secret", "do not pack me");
    std::filesystem::create_directory(work / "src");
    TemporaryFolder::writeText(work / "src" / "real", "r");
    std::filesystem::create_symlink(outside / "secret", work / "src" / "link");
    std::filesystem::create_directory_symlink(outside.path(), work / "src" / "dirlink");
    ASSERT_TRUE(ZipArchive::zipFolder(work / "src", work / "out.zip"));
    // The links are left out altogether: neither their targets nor entries for the links
    // themselves appear.
    EXPECT_EQ(listEntries(work / "out.zip"), (std::vector<std::string>{"src/", "src/real"}));
}

TEST(ZipArchiveTests, FailuresLeaveNothingBehind) {
    TemporaryFolder work;
    auto missing = ZipArchive::zipFolder(work / "missing", work / "out.zip");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), ZipError::sourceMissing);
    TemporaryFolder::writeText(work / "file", "x");
    auto notFolder = ZipArchive::zipFolder(work / "file", work / "out.zip");
    ASSERT_FALSE(notFolder);
    EXPECT_EQ(notFolder.error(), ZipError::sourceNotAFolder);
    std::filesystem::create_directory(work / "src");
    // The source is a real folder by now, so only the destination's missing parent can cause this
    // error.
    auto badDestination = ZipArchive::zipFolder(work / "src", work / "no such folder" / "out.zip");
    ASSERT_FALSE(badDestination);
    EXPECT_EQ(badDestination.error(), ZipError::destinationNotWritable);
    EXPECT_FALSE(std::filesystem::exists(work / "out.zip"));
    EXPECT_EQ(description(ZipError::writeFailed), "The archive couldn't be written.");
}

TEST(ZipArchiveTests, EmptyFolderGivesJustItsEntry) {
    TemporaryFolder work;
    std::filesystem::create_directory(work / "empty");
    ASSERT_TRUE(ZipArchive::zipFolder(work / "empty", work / "e.zip"));
    // The folder's own entry is written even with nothing in it, so unpacking still creates the
    // folder.
    EXPECT_EQ(listEntries(work / "e.zip"), (std::vector<std::string>{"empty/"}));
}
