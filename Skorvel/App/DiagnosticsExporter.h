#pragma once

// The diagnostics archive a user attaches to a support request: "diagnostics.json" (the running
// application and three settings), "trace_files.json" (a listing of the traces folder) and a copy
// of the application log, in one zip whose top-level folder is "SkorvelDiagnostics-<UUID>".

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Date.h"

namespace platform::host {
class Window;
}

namespace skorvel {

enum class DiagnosticsExportError { temporaryFolderFailed, documentWriteFailed, archiveFailed };

constexpr std::string_view description(DiagnosticsExportError error) {
  switch (error) {
    case DiagnosticsExportError::temporaryFolderFailed: return "The temporary folder could not be created.";
    case DiagnosticsExportError::documentWriteFailed: return "A diagnostics document could not be written.";
    case DiagnosticsExportError::archiveFailed: return "The archive could not be written.";
  }
  return "";
}

struct DiagnosticsInfo {
  platform::foundation::Date timestamp = 0;
  std::optional<std::string> appVersion;
  std::optional<std::string> appBuild;
  std::optional<std::string> bundleIdentifier;
  std::string osVersion;
  std::string tracesDirectory;
  bool isWatchingTracesDirectory = false;
  bool isCrashReportingEnabled = false;
  bool isAutomaticUpdateChecksEnabled = false;

  static DiagnosticsInfo make(const std::string& tracesDirectory);
  std::string json() const;
};

struct TraceFileInfo {
  std::string name;
  std::optional<std::int64_t> sizeBytes;
  std::optional<platform::foundation::Date> modifiedAt;
};

class DiagnosticsExporter {
public:
  DiagnosticsExporter() = delete;
  static constexpr const char* defaultFileName = "Skorvel-Diagnostics.zip";

  // Asks where to save (a sheet on `window`), then writes in the background; a failure shows
  // "Could not export diagnostics." on the window. A cancelled sheet does nothing.
  static void exportFrom(platform::host::Window* window, const std::filesystem::path& tracesDirectory);

  // Blocking; the archive appears at `destination` only when complete.
  static std::expected<void, DiagnosticsExportError> writeDiagnosticsZip(const std::filesystem::path& destination,
                                                                         const std::filesystem::path& tracesDirectory,
                                                                         const std::filesystem::path& logFile);

  // Visible direct entries, newest first; entries without a time last. Never fails.
  static std::vector<TraceFileInfo> listTraceFiles(const std::filesystem::path& folder);
  static std::string listingJson(const std::vector<TraceFileInfo>& files);
};

}  // namespace skorvel
