#pragma once

// Writes the trace diagnostics document: one pretty-printed JSON object with sorted keys, dates in
// ISO 8601 UTC with whole seconds, absent optionals left out (never null).

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Skorvel/Services/TraceDiagnostics.h"

namespace skorvel {

struct TraceExportError {
  enum class Kind { encodingFailed, writeFailed };
  Kind kind = Kind::writeFailed;
  std::string detail;

  /// The failure's description, shown as the alert's informative text.
  std::string description() const;
};

/// What the export needs of the windowing layer: a save panel and a warning alert.
class TraceExportPresenter {
public:
  virtual ~TraceExportPresenter() = default;
  /// Asks where to save (JSON type, folder creation allowed, extension shown, name preset);
  /// nothing when the user cancels.
  virtual std::optional<std::filesystem::path> chooseSaveLocation(const std::string& defaultFileName) = 0;
  /// A warning alert with one default button.
  virtual void showWarning(const std::string& message, const std::string& informativeText) = 0;
};

/// The same for windowing layers whose save panel answers later (a sheet): the completion gets the
/// chosen place, or nothing when the user cancels. The completion keeps the panel alive until it
/// runs, so a panel lets go of it once it has answered.
class TraceExportSavePanel {
public:
  virtual ~TraceExportSavePanel() = default;
  virtual void chooseSaveLocation(const std::string& defaultFileName,
                                  std::function<void(std::optional<std::filesystem::path>)> completion) = 0;
  virtual void showWarning(const std::string& message, const std::string& informativeText) = 0;
};

class TraceExporter {
public:
  TraceExporter() = delete;

  static constexpr std::string_view exportFailedMessage = "Could not export trace diagnostics.";

  /// "trace-diagnostics-" + the trace name made safe for a file name (at most 60 characters, "trace"
  /// when nothing safe is left) + ".json".
  static std::string defaultFileName(const TraceDiagnosticsSnapshot& snapshot);
  /// The document text.
  static std::expected<std::string, TraceExportError> encode(const TraceDiagnosticsSnapshot& snapshot);
  /// Encodes and replaces `destination` atomically (a temporary file in the same folder, then rename).
  static std::expected<void, TraceExportError> write(const TraceDiagnosticsSnapshot& snapshot,
                                                     const std::filesystem::path& destination);
  /// The whole export: panel, write, and an alert on failure. Cancelling writes and shows nothing.
  static void exportTraceDiagnostics(const TraceDiagnosticsSnapshot& snapshot, TraceExportPresenter& presenter);
  /// The same over a panel that completes later; the snapshot is the one given now.
  static void exportTraceDiagnostics(const TraceDiagnosticsSnapshot& snapshot, std::shared_ptr<TraceExportSavePanel> panel);
};

}  // namespace skorvel
