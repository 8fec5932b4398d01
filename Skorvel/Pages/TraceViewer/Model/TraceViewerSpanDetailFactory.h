#pragma once
// One span record of a trace as the SpanDetail the span detail panel shows. Credential-like
// attribute values are written as the mask unless the caller reveals them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanDetail.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

struct TraceViewerDetailOptions {
  bool revealCredentials = false;
  // IANA zone of the times shown; the host's when empty.
  std::string timeZone;
};

struct TraceViewerSpanDetailFactory {
  TraceViewerSpanDetailFactory() = delete;
  using Span = zolva::tracekit::TelemetrySpan;
  using Attributes = zolva::tracekit::TelemetryAttributes;
  using Lines = std::vector<std::string>;

  static SpanDetail makeDetail(const Span& span, const zolva::tracekit::Trace& trace,
                               const TraceViewerDetailOptions& options = {});

  // Texts of the detail.
  static std::string tokenLabel(const Span& span);
  static bool isInferenceSpan(const Span& span);
  static std::string displayJSON(const zolva::tracekit::TelemetryAttributeValue* value);
  static Lines makeInputCode(const Span& span, bool reveal = false);
  static Lines makeOutputCode(const Span& span, bool reveal = false);
  // The span's messages in whichever form they were recorded, texts decoded.
  static std::vector<InferencePayloadMessage> llmPromptMessages(const Span& span);
  static std::vector<InferencePayloadMessage> llmResponseMessages(const Span& span);
  static bool payloadCaptured(const Lines& lines);
  static std::optional<GenAIInferenceDetail> makeInferenceDetail(const Span& span, traceviewer::SharedLines promptLines,
                                                                 traceviewer::SharedLines responseLines);
  static Lines makeRawJSON(const Span& span, bool reveal = false);
  // "+842ms", "+2.11s"; "-123ms" before the trace start; "—" when it cannot be written.
  static std::string formatOffset(double seconds);
  static SpanEvent::Level eventLevel(std::string_view name, const Attributes& attrs);
  static std::optional<std::string> makeEventSummary(const Span::Event& event, bool reveal = false);
  static bool looksMono(std::string_view key);
};

}  // namespace skorvel
