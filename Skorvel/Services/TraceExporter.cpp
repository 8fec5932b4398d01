#include "Skorvel/Services/TraceExporter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/JsonWriter.h"
#include "Platform/Foundation/Uuid.h"

namespace skorvel {

namespace {

using platform::foundation::JsonWriter;

bool writeDate(JsonWriter& w, platform::foundation::Date date) {
  const std::string text = platform::foundation::iso8601(date);
  if (text.empty()) return false;  // not a finite date
  w.value(text);
  return true;
}

bool writeRecord(JsonWriter& w, const SpanLinkRecord& r) {
  w.beginObject();
  if (r.depthEstimate) {
    w.key("depthEstimate");
    w.value(*r.depthEstimate);
  }
  w.key("endTime");
  if (!writeDate(w, r.endTime)) return false;
  w.key("id");
  w.value(r.id);
  w.key("isError");
  w.value(r.isError);
  w.key("isOrphaned");
  w.value(r.isOrphaned);
  w.key("isTreeRenderable");
  w.value(r.isTreeRenderable);
  w.key("parentResolution");
  w.value(rawValue(r.parentResolution));
  if (r.parentSpanID) {
    w.key("parentSpanID");
    w.value(*r.parentSpanID);
  }
  if (r.parentTraceID) {
    w.key("parentTraceID");
    w.value(*r.parentTraceID);
  }
  w.key("spanName");
  w.value(r.spanName);
  w.key("startTime");
  if (!writeDate(w, r.startTime)) return false;
  w.endObject();
  return true;
}

void writeEvidence(JsonWriter& w, const RuntimeEvidenceRecord& e) {
  w.beginObject();
  w.key("confidence");
  w.value(rawValue(e.confidence));
  w.key("id");
  w.value(e.id);
  w.key("key");
  w.value(e.key);
  if (e.matchedRuntime) {
    w.key("matchedRuntime");
    w.value(TraceRuntimeFilters::rawValue(*e.matchedRuntime));
  }
  w.key("normalizedValue");
  w.value(e.normalizedValue);
  w.key("rawValue");
  w.value(e.rawValue);
  w.key("reason");
  w.value(e.reason);
  w.key("spanID");
  w.value(e.spanID);
  w.key("spanName");
  w.value(e.spanName);
  w.endObject();
}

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
  auto fail = [] {
    return std::unexpected(TraceExportError{TraceExportError::Kind::encodingFailed,
                                            "The diagnostics hold a date that cannot be written."});
  };
  w.beginObject();
  w.key("appVersion");
  w.value(s.appVersion);
  w.key("generatedAt");
  if (!writeDate(w, s.generatedAt)) return fail();
  const TraceLinkDiagnostics& l = s.linkDiagnostics;
  w.key("linkDiagnostics");
  w.beginObject();
  w.key("linkedCount");
  w.value(l.linkedCount);
  w.key("missingParentCount");
  w.value(l.missingParentCount);
  w.key("orphanedCount");
  w.value(l.orphanedCount);
  w.key("parentInOtherTraceCount");
  w.value(l.parentInOtherTraceCount);
  w.key("records");
  w.beginArray();
  for (const SpanLinkRecord& r : l.records) {
    if (!writeRecord(w, r)) return fail();
  }
  w.endArray();
  w.key("rootCount");
  w.value(l.rootCount);
  w.key("totalSpans");
  w.value(l.totalSpans);
  w.key("treeRenderableCount");
  w.value(l.treeRenderableCount);
  w.endObject();
  const RuntimeDiagnostics& rt = s.runtimeDiagnostics;
  w.key("runtimeDiagnostics");
  w.beginObject();
  w.key("confidence");
  w.value(rawValue(rt.confidence));
  w.key("detectedRuntime");
  w.value(TraceRuntimeFilters::rawValue(rt.detectedRuntime));
  w.key("evidence");
  w.beginArray();
  for (const RuntimeEvidenceRecord& e : rt.evidence) writeEvidence(w, e);
  w.endArray();
  w.key("hasMLXSignal");
  w.value(rt.hasMLXSignal);
  w.key("hasRuntimeSignal");
  w.value(rt.hasRuntimeSignal);
  w.key("reason");
  w.value(rt.reason);
  w.endObject();
  w.key("spanCount");
  w.value(s.spanCount);
  w.key("traceFileID");
  w.value(s.traceFileID);
  w.key("traceID");
  w.value(s.traceID);
  w.key("traceName");
  w.value(s.traceName);
  w.endObject();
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
