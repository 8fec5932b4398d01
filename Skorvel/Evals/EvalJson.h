#pragma once

// JSON forms of the evaluation records. Keys are the field names; absent optionals are left out
// (never null); enumerations are their raw strings; dates are ISO 8601 UTC with whole seconds.
// Sets, items, gate policies, runs and item results read leniently (missing or null keys take
// fixed defaults, policies are clamped); snapshots, queue jobs, metrics, violations and aggregates
// read strictly. Unknown keys are ignored. A failed element fails everything that holds it.

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include <simdjson.h>

#include "Platform/Foundation/JsonWriter.h"
#include "Skorvel/Evals/EvalModels.h"

namespace skorvel {

struct EvalJsonError {
  std::string message;
};

namespace evaljson {

// Writers; a non-finite real makes encode() fail.
void write(platform::foundation::JsonWriter& w, const EvalGateConfig& value);
void write(platform::foundation::JsonWriter& w, const EvalItem& value);
void write(platform::foundation::JsonWriter& w, const EvalSet& value);
void write(platform::foundation::JsonWriter& w, const EvalItemMetrics& value);
void write(platform::foundation::JsonWriter& w, const EvalGateViolation& value);
void write(platform::foundation::JsonWriter& w, const EvalRunAggregate& value);
void write(platform::foundation::JsonWriter& w, const EvalRunItemResult& value);
void write(platform::foundation::JsonWriter& w, const EvalRun& value);
void write(platform::foundation::JsonWriter& w, const EvalReplaySnapshotItem& value);
void write(platform::foundation::JsonWriter& w, const EvalReplaySnapshot& value);
void write(platform::foundation::JsonWriter& w, const EvalQueuedJob& value);
void write(platform::foundation::JsonWriter& w, const EvalArtifacts& value);
void writeDate(platform::foundation::JsonWriter& w, EvalDate date);

// Pretty-printed with sorted keys: the form of the store and of report bundles.
std::expected<std::string, EvalJsonError> encode(const std::function<void(platform::foundation::JsonWriter&)>& body);

// Readers. `now` fills missing dates of the lenient records.
std::expected<EvalGateConfig, EvalJsonError> readGateConfig(simdjson::dom::element e);
std::expected<EvalItem, EvalJsonError> readItem(simdjson::dom::element e, EvalDate now);
std::expected<EvalSet, EvalJsonError> readSet(simdjson::dom::element e, EvalDate now);
std::expected<EvalItemMetrics, EvalJsonError> readMetrics(simdjson::dom::element e);
std::expected<EvalGateViolation, EvalJsonError> readViolation(simdjson::dom::element e);
std::expected<EvalRunAggregate, EvalJsonError> readAggregate(simdjson::dom::element e);
std::expected<EvalRunItemResult, EvalJsonError> readItemResult(simdjson::dom::element e);
std::expected<EvalRun, EvalJsonError> readRun(simdjson::dom::element e, EvalDate now);
std::expected<EvalReplaySnapshot, EvalJsonError> readSnapshot(simdjson::dom::element e);
std::expected<EvalQueuedJob, EvalJsonError> readQueuedJob(simdjson::dom::element e);
// The single-document form: a missing version reads as 1.
std::expected<EvalArtifacts, EvalJsonError> readArtifacts(simdjson::dom::element e, EvalDate now);

// Parses `json` and reads one record with `reader`.
template <class T, class Reader>
std::expected<T, EvalJsonError> decode(std::string_view json, Reader reader);

}  // namespace evaljson
}  // namespace skorvel

#include "Platform/Foundation/Json.h"

namespace skorvel::evaljson {

template <class T, class Reader>
std::expected<T, EvalJsonError> decode(std::string_view json, Reader reader) {
  auto document = platform::foundation::JsonDocument::parse(json);
  if (!document) return std::unexpected(EvalJsonError{"The data isn't valid JSON: " + document.error()});
  return reader(document->root());
}

}  // namespace skorvel::evaljson
