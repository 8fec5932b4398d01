/*
 * Tests AppLog against real files in a temporary folder: line format, escaping, rotation, failed
 * writes and appending. Lines sent through info() and error() are read back after flush() or after
 * the log is destroyed, while writeLineNow() must have written its line on return. Rotation moves
 * the full file to ".1" and the former ".1" to ".2".
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "Skorvel/App/AppLog.h"
#include "TempFolder.h"

using namespace skorvel;
namespace fs = std::filesystem;

namespace {

// Reads in binary so that bytes and line feeds can be compared exactly. A file that cannot be
// opened gives an empty string.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces what the file held. The stream closes on return, so the full size is on disk before the
// log looks at it.
void writeBytes(const fs::path& path, std::size_t count, char fill = 'x') {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string block(count, fill);
  out << block;
}

const std::regex kStamp("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z ");

TEST(AppLogTest, FirstLineCreatesFoldersAndFile) {
  TempFolder temp;
  fs::path file = temp.path() / "Skorvel" / "logs" / "Skorvel.log";
  AppLog log(file);
  log.info("app.start");
  log.flush();
  std::string text = contents(file);
  EXPECT_TRUE(std::regex_search(text, kStamp)) << text;
  // The stamp has 20 characters and a space, 21 in all. "[INFO] app.start" and its line feed add
  // 17, so the file holds 38 bytes and nothing else.
  EXPECT_EQ(text.size(), 21u + std::string("[INFO] app.start\n").size());
  EXPECT_TRUE(text.ends_with(" [INFO] app.start\n"));
}

TEST(AppLogTest, LevelTagsAndOrder) {
  TempFolder temp;
  AppLog log(temp.path() / "a.log");
  log.info("one");
  log.error("app.start");
  log.info("three");
  log.flush();
  std::string text = contents(temp.path() / "a.log");
  std::regex line("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z \\[(INFO|ERROR)\\] [a-z.]+$");
  std::istringstream lines(text);
  std::vector<std::string> all;
  for (std::string l; std::getline(lines, l);) {
    EXPECT_TRUE(std::regex_match(l, line)) << l;
    all.push_back(l);
  }
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(all[0].ends_with(" [INFO] one"));
  EXPECT_TRUE(all[1].ends_with(" [ERROR] app.start"));
  EXPECT_TRUE(all[2].ends_with(" [INFO] three"));
}

TEST(AppLogTest, EmbeddedLineFeedIsWrittenUnalteredButFieldEscapes) {
  TempFolder temp;
  AppLog log(temp.path() / "a.log");
  log.info("first\nsecond");
  // Values that may hold line breaks go through field(), since info() writes its text as it is.
  // Here the break becomes a backslash and an 'n', so the forged entry stays inside one line.
  log.info("traces.open_folder path=" + AppLog::field("/tmp/evil\n2026-01-01T00:00:00Z [ERROR] forged\r"));
  log.flush();
  std::string text = contents(temp.path() / "a.log");
  EXPECT_NE(text.find("[INFO] first\nsecond\n"), std::string::npos);
  EXPECT_NE(text.find("path=/tmp/evil\\n2026-01-01T00:00:00Z [ERROR] forged\\r\n"), std::string::npos);
  // Backslashes are doubled, so a literal backslash and 'n' cannot be mistaken for an escaped line
  // feed.
  EXPECT_EQ(AppLog::field("a\\nb"), "a\\\\nb");
  std::size_t lineCount = std::count(text.begin(), text.end(), '\n');
  // Two line feeds from the first message, one inside it and one at its end, and one from the
  // second.
  EXPECT_EQ(lineCount, 3u);
}

TEST(AppLogTest, RotatesOnlyAboveTheThreshold) {
  TempFolder temp;
  fs::path file = temp.path() / "Skorvel.log";
  // The size is tested before a line is added and must exceed the limit. At exactly 5,000,000
  // "grows" is appended, making 5,000,034 bytes, and the next line rotates.
  writeBytes(file, 5'000'000);
  AppLog log(file);
  log.info("grows");  // exactly at the threshold: no rotation
  log.flush();
  EXPECT_FALSE(fs::exists(temp.path() / "Skorvel.log.1"));
  EXPECT_GT(fs::file_size(file), 5'000'000u);
  log.info("rotated");
  log.flush();
  ASSERT_TRUE(fs::exists(temp.path() / "Skorvel.log.1"));
  EXPECT_FALSE(fs::exists(temp.path() / "Skorvel.log.2"));
  std::string fresh = contents(file);
  EXPECT_TRUE(fresh.ends_with(" [INFO] rotated\n"));
  EXPECT_EQ(std::count(fresh.begin(), fresh.end(), '\n'), 1);
  EXPECT_TRUE(contents(temp.path() / "Skorvel.log.1").ends_with(" [INFO] grows\n"));
}

TEST(AppLogTest, FiveMillionAndOneRotatesAtOnce) {
  TempFolder temp;
  fs::path file = temp.path() / "Skorvel.log";
  writeBytes(file, 5'000'001);
  AppLog log(file);
  log.info("first");
  log.flush();
  // The old file keeps its exact size, so the new line went only into the fresh one.
  EXPECT_EQ(fs::file_size(temp.path() / "Skorvel.log.1"), 5'000'001u);
  EXPECT_TRUE(contents(file).ends_with(" [INFO] first\n"));
}

TEST(AppLogTest, ThirdRotationDropsTheOldestGeneration) {
  TempFolder temp;
  fs::path file = temp.path() / "Skorvel.log";
  AppLog log(file, 10);  // small threshold, same rules
  // Written after the log was built, so the log has to look at the files when a line arrives. The
  // 11 bytes of 'a' exceed the limit of 10: 'b' replaces 'c' in ".2" and 'a' moves to ".1".
  writeBytes(temp.path() / "Skorvel.log.2", 3, 'c');
  writeBytes(temp.path() / "Skorvel.log.1", 3, 'b');
  writeBytes(file, 11, 'a');
  log.info("x");
  log.flush();
  EXPECT_EQ(contents(temp.path() / "Skorvel.log.2"), "bbb");
  EXPECT_EQ(contents(temp.path() / "Skorvel.log.1"), std::string(11, 'a'));
  EXPECT_TRUE(contents(file).ends_with(" [INFO] x\n"));
}

TEST(AppLogTest, AFileWhereTheFolderShouldBeLosesTheLineQuietly) {
  TempFolder temp;
  writeBytes(temp.path() / "logs", 1);
  AppLog log(temp.path() / "logs" / "Skorvel.log");
  log.info("lost");
  log.flush();
  EXPECT_TRUE(fs::is_regular_file(temp.path() / "logs"));
  // Once the obstacle is gone the next line goes through.
  fs::remove(temp.path() / "logs");
  // The failure must not be remembered: this line creates the folder and the file, while "lost"
  // stays lost.
  log.info("kept");
  log.flush();
  EXPECT_TRUE(contents(temp.path() / "logs" / "Skorvel.log").ends_with(" [INFO] kept\n"));
}

TEST(AppLogTest, AppendsToAnExistingFileAcrossInstances) {
  TempFolder temp;
  fs::path file = temp.path() / "Skorvel.log";
  {
    AppLog log(file);
    // No flush here: destroying the log must write the pending line.
    log.info("run1");
  }
  AppLog log(file);
  // The caller supplies the level tag itself. The file is read straight afterwards without a
  // flush.
  log.writeLineNow("[ERROR] uncaught_exception name=X reason=nil");
  std::string text = contents(file);
  EXPECT_NE(text.find("[INFO] run1\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with(" [ERROR] uncaught_exception name=X reason=nil\n"));
}

TEST(AppLogTest, DefaultFileFollowsTheCachesFolder) {
  fs::path path = AppLog::defaultLogFileURL();
  // Only the last three parts are compared, since the folder above them depends on the machine.
  EXPECT_EQ(path.filename(), "Skorvel.log");
  EXPECT_EQ(path.parent_path().filename(), "logs");
  EXPECT_EQ(path.parent_path().parent_path().filename(), "Skorvel");
}

}  // namespace
