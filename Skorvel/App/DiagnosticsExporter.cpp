/*
 * Gathers facts about the running application, a listing of the traces folder and the log in a
 * temporary folder, then zips that folder to the place the user chose. exportFrom asks for the
 * destination and spawns writeInBackground on the main executor, which hands the blocking
 * writeDiagnosticsZip to a worker and reports only a failure. A document or archive that cannot be
 * written ends the export, whereas an unreadable traces folder gives an empty listing and a log
 * that cannot be copied is left out.
 */
#include "Skorvel/App/DiagnosticsExporter.h"

#include <sys/stat.h>
#include <sys/utsname.h>

#include <algorithm>
#include <fstream>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Concurrency/Task.h"
#include "Platform/Foundation/JsonWriter.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Host/Alert.h"
#include "Platform/Host/Panels.h"
#include "Platform/Services/AtomicFile.h"
#include "Platform/Services/StandardFolders.h"
#include "Skorvel/App/AppLog.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/App/ArchiveUtility.h"
#include "Skorvel/App/BuildSettings.h"

namespace skorvel {

namespace fs = std::filesystem;
using platform::foundation::JsonWriter;

namespace {

// Joins the distribution's name and the kernel's: PRETTY_NAME="Foo 1" on kernel Linux 6.1 gives
// "Foo 1 (Linux 6.1)". If one of them can't be had, the other stands alone, and without both the
// text is empty.
std::string osVersionText() {
  std::string pretty;
  std::ifstream release("/etc/os-release");
  for (std::string line; std::getline(release, line);) {
    if (line.starts_with("PRETTY_NAME=")) {
      // 12 is the length of "PRETTY_NAME=". The size check below keeps a lone quote from being
      // taken as both the opening and the closing one.
      pretty = line.substr(12);
      if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"') pretty = pretty.substr(1, pretty.size() - 2);
    }
  }
  struct utsname names {};
  std::string kernel;
  if (uname(&names) == 0) kernel = std::string(names.sysname) + " " + names.release;
  if (pretty.empty()) return kernel;
  return kernel.empty() ? pretty : pretty + " (" + kernel + ")";
}

// Callers have already written the key, so a date the writer refuses becomes 0 to keep the member
// complete.
void writeDate(JsonWriter& writer, platform::foundation::Date date) {
  if (!writer.value(date)) writer.value(std::int64_t{0});
}

}  // namespace

DiagnosticsInfo DiagnosticsInfo::make(const std::string& tracesDirectory) {
  DiagnosticsInfo info;
  info.timestamp = platform::foundation::currentDate();
  info.appVersion = std::string(buildsettings::appVersion);
  info.appBuild = std::string(buildsettings::appVersion);
  info.bundleIdentifier = AppSettings::bundleIdentifier();
  info.osVersion = osVersionText();
  info.tracesDirectory = tracesDirectory;
  auto& defaults = AppSettings::defaults();
  info.isWatchingTracesDirectory = defaults.boolForKey(SettingsKey::watchTracesDirectory);
  info.isCrashReportingEnabled = defaults.boolForKey(SettingsKey::crashReportingEnabled);
  info.isAutomaticUpdateChecksEnabled = defaults.boolForKey(SettingsKey::automaticUpdateChecksEnabled);
  return info;
}

std::string DiagnosticsInfo::json() const {
  JsonWriter writer;
  writer.beginObject();
  writer.key("timestamp");
  writeDate(writer, timestamp);
  // An absent optional drops its key altogether instead of writing null; listingJson does the same
  // for size and time.
  if (appVersion) {
    writer.member("appVersion", *appVersion);
  }
  if (appBuild) {
    writer.member("appBuild", *appBuild);
  }
  if (bundleIdentifier) {
    writer.member("bundleIdentifier", *bundleIdentifier);
  }
  writer.member("osVersion", osVersion);
  writer.member("tracesDirectory", tracesDirectory);
  writer.member("isWatchingTracesDirectory", isWatchingTracesDirectory);
  writer.member("isCrashReportingEnabled", isCrashReportingEnabled);
  writer.member("isAutomaticUpdateChecksEnabled", isAutomaticUpdateChecksEnabled);
  writer.endObject();
  return writer.take();
}

std::vector<TraceFileInfo> DiagnosticsExporter::listTraceFiles(const fs::path& folder) {
  std::vector<TraceFileInfo> files;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return files;
  // Subfolders are listed as entries but not entered. A failing increment sets ec and ends the
  // loop, and the check after it then discards the partial list, so a caller gets a whole listing
  // or an empty one.
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    if (name.starts_with(".")) continue;
    // Size and time stay empty if lstat fails, for instance when the entry vanishes during the
    // scan; its name is still listed.
    TraceFileInfo info{name, std::nullopt, std::nullopt};
    struct stat status {};
    // The entry itself, not what a link points to.
    if (::lstat(it->path().c_str(), &status) == 0) {
      info.sizeBytes = static_cast<std::int64_t>(status.st_size);
      // The nanoseconds become a fraction: 10 s and 500000000 ns give 10.5.
      double seconds = double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
      info.modifiedAt = platform::foundation::dateFromUnixSeconds(seconds);
    }
    files.push_back(std::move(info));
  }
  if (ec) return {};
  // A missing time counts as minus infinity, which puts it after every real one: times 100, none,
  // 200 come out as 200, 100, none. Equal times keep the order in which the directory returned
  // them.
  std::stable_sort(files.begin(), files.end(), [](const TraceFileInfo& a, const TraceFileInfo& b) {
    double ta = a.modifiedAt.value_or(-std::numeric_limits<double>::infinity());
    double tb = b.modifiedAt.value_or(-std::numeric_limits<double>::infinity());
    return ta > tb;
  });
  return files;
}

