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

using jf::optional, jf::required;
using Link = SpanLinkRecord;
using Links = TraceLinkDiagnostics;
using Runtime = RuntimeDiagnostics;
using Snapshot = TraceDiagnosticsSnapshot;

constexpr auto parentResolution = jf::enumeration<SpanParentResolution>(
    static_cast<std::string_view (*)(SpanParentResolution)>(&rawValue), &spanParentResolutionFromRawValue);

constexpr auto linkRecordFields = jf::table(
    optional("depthEstimate", &Link::depthEstimate, jf::integer),
    required("endTime", &Link::endTime, jf::date), required("id", &Link::id, jf::text),
    required("isError", &Link::isError, jf::flag), required("isOrphaned", &Link::isOrphaned, jf::flag),
    required("isTreeRenderable", &Link::isTreeRenderable, jf::flag),
    required("parentResolution", &Link::parentResolution, parentResolution),
    optional("parentSpanID", &Link::parentSpanID, jf::text), optional("parentTraceID", &Link::parentTraceID, jf::text),
    required("spanName", &Link::spanName, jf::text), required("startTime", &Link::startTime, jf::date));

constexpr auto linkFields = jf::table(
    required("linkedCount", &Links::linkedCount, jf::integer),
    required("missingParentCount", &Links::missingParentCount, jf::integer),
    required("orphanedCount", &Links::orphanedCount, jf::integer),
    required("parentInOtherTraceCount", &Links::parentInOtherTraceCount, jf::integer),
    required("records", &Links::records, jf::list(jf::object<Link, linkRecordFields>())),
    required("rootCount", &Links::rootCount, jf::integer), required("totalSpans", &Links::totalSpans, jf::integer),
    required("treeRenderableCount", &Links::treeRenderableCount, jf::integer));

constexpr auto runtimeFields = jf::table(
    required("confidence", &Runtime::confidence, runtimeevidencejson::confidence),
    required("detectedRuntime", &Runtime::detectedRuntime, runtimeevidencejson::runtime),
    required("evidence", &Runtime::evidence, jf::list(jf::object<RuntimeEvidenceRecord, runtimeevidencejson::fields>())),
    required("hasMLXSignal", &Runtime::hasMLXSignal, jf::flag),
    required("hasRuntimeSignal", &Runtime::hasRuntimeSignal, jf::flag), required("reason", &Runtime::reason, jf::text));

constexpr auto snapshotFields = jf::table(
    required("appVersion", &Snapshot::appVersion, jf::text), required("generatedAt", &Snapshot::generatedAt, jf::date),
    required("linkDiagnostics", &Snapshot::linkDiagnostics, jf::object<Links, linkFields>()),
    required("runtimeDiagnostics", &Snapshot::runtimeDiagnostics, jf::object<Runtime, runtimeFields>()),
    required("spanCount", &Snapshot::spanCount, jf::integer), required("traceFileID", &Snapshot::traceFileID, jf::text),
    required("traceID", &Snapshot::traceID, jf::text), required("traceName", &Snapshot::traceName, jf::text));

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
