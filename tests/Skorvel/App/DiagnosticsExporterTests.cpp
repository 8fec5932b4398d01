/*
 * Exercises the diagnostics export from the trace listing up to the save panel. Real files are
 * written to a temporary folder, and finished archives are read back with libzip, so the checks
 * see what a recipient would see. The shared shell fixture supplies the settings, the executor and
 * the recording panels and alerts. Work started through exportFrom() shows its results only after
 * the executor has run.
 */
#include <zip.h>

#include <set>

#include "Platform/Foundation/Date.h"
#include "ShellFixture.h"
#include "Skorvel/App/DiagnosticsExporter.h"

using namespace skorvel;
namespace fs = std::filesystem;

namespace {

// Reads a whole archive into memory, keyed by entry name. An archive that cannot be opened gives
// an empty map, so the caller's own expectations fail. Folder entries are kept too, with names
// ending in a slash.
std::map<std::string, std::string> zipEntries(const fs::path& archive) {
  std::map<std::string, std::string> entries;
  int error = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  if (!zip) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    const char* name = zip_get_name(zip, i, 0);
    zip_stat_t st;
    zip_stat_index(zip, i, 0, &st);
    std::string data(st.size, '\0');
    if (zip_file_t* file = zip_fopen_index(zip, i, 0)) {
      zip_fread(file, data.data(), st.size);
      zip_fclose(file);
    }
    // The name belongs to libzip and is valid only while the archive is open, so it is copied into
    // the map before zip_close().
    entries[name] = data;
  }
  zip_close(zip);
  return entries;
}

// The file clock may count from another epoch than the system clock, so the target is expressed as
// a distance from now and applied to the file clock's own now. The two clocks are read a moment
// apart, which is why the caller compares with a small tolerance.
void setModified(const fs::path& path, double unixSeconds) {
  auto now = fs::file_time_type::clock::now();
  auto systemNow = std::chrono::system_clock::now();
  auto target = std::chrono::system_clock::time_point(std::chrono::seconds(static_cast<long long>(unixSeconds)));
  fs::last_write_time(path, now + std::chrono::duration_cast<fs::file_time_type::duration>(target - systemNow));
}

class DiagnosticsExporterTest : public ShellFixture {};

