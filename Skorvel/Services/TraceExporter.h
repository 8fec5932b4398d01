#pragma once

// Writes the trace diagnostics document: one pretty-printed JSON object with sorted keys, dates in
// ISO 8601 UTC with whole seconds, absent optionals left out (never null).

#include <expected>
#include <filesystem>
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

class TraceExporter {
public:
  TraceExporter() = delete;

  static constexpr std::string_view exportFailedMessage = "Could not export trace diagnostics.";

  /// "trace-diagnostics-" + the trace name made safe for a file name (at most 60 characters) + ".json".
  static std::string defaultFileName(const TraceDiagnosticsSnapshot& snapshot);
  /// The document text.
  static std::expected<std::string, TraceExportError> encode(const TraceDiagnosticsSnapshot& snapshot);
  /// Encodes and replaces `destination` atomically (a temporary file in the same folder, then rename).
  static std::expected<void, TraceExportError> write(const TraceDiagnosticsSnapshot& snapshot,
                                                     const std::filesystem::path& destination);
  /// The whole export: panel, write, and an alert on failure. Cancelling writes and shows nothing.
  static void exportTraceDiagnostics(const TraceDiagnosticsSnapshot& snapshot, TraceExportPresenter& presenter);
};

}  // namespace skorvel
