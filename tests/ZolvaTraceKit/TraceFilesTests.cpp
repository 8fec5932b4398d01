/*
 * Exercises the path of a trace file on a real file system: the writer names it by its time in
 * milliseconds, the locator turns matching names into references sorted by that time, and the
 * reader fetches a reference's bytes under a size cap. Reading tests build references by hand, so
 * they can point the reader at things a listing might not offer, such as a device. Failures are
 * compared as whole error values, including the path they carry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TraceTestSupport.h"
#include "ZolvaTraceKit/TraceFileWriter.h"
#include "ZolvaTraceKit/TraceFiles.h"

using namespace zolva::tracekit;
using namespace zolva::tracekit::testing;
namespace fs = std::filesystem;

namespace {

// Keeps the order of the listing, so callers can check sorting and content in one comparison.
std::vector<std::string> names(const std::vector<TraceFileReference>& refs) {
  std::vector<std::string> out;
  for (const auto& r : refs) out.push_back(r.fileName);
  return out;
}

TraceFileReference referenceTo(const fs::path& path) {
  // The zero timestamp is a filler: the reading tests check only the content or the error's path
  // and sizes.
  return TraceFileReference{path, path.filename().string(), 0};
}

}  // namespace

// A name counts only if all of it is an optional sign and ASCII digits whose value fits 64
// unsigned bits. The number is milliseconds and the result seconds, so "00042" gives 0.042. A
// minus sign is accepted for zero alone, and one above the largest 64-bit value gives nothing
// rather than wrapping round.
TEST(TraceFileNames, WholeNameRule) {
  struct Case {
    const char* name;
    std::optional<double> timestamp;
  };
  for (const auto& c : std::vector<Case>{{"1700000000000", 1700000000.0},
                                        {"00042", 0.042},
                                        {"+1700000000000", 1700000000.0},
                                        {"-0", 0.0},
                                        {"-000", 0.0},
                                        {"18446744073709551615", 18446744073709551615.0 / 1000},
                                        {"18446744073709551616", std::nullopt},
                                        {"1700000000000.json", std::nullopt},
                                        {"17 00", std::nullopt},
                                        {"abc", std::nullopt},
                                        {"-1", std::nullopt},
                                        {"+", std::nullopt},
                                        {"-", std::nullopt},
                                        {"+-0", std::nullopt},
                                        {"", std::nullopt},
                                        {"\xD9\xA3", std::nullopt}}) {
    EXPECT_EQ(TraceFileLocator::traceFileNameTimestamp(c.name), c.timestamp) << c.name;
  }
}

// A folder that does not exist yet is a normal state and lists as empty; a path that is a plain
// file is an error. Callers can thus tell "no traces" from "wrong path".
TEST(TraceFileListing, MissingFolderIsEmptyAndAFileFails) {
  ScratchFolder folder;
  auto missing = TraceFileLocator{folder.path() / "nope" / "traces"}.listTraceFiles();
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->empty());
  auto file = folder.write("plain", "x");
  EXPECT_FALSE(TraceFileLocator{file}.listTraceFiles());
}

TEST(TraceFileListing, KeepsTraceNamesOldestFirst) {
  ScratchFolder folder;
  for (const char* name : {"1700000000000", "00042", "1700000000000.json", "17 00", "abc", "-1", ".1700000000000",
                           "-0", "18446744073709551615", "18446744073709551616"}) {
    folder.write(name, "");
  }
  // The listing goes by name alone, so this folder is included; it is the reader that turns
  // folders down.
  fs::create_directory(folder.path() / "99");
  auto listed = TraceFileLocator{folder.path()}.listTraceFiles();
  ASSERT_TRUE(listed);
  // Sorted by value, not as text: 0, 42, 99 and so on. Text order would put "1700000000000" before
  // "99". The name with a leading dot is left out.
  EXPECT_EQ(names(*listed),
            (std::vector<std::string>{"-0", "00042", "99", "1700000000000", "18446744073709551615"}));
  EXPECT_EQ((*listed)[1].timestamp, 0.042);
  EXPECT_EQ((*listed)[1].url, folder.path() / "00042");
  EXPECT_EQ((*listed)[3].timestamp, 1700000000.0);
}

TEST(TraceFileListing, EqualTimestampsStayTogether) {
  ScratchFolder folder;
  // Three of these names mean 5 milliseconds, so sorting by time can't tell them apart.
  for (const char* name : {"6", "5", "+5", "05", "4"}) folder.write(name, "");
  auto listed = TraceFileLocator{folder.path()}.listTraceFiles();
  ASSERT_TRUE(listed);
  auto n = names(*listed);
  // Must stop the test on a mismatch, because front, back and the iterator arithmetic below need
  // enough elements.
  ASSERT_EQ(n.size(), 5u);
  EXPECT_EQ(n.front(), "4");
  EXPECT_EQ(n.back(), "6");
  // The order among equal timestamps is left open, so the middle three are sorted before they are
  // compared. The plus sign sorts before the digits, hence "+5" first.
  std::vector<std::string> middle(n.begin() + 1, n.end() - 1);
  std::sort(middle.begin(), middle.end());
  EXPECT_EQ(middle, (std::vector<std::string>{"+5", "05", "5"}));
  EXPECT_EQ((*listed)[1].timestamp, 0.005);
  EXPECT_EQ((*listed)[3].timestamp, 0.005);
}

// The cap is inclusive: 100 bytes pass under a cap of 100, and 101 fail with both the actual size
// and the limit in the error.
TEST(TraceFileReading, CapHoldsAtTheBoundary) {
  ScratchFolder folder;
  TraceFileReader reader{100};
  auto exact = reader.read(referenceTo(folder.write("1", std::string(100, 'a'))));
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->size(), 100u);
  auto big = folder.write("2", std::string(101, 'a'));
  auto over = reader.read(referenceTo(big));
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error(), TraceFileError::fileTooLarge(big, 101, 100));
  EXPECT_EQ(over.error().description(),
            "fileTooLarge(" + fileUrlText(big) + ", actualBytes: 101, maxBytes: 100)");
}

TEST(TraceFileReading, MissingEmptyFolderFifoAndSymlinks) {
  ScratchFolder folder;
  TraceFileReader reader{1000};
  auto gone = folder.write("1", "x");
  // Removed after writing, as happens when a file vanishes between being listed and being read.
  fs::remove(gone);
  EXPECT_EQ(reader.read(referenceTo(gone)).error(), TraceFileError::fileMissing(gone));
  EXPECT_EQ(TraceFileError::fileMissing(gone).description(), "fileMissing(" + fileUrlText(gone) + ")");

  // An empty file is a successful read of no bytes, not an error; judging the content is left to
  // later steps.
  auto empty = reader.read(referenceTo(folder.write("2", "")));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());

  fs::create_directory(folder.path() / "3");
  EXPECT_EQ(reader.read(referenceTo(folder.path() / "3")).error(), TraceFileError::readFailed(folder.path() / "3"));

  // A FIFO with no writer would block a plain open or read.
  auto fifo = folder.path() / "4";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The error has to come back without waiting for a writer, otherwise the test would hang here
  // instead of failing.
  EXPECT_EQ(reader.read(referenceTo(fifo)).error(), TraceFileError::readFailed(fifo));

  auto target = folder.write("target", "[],");
  // Links are followed to a regular file. A dangling link, below, counts as missing, and its error
  // names the link rather than the target.
  fs::create_symlink(target, folder.path() / "5");
  auto viaLink = reader.read(referenceTo(folder.path() / "5"));
  ASSERT_TRUE(viaLink);
  EXPECT_EQ(*viaLink, "[],");

  fs::create_symlink(folder.path() / "nowhere", folder.path() / "6");
  EXPECT_EQ(reader.read(referenceTo(folder.path() / "6")).error(), TraceFileError::fileMissing(folder.path() / "6"));

  // A device reports no size; it must not be read.
  EXPECT_EQ(reader.read(referenceTo("/dev/zero")).error(), TraceFileError::readFailed("/dev/zero"));
}

// Escaping works on bytes: a space becomes %20, a percent sign %25, and a two-byte UTF-8 letter
// two escapes. Slashes are kept.
TEST(TraceFileReading, UrlTextEscapes) {
  EXPECT_EQ(fileUrlText("/tmp/a b/1%"), "file:///tmp/a%20b/1%25");
  EXPECT_EQ(fileUrlText("/caf\xC3\xA9/1"), "file:///caf%C3%A9/1");
}

TEST(TraceFileLocatorDefaults, DefaultFolderUnderCaches) {
  // Only the last three components are compared, as what comes before them depends on the machine.
  auto path = TraceFileLocator::defaultTracesDirectoryURL();
  EXPECT_EQ(path.filename(), "traces");
  EXPECT_EQ(path.parent_path().filename(), "zolva");
  EXPECT_EQ(path.parent_path().parent_path().filename(), "opentelemetry");
}

TEST(TraceFileWriting, SameMillisecondGetsTheNextName) {
  ScratchFolder folder;
  // Neither "deep" nor "traces" exists yet; the writer has to create both.
  TraceFileWriter writer{folder.path() / "deep" / "traces"};
  auto first = writer.writeNewFile("[],", 1700000000000);
  // The name for this millisecond is taken, so the writer moves on to the next one. The
  // reference's timestamp follows the name actually used, 1700000000001 / 1000, not the time asked
  // for.
  auto second = writer.writeNewFile("null,", 1700000000000);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(first->fileName, "1700000000000");
  EXPECT_EQ(second->fileName, "1700000000001");
  EXPECT_EQ(second->timestamp, 1700000000.001);
  auto listed = TraceFileLocator{writer.tracesDirectoryURL}.listTraceFiles();
  ASSERT_TRUE(listed);
  EXPECT_EQ(names(*listed), (std::vector<std::string>{"1700000000000", "1700000000001"}));
  // Shows that the second write left the first file's content alone.
  EXPECT_EQ(*TraceFileReader{}.read((*listed)[0]), "[],");
  EXPECT_EQ(*TraceFileReader{}.read((*listed)[1]), "null,");
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(writer.tracesDirectoryURL), fs::directory_iterator()), 2);
}

TEST(TraceFileWriting, NowIsAfterTheReferenceDate) {
  // 2020-01-01 is 599,616,000 s after the reference date.
  EXPECT_GT(TraceFileWriter::currentMillis(), 599616000000ull);
}

TEST(TraceFileReferences, EqualityAndHashCoverAllFields) {
  TraceFileReference a{"/t/5", "5", 0.005};
  // The repeated value collapses, which needs equal references to have equal hashes. The others
  // differ in path and name, or in the timestamp alone, so three remain.
  std::unordered_set<TraceFileReference> set{a, a, TraceFileReference{"/t/+5", "+5", 0.005},
                                             TraceFileReference{"/t/5", "5", 0.006}};
  EXPECT_EQ(set.size(), 3u);
  // Here only the file name differs, which completes the check that each field counts.
  EXPECT_NE(a, (TraceFileReference{"/t/5", "05", 0.005}));
}
