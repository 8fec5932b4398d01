#include "Skorvel/Services/TraceExporter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/JsonFields.h"
#include "Platform/Foundation/Uuid.h"
#include "Skorvel/Services/TraceRuntimeEvidenceJson.h"

namespace skorvel {

namespace {

namespace jf = platform::foundation::jsonfields;
using platform::foundation::JsonWriter;

constexpr auto parentResolution = jf::enumeration<SpanParentResolution>(
    static_cast<std::string_view (*)(SpanParentResolution)>(&rawValue), &spanParentResolutionFromRawValue);

constexpr auto linkRecordFields = jf::table(
    jf::optional("depthEstimate", &SpanLinkRecord::depthEstimate, jf::integer),
    jf::required("endTime", &SpanLinkRecord::endTime, jf::date),
    jf::required("id", &SpanLinkRecord::id, jf::text),
    jf::required("isError", &SpanLinkRecord::isError, jf::flag),
    jf::required("isOrphaned", &SpanLinkRecord::isOrphaned, jf::flag),
    jf::required("isTreeRenderable", &SpanLinkRecord::isTreeRenderable, jf::flag),
    jf::required("parentResolution", &SpanLinkRecord::parentResolution, parentResolution),
    jf::optional("parentSpanID", &SpanLinkRecord::parentSpanID, jf::text),
    jf::optional("parentTraceID", &SpanLinkRecord::parentTraceID, jf::text),
    jf::required("spanName", &SpanLinkRecord::spanName, jf::text),
    jf::required("startTime", &SpanLinkRecord::startTime, jf::date));

constexpr auto linkFields = jf::table(
    jf::required("linkedCount", &TraceLinkDiagnostics::linkedCount, jf::integer),
    jf::required("missingParentCount", &TraceLinkDiagnostics::missingParentCount, jf::integer),
    jf::required("orphanedCount", &TraceLinkDiagnostics::orphanedCount, jf::integer),
    jf::required("parentInOtherTraceCount", &TraceLinkDiagnostics::parentInOtherTraceCount, jf::integer),
    jf::required("records", &TraceLinkDiagnostics::records, jf::list(jf::object<SpanLinkRecord, linkRecordFields>())),
    jf::required("rootCount", &TraceLinkDiagnostics::rootCount, jf::integer),
    jf::required("totalSpans", &TraceLinkDiagnostics::totalSpans, jf::integer),
    jf::required("treeRenderableCount", &TraceLinkDiagnostics::treeRenderableCount, jf::integer));

constexpr auto runtimeFields = jf::table(
    jf::required("confidence", &RuntimeDiagnostics::confidence, runtimeevidencejson::confidence),
    jf::required("detectedRuntime", &RuntimeDiagnostics::detectedRuntime, runtimeevidencejson::runtime),
    jf::required("evidence", &RuntimeDiagnostics::evidence,
                 jf::list(jf::object<RuntimeEvidenceRecord, runtimeevidencejson::fields>())),
    jf::required("hasMLXSignal", &RuntimeDiagnostics::hasMLXSignal, jf::flag),
    jf::required("hasRuntimeSignal", &RuntimeDiagnostics::hasRuntimeSignal, jf::flag),
    jf::required("reason", &RuntimeDiagnostics::reason, jf::text));

constexpr auto snapshotFields = jf::table(
    jf::required("appVersion", &TraceDiagnosticsSnapshot::appVersion, jf::text),
    jf::required("generatedAt", &TraceDiagnosticsSnapshot::generatedAt, jf::date),
    jf::required("linkDiagnostics", &TraceDiagnosticsSnapshot::linkDiagnostics, jf::object<TraceLinkDiagnostics, linkFields>()),
    jf::required("runtimeDiagnostics", &TraceDiagnosticsSnapshot::runtimeDiagnostics,
                 jf::object<RuntimeDiagnostics, runtimeFields>()),
    jf::required("spanCount", &TraceDiagnosticsSnapshot::spanCount, jf::integer),
    jf::required("traceFileID", &TraceDiagnosticsSnapshot::traceFileID, jf::text),
    jf::required("traceID", &TraceDiagnosticsSnapshot::traceID, jf::text),
    jf::required("traceName", &TraceDiagnosticsSnapshot::traceName, jf::text));

bool isSafeFileNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '.' ||
         c == '-' || c == '_';
}

}  // namespace