TEST_F(DiagnosticsExporterTest, ListingIsNewestFirstWithoutHiddenEntries) {
  TempFolder temp;
  // The temporary stream closes at the end of the statement, so no later flush can disturb the
  // modification times set below.
  std::ofstream(temp.path() / "early.json") << "1";
  std::ofstream(temp.path() / "late.json") << "22";
  std::ofstream(temp.path() / ".hidden") << "x";
  fs::create_directory(temp.path() / "sub");
  setModified(temp.path() / "early.json", 1'600'000'000);
  setModified(temp.path() / "sub", 1'650'000'000);
  setModified(temp.path() / "late.json", 1'700'000'000);
  auto files = DiagnosticsExporter::listTraceFiles(temp.path());
  // Three of the four entries remain: the hidden file is left out, while the subfolder is listed
  // and sorted by date like a file.
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].name, "late.json");
  EXPECT_EQ(files[0].sizeBytes, 2);
  EXPECT_EQ(files[1].name, "sub");
  EXPECT_EQ(files[2].name, "early.json");
  EXPECT_NEAR(*files[2].modifiedAt, platform::foundation::dateFromUnixSeconds(1'600'000'000), 1e-3);
  EXPECT_TRUE(DiagnosticsExporter::listTraceFiles(temp.path() / "missing").empty());
  EXPECT_EQ(DiagnosticsExporter::listingJson({}), "{\"files\":[]}");
  // An unknown size or date leaves its key out of the JSON instead of writing null.
  EXPECT_EQ(DiagnosticsExporter::listingJson({{"a", std::nullopt, std::nullopt}}), "{\"files\":[{\"name\":\"a\"}]}");
}

TEST_F(DiagnosticsExporterTest, ArchiveHoldsDocumentsAndLog) {
  TempFolder temp;
  fs::path log = temp.path() / "Skorvel.log";
  std::ofstream(log) << "2026-01-01T00:00:00Z [INFO] app.start\n";
  // Differs from the registered false, so the document must show the current setting and not a
  // default.
  defaults.set(SettingsKey::crashReportingEnabled, true);
  fs::path destination = temp.path() / "out dir" / "Skorvel-Diagnostics.zip";
  fs::create_directories(destination.parent_path());
  ASSERT_TRUE(DiagnosticsExporter::writeDiagnosticsZip(destination, temp.path() / "no-traces", log));
  auto entries = zipEntries(destination);
  // The folder name is not known beforehand, so it is taken from the entry that holds
  // diagnostics.json. It is then checked by its prefix and its length.
  std::string folder;
  for (const auto& [name, data] : entries) {
    if (name.ends_with("/diagnostics.json")) folder = name.substr(0, name.find('/'));
  }
  ASSERT_TRUE(folder.starts_with("SkorvelDiagnostics-")) << folder;
  EXPECT_EQ(folder.size(), std::string("SkorvelDiagnostics-").size() + 36);
  // This reference stays valid although later lookups may insert, because std::map does not move
  // its elements.
  const std::string& info = entries[folder + "/diagnostics.json"];
  // Slashes are escaped in the JSON, so an absolute path begins with a backslash and a slash.
  EXPECT_NE(info.find("\"tracesDirectory\":\"" + std::string("\\/")), std::string::npos) << info;
  EXPECT_NE(info.find("\"isCrashReportingEnabled\":true"), std::string::npos);
  EXPECT_NE(info.find("\"isWatchingTracesDirectory\":false"), std::string::npos);
  EXPECT_NE(info.find("\"isAutomaticUpdateChecksEnabled\":false"), std::string::npos);
  EXPECT_NE(info.find("\"timestamp\":"), std::string::npos);
  EXPECT_EQ(entries[folder + "/trace_files.json"], "{\"files\":[]}");
  EXPECT_EQ(entries[folder + "/Skorvel.log"], "2026-01-01T00:00:00Z [INFO] app.start\n");
  // The temporary folder is gone.
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / folder));
}

TEST_F(DiagnosticsExporterTest, WithoutALogTheArchiveHoldsTwoDocuments) {
  TempFolder temp;
  fs::path destination = temp.path() / "d.zip";
  ASSERT_TRUE(DiagnosticsExporter::writeDiagnosticsZip(destination, temp.path(), temp.path() / "missing.log"));
  std::set<std::string> files;
  for (const auto& [name, data] : zipEntries(destination)) {
    // Skips folder entries and cuts off the leading folder, leaving plain file names to compare.
    if (!name.ends_with("/")) files.insert(name.substr(name.find('/') + 1));
  }
  EXPECT_EQ(files, (std::set<std::string>{"diagnostics.json", "trace_files.json"}));
}

TEST_F(DiagnosticsExporterTest, FailedArchiveLeavesWhatWasThereAndNoPartialFile) {
  TempFolder temp;
  // A folder holding a file stands where the archive should go: the rename over it fails.
  fs::path destination = temp.path() / "d.zip";
  fs::create_directory(destination);
  std::ofstream(destination / "keep.txt") << "old";
  auto result = DiagnosticsExporter::writeDiagnosticsZip(destination, temp.path(), temp.path() / "none.log");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), DiagnosticsExportError::archiveFailed);
  EXPECT_TRUE(fs::is_regular_file(destination / "keep.txt"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(temp.path())) names.push_back(entry.path().filename().string());
  // The listing is not recursive, so an archive left half written beside the destination would
  // appear here as a second name.
  EXPECT_EQ(names, std::vector<std::string>{"d.zip"});
}

TEST_F(DiagnosticsExporterTest, ExportShowsAlertOnFailureAndNothingWhenCancelled) {
  TempFolder temp;
  // No answer is set for the save panel yet, which counts as cancelling: the panel was asked once
  // and no alert follows.
  DiagnosticsExporter::exportFrom(nullptr, temp.path());
  executor.runUntilIdle();
  EXPECT_EQ(panels->saveAsks, 1);
  EXPECT_EQ(panels->lastSave.nameFieldValue, "Skorvel-Diagnostics.zip");
  EXPECT_TRUE(alerts->shown.empty());

  // The parent folder does not exist, so the archive cannot be written there.
  panels->saveAnswer = temp.path() / "missing-folder" / "d.zip";
  DiagnosticsExporter::exportFrom(nullptr, temp.path());
  ASSERT_TRUE(executor.runUntil([&] { return !alerts->shown.empty(); }));
  EXPECT_EQ(alerts->shown[0].messageText, "Could not export diagnostics.");
}

}  // namespace