std::string DiagnosticsExporter::listingJson(const std::vector<TraceFileInfo>& files) {
  JsonWriter writer;
  writer.beginObject();
  writer.key("files");
  writer.beginArray();
  for (const auto& file : files) {
    writer.beginObject();
    writer.member("name", file.name);
    if (file.sizeBytes) {
      writer.member("sizeBytes", *file.sizeBytes);
    }
    if (file.modifiedAt) {
      writer.key("modifiedAt");
      writeDate(writer, *file.modifiedAt);
    }
    writer.endObject();
  }
  writer.endArray();
  writer.endObject();
  return writer.take();
}

std::expected<void, DiagnosticsExportError> DiagnosticsExporter::writeDiagnosticsZip(const fs::path& destination,
                                                                                     const fs::path& tracesDirectory,
                                                                                     const fs::path& logFile) {
  // This folder's name becomes the top-level entry of the zip, and the UUID keeps exports that
  // overlap from sharing a folder.
  fs::path temporary =
      platform::services::StandardFolders::temporary() / ("SkorvelDiagnostics-" + platform::foundation::makeUuid());
  std::error_code ec;
  fs::create_directories(temporary, ec);
  if (ec) return std::unexpected(DiagnosticsExportError::temporaryFolderFailed);
  // Removes the folder on every return from here on, success included. It is declared only once
  // the folder exists, and the zip is finished before it runs because makeZipNow blocks. The error
  // code overload keeps a failed removal from throwing out of the destructor.
  struct RemoveOnExit {
    fs::path path;
    ~RemoveOnExit() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } cleanup{temporary};

  auto info = DiagnosticsInfo::make(tracesDirectory.string());
  if (!platform::services::AtomicFile::write(temporary / "diagnostics.json", info.json())) {
    return std::unexpected(DiagnosticsExportError::documentWriteFailed);
  }
  if (!platform::services::AtomicFile::write(temporary / "trace_files.json", listingJson(listTraceFiles(tracesDirectory)))) {
    return std::unexpected(DiagnosticsExportError::documentWriteFailed);
  }
  // A log that doesn't exist is no error; the archive then holds just the two documents.
  if (fs::is_regular_file(logFile, ec)) {
    fs::copy_file(logFile, temporary / "Skorvel.log", ec);  // a failed copy leaves the log out
  }
  if (!ArchiveUtility::makeZipNow(temporary, destination)) return std::unexpected(DiagnosticsExportError::archiveFailed);
  return {};
}

namespace {
// Takes the paths by value because the coroutine outlives the callback that starts it. The window
// is held as a plain pointer across the wait, so it must still exist when a failure is shown.
platform::concurrency::Task<void> writeInBackground(platform::host::Window* window, fs::path destination,
                                                    fs::path tracesDirectory) {
  auto job = [destination, tracesDirectory] {
    return DiagnosticsExporter::writeDiagnosticsZip(destination, tracesDirectory, AppLog::defaultLogFileURL());
  };
  auto result = co_await platform::concurrency::runOnWorker(std::move(job));
  // The same description goes to the log and to the alert; success is silent.
  if (!result) {
    AppLog::shared().error("export.diagnostics_failed error=" + std::string(description(result.error())));
    platform::host::presentAlert(
        platform::host::Alert{"Could not export diagnostics.", std::string(description(result.error())),
                              platform::host::AlertStyle::warning, {}},
        window, [](int) {});
  }
}
}  // namespace

void DiagnosticsExporter::exportFrom(platform::host::Window* window, const fs::path& tracesDirectory) {
  platform::host::SaveOptions options;
  options.nameFieldValue = defaultFileName;
  options.allowedExtensions = {"zip"};
  // The choice may arrive after exportFrom has returned, so the callback keeps its own copy of the
  // traces folder path, which came in by reference.
  platform::host::panelPresenter().chooseSaveLocation(
      options, window, [window, tracesDirectory](std::optional<fs::path> chosen) {
        if (!chosen) return;
        platform::concurrency::spawn(platform::concurrency::mainExecutor(),
                                     writeInBackground(window, *chosen, tracesDirectory));
      });
}

}  // namespace skorvel
