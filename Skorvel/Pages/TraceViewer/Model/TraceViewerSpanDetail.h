#pragma once
// Everything the span detail panel shows of one span, already in display form.
#include <optional>
#include <string>
#include <vector>

#include "Skorvel/Pages/TraceViewer/Model/TraceViewerRowText.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSample.h"

namespace skorvel {

struct InferencePayloadMessage {
  std::string role;
  traceviewer::SharedText content;  // a prompt can be megabytes: shared, not copied
  friend bool operator==(const InferencePayloadMessage&, const InferencePayloadMessage&) = default;
};

struct GenAIInferenceDetail {
  std::string model;
  std::string duration;  // empty while the span runs (then `run` gives its time so far)
  std::string inputTokens;
  std::string outputTokens;
  std::string totalTokens;
  // The same lists as the detail's primary and output code, shared with them.
  traceviewer::SharedLines promptLines;
  traceviewer::SharedLines responseLines;
  std::vector<InferencePayloadMessage> promptMessages;
  std::vector<InferencePayloadMessage> responseMessages;
  bool promptCaptured = false;
  bool responseCaptured = false;
  std::optional<SpanRun> run;
  friend bool operator==(const GenAIInferenceDetail&, const GenAIInferenceDetail&) = default;
};

// One event of the span; its id is a fresh random UUID.
struct SpanEvent {
  enum class Level { info, warn, error };
  SpanEvent(std::string timestamp, std::string offset, std::string name, Level level, std::optional<std::string> summary);
  std::string id;
  std::string timestamp;
  std::string offset;
  std::string name;
  Level level = Level::info;
  std::optional<std::string> summary;
  friend bool operator==(const SpanEvent&, const SpanEvent&) = default;
};

struct KeyValue {
  std::string key;
  std::string value;
  bool valueIsMono = false;
  bool isHeading = false;  // a namespace heading over the rows after it: `key` only
  friend bool operator==(const KeyValue&, const KeyValue&) = default;
};

struct SpanDetail {
  std::string title;
  std::string icon;
  // Absent while no span is selected: nothing to report a status of.
  std::optional<TraceViewerSample::SpanStatus> status = TraceViewerSample::SpanStatus::ok;
  std::optional<SpanRun> run;  // while the status is running
  std::vector<TraceViewerSample::DetailField> fields;
  std::optional<GenAIInferenceDetail> inference;
  std::string primaryTabLabel;
  traceviewer::SharedLines primaryCode;
  traceviewer::SharedLines outputCode;
  std::vector<KeyValue> metadata;
  std::vector<SpanEvent> events;
  traceviewer::SharedLines rawJSON;
  std::optional<std::string> errorTimestamp;
  std::vector<std::string> errorLines;
  std::vector<TraceViewerSample::Tag> tags;
  std::optional<std::string> relatedRunId;
  // Credential-like values were written as the mask; "Reveal values" shows them.
  bool hasMaskedValues = false;
  friend bool operator==(const SpanDetail&, const SpanDetail&) = default;

  // Shown when no span is selected or the selected span is gone.
  static const SpanDetail& empty();
};

}  // namespace skorvel