std::string TraceExportError::description() const {
  switch (kind) {
    case Kind::encodingFailed: return detail.empty() ? "The diagnostics could not be encoded." : detail;
    case Kind::writeFailed: return detail.empty() ? "The file could not be written." : detail;
  }
  return detail;
}

std::string TraceExporter::defaultFileName(const TraceDiagnosticsSnapshot& snapshot) {
  // Slashes and colons become dashes; anything else outside letters, digits, blank, dot, dash and
  // underscore is dropped (no path separators, control or direction characters reach the name).
  std::string name;
  for (char c : snapshot.traceName) {
    if (c == '/' || c == ':') c = '-';
    if (isSafeFileNameCharacter(c)) name += c;
  }
  std::size_t firstKept = name.find_first_not_of('.');
  name = firstKept == std::string::npos ? std::string() : name.substr(firstKept);
  if (name.size() > 60) name.resize(60);
  if (name.empty()) name = "trace";
  return "trace-diagnostics-" + name + ".json";
}

std::expected<std::string, TraceExportError> TraceExporter::encode(const TraceDiagnosticsSnapshot& s) {
  JsonWriter w(JsonWriter::Options{.pretty = true, .escapeSlash = true, .sortedKeys = true});
  // Counts and texts always write; only a date can be out of range.
  if (jf::writeObject(w, s, snapshotFields) != jf::WriteProblem::none)
    return std::unexpected(TraceExportError{TraceExportError::Kind::encodingFailed,
                                            "The diagnostics hold a date that cannot be written."});
  return w.take();
}

std::expected<void, TraceExportError> TraceExporter::write(const TraceDiagnosticsSnapshot& snapshot,
                                                           const std::filesystem::path& destination) {
  auto document = encode(snapshot);
  if (!document) return std::unexpected(document.error());
  auto failure = [](std::string detail) {
    return std::unexpected(TraceExportError{TraceExportError::Kind::writeFailed, std::move(detail)});
  };
  std::error_code ec;
  if (std::filesystem::is_directory(destination, ec)) return failure("The chosen location is a folder.");
  const std::filesystem::path folder = destination.parent_path().empty() ? "." : destination.parent_path();
  const std::filesystem::path temporary =
      folder / fmt::format(".{}.{}.tmp", destination.filename().string(), platform::foundation::makeUuid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return failure(fmt::format("The file could not be created in “{}”.", folder.string()));
    out.write(document->data(), static_cast<std::streamsize>(document->size()));
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, ec);
      return failure("The file could not be written.");
    }
  }
  std::filesystem::rename(temporary, destination, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return failure(fmt::format("The file could not be saved: {}.", ec.message()));
  }
  return {};
}

void TraceExporter::exportTraceDiagnostics(const TraceDiagnosticsSnapshot& snapshot, TraceExportPresenter& presenter) {
  const auto location = presenter.chooseSaveLocation(defaultFileName(snapshot));
  if (!location) return;
  if (auto written = write(snapshot, *location); !written) {
    presenter.showWarning(std::string(exportFailedMessage), written.error().description());
  }
}

void TraceExporter::exportTraceDiagnostics(const TraceDiagnosticsSnapshot& snapshot, std::shared_ptr<TraceExportSavePanel> panel) {
  if (!panel) return;
  // The completion keeps the panel alive until the panel answers.
  TraceExportSavePanel& chooser = *panel;
  chooser.chooseSaveLocation(defaultFileName(snapshot), [panel, snapshot](std::optional<std::filesystem::path> location) {
    if (!location) return;
    if (auto written = write(snapshot, *location); !written)
      panel->showWarning(std::string(exportFailedMessage), written.error().description());
  });
}

}  // namespace skorvel
