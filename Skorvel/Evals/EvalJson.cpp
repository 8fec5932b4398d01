#include "Skorvel/Evals/EvalJson.h"

#include <fmt/format.h>

#include "Platform/Foundation/Date.h"

namespace skorvel::evaljson {
namespace {

namespace pf = platform::foundation;
using simdjson::dom::element;
using simdjson::dom::element_type;

// Raised inside this file and turned into EvalJsonError at each public entry point.
struct Failure {
  std::string message;
};

[[noreturn]] void raise(std::string message) { throw Failure{std::move(message)}; }

template <class F>
auto guarded(F&& body) -> std::expected<decltype(body()), EvalJsonError> {
  try {
    return body();
  } catch (const Failure& failure) {
    return std::unexpected(EvalJsonError{failure.message});
  }
}

// One JSON object being read; a key holding null counts as missing.
class Reader {
 public:
  Reader(element e, std::string_view record) : record_(record) {
    if (!e.is_object()) raise(fmt::format("Expected an object for {}.", record));
    object_ = e.get_object().value_unsafe();
  }

  std::optional<element> field(std::string_view key) const {
    auto found = object_[key];
    if (found.error()) return std::nullopt;
    element value = found.value_unsafe();
    if (value.is_null()) return std::nullopt;
    return value;
  }

  element required(std::string_view key) const { return present(key, field(key)); }

  // A required value: what the optional reader found, or the missing-key error (absent or null).
  template <class T>
  T present(std::string_view key, std::optional<T> value) const {
    if (!value) raise(fmt::format("No value for key \"{}\" in {}.", key, record_));
    return std::move(*value);
  }

  std::optional<std::string> optionalString(std::string_view key) const {
    auto value = field(key);
    if (!value) return std::nullopt;
    return asString(*value, key);
  }
  std::string string(std::string_view key) const { return asString(required(key), key); }
  std::string stringOr(std::string_view key, std::string_view fallback) const {
    return optionalString(key).value_or(std::string(fallback));
  }

  std::optional<std::int64_t> optionalInt(std::string_view key) const {
    auto value = field(key);
    if (!value) return std::nullopt;
    if (value->type() != element_type::INT64) raise(wrongType(key, "an integer"));
    return value->get_int64().value_unsafe();
  }
  std::int64_t integer(std::string_view key) const { return present(key, optionalInt(key)); }

  std::optional<double> optionalDouble(std::string_view key) const {
    auto value = field(key);
    if (!value) return std::nullopt;
    if (!value->is_number()) raise(wrongType(key, "a number"));
    return value->get_double().value_unsafe();
  }
  double real(std::string_view key) const { return present(key, optionalDouble(key)); }

  std::optional<bool> optionalBool(std::string_view key) const {
    auto value = field(key);
    if (!value) return std::nullopt;
    if (!value->is_bool()) raise(wrongType(key, "a Boolean"));
    return value->get_bool().value_unsafe();
  }
  bool flag(std::string_view key) const { return present(key, optionalBool(key)); }

  std::optional<EvalDate> optionalDate(std::string_view key) const {
    auto text = optionalString(key);
    if (!text) return std::nullopt;
    auto date = pf::parseIso8601(*text, pf::Iso8601Fraction::forbidden);
    if (!date) raise(fmt::format("The date \"{}\" of key \"{}\" in {} is not in ISO 8601 form.", *text, key, record_));
    return *date;
  }
  EvalDate date(std::string_view key) const { return present(key, optionalDate(key)); }

  template <class E>
  std::optional<E> optionalEnum(std::string_view key) const {
    auto text = optionalString(key);
    if (!text) return std::nullopt;
    auto value = evalEnumFromRawValue<E>(*text);
    if (!value) raise(fmt::format("Cannot initialize {} from invalid String value {}.", key, *text));
    return value;
  }
  template <class E>
  E enumeration(std::string_view key) const {
    return present(key, optionalEnum<E>(key));
  }

  template <class T, class F>
  std::optional<std::vector<T>> optionalList(std::string_view key, F&& readElement) const {
    auto value = field(key);
    if (!value) return std::nullopt;
    if (!value->is_array()) raise(wrongType(key, "an array"));
    std::vector<T> out;
    const simdjson::dom::array array = value->get_array().value_unsafe();
    for (element child : array) out.push_back(readElement(child));
    return out;
  }
  template <class T, class F>
  std::vector<T> list(std::string_view key, F&& readElement) const {
    return present(key, optionalList<T>(key, std::forward<F>(readElement)));
  }

 private:
  std::string asString(element value, std::string_view key) const {
    if (!value.is_string()) raise(wrongType(key, "a string"));
    return std::string(value.get_string().value_unsafe());
  }
  std::string wrongType(std::string_view key, std::string_view expected) const {
    return fmt::format("Expected {} for key \"{}\" in {}.", expected, key, record_);
  }

  simdjson::dom::object object_;
  std::string_view record_;
};

template <class T>
T unwrap(std::expected<T, EvalJsonError> value) {
  if (!value) raise(value.error().message);
  return std::move(*value);
}

void writeReal(pf::JsonWriter& w, double value) {
  if (!w.value(value)) raise("A number that is not finite cannot be written as JSON.");
}

template <class E>
void writeEnum(pf::JsonWriter& w, std::string_view key, E value) {
  w.key(key);
  w.value(rawValue(value));
}

void writeOptional(pf::JsonWriter& w, std::string_view key, const std::optional<std::string>& value) {
  if (!value) return;
  w.key(key);
  w.value(*value);
}

void writeOptional(pf::JsonWriter& w, std::string_view key, const std::optional<TraceRuntimeFilter>& value) {
  if (value) writeEnum(w, key, *value);
}

void writeOptionalDate(pf::JsonWriter& w, std::string_view key, const std::optional<EvalDate>& value) {
  if (!value) return;
  w.key(key);
  writeDate(w, *value);
}

template <class T>
void writeList(pf::JsonWriter& w, std::string_view key, const std::vector<T>& values) {
  w.key(key);
  w.beginArray();
  for (const auto& value : values) write(w, value);
  w.endArray();
}

std::optional<std::string> trimmedPin(const std::optional<std::string>& pin) {
  if (!pin) return std::nullopt;
  return evalTrimmed(*pin);  // blank stays present as ""
}

// ---- Readers (throwing) ---------------------------------------------------------------------------

EvalGateConfig gateConfigOf(element e) {
  Reader r(e, "EvalGateConfig");
  EvalGateConfig config;
  config.maxTierDropBands = r.optionalInt("maxTierDropBands").value_or(2);
  config.failOnNewHighSeverityIssue = r.optionalBool("failOnNewHighSeverityIssue").value_or(true);
  config.failOnCitationBreach = r.optionalBool("failOnCitationBreach").value_or(true);
  config.maxTokenIncreasePercent = r.optionalDouble("maxTokenIncreasePercent").value_or(20.0);
  return config.clamped();
}

EvalItem itemOf(element e, EvalDate now) {
  Reader r(e, "EvalItem");
  EvalItem item;
  item.id = r.string("id");
  item.sourceTraceID = r.stringOr("sourceTraceID", "");
  item.label = r.stringOr("label", "Eval Item");
  item.requestBody = r.stringOr("requestBody", "");
  item.responseBodyBaseline = r.optionalString("responseBodyBaseline");
  item.requiresCitations = r.optionalBool("requiresCitations").value_or(false);
  item.tags = r.optionalList<std::string>("tags", [](element child) {
                 if (!child.is_string()) raise("Expected a string in \"tags\" of EvalItem.");
                 return std::string(child.get_string().value_unsafe());
               }).value_or(std::vector<std::string>{});
  item.createdAt = r.optionalDate("createdAt").value_or(now);
  item.pinnedRuntime = r.optionalEnum<TraceRuntimeFilter>("pinnedRuntime");
  item.pinnedModel = trimmedPin(r.optionalString("pinnedModel"));
  item.pinStrictness = r.optionalEnum<EvalPinStrictness>("pinStrictness").value_or(EvalPinStrictness::required);
  return item;
}

EvalSet setOf(element e, EvalDate now) {
  Reader r(e, "EvalSet");
  EvalSet set;
  set.id = r.string("id");
  set.name = r.stringOr("name", "Eval");
  set.details = r.stringOr("details", "");
  set.createdAt = r.optionalDate("createdAt").value_or(now);
  set.updatedAt = r.optionalDate("updatedAt").value_or(set.createdAt);
  set.items = r.optionalList<EvalItem>("items", [now](element child) { return itemOf(child, now); })
                  .value_or(std::vector<EvalItem>{});
  set.defaultRuntime = r.optionalEnum<TraceRuntimeFilter>("defaultRuntime");
  set.defaultRunMode = r.optionalEnum<EvalRunMode>("defaultRunMode").value_or(EvalRunMode::replay);
  if (auto gate = r.field("gateConfig")) set.gateConfig = gateConfigOf(*gate);
  set.defaultPinnedRuntime = r.optionalEnum<TraceRuntimeFilter>("defaultPinnedRuntime");
  set.defaultPinnedModel = trimmedPin(r.optionalString("defaultPinnedModel"));
  return set;
}

EvalItemMetrics metricsOf(element e) {
  Reader r(e, "EvalItemMetrics");
  EvalItemMetrics m;
  m.requestTokenEstimate = r.integer("requestTokenEstimate");
  m.responseTokenEstimate = r.integer("responseTokenEstimate");
  m.totalTokens = r.integer("totalTokens");
  m.durationMs = r.optionalDouble("durationMs");
  m.citationDetected = r.flag("citationDetected");
  m.highIssueCount = r.integer("highIssueCount");
  return m;
}

EvalGateViolation violationOf(element e) {
  Reader r(e, "EvalGateViolation");
  EvalGateViolation v;
  v.id = r.string("id");
  v.type = r.enumeration<EvalViolationType>("type");
  v.severity = r.enumeration<EvalViolationSeverity>("severity");
  v.message = r.string("message");
  v.actual = r.string("actual");
  v.expected = r.string("expected");
  v.blocking = r.flag("blocking");
  return v;
}

EvalRunAggregate aggregateOf(element e) {
  Reader r(e, "EvalRunAggregate");
  EvalRunAggregate a;
  a.totalItems = r.integer("totalItems");
  a.passedItems = r.integer("passedItems");
  a.failedItems = r.integer("failedItems");
  a.errorItems = r.integer("errorItems");
  a.meanScore = r.real("meanScore");
  a.overallTier = r.string("overallTier");
  a.blockingViolations = r.integer("blockingViolations");
  a.highViolations = r.integer("highViolations");
  a.tokenDeltaPercent = r.optionalDouble("tokenDeltaPercent");
  return a;
}

PromptResponseQualityReport qualityOf(const Reader& r, std::string_view key) {
  auto report = qualityReportFromJson(r.required(key));
  if (!report) raise(fmt::format("The quality report \"{}\" cannot be read: {}", key, description(report.error())));
  return std::move(*report);
}

EvalRunItemResult itemResultOf(element e) {
  Reader r(e, "EvalRunItemResult");
  EvalRunItemResult x;
  x.id = r.string("id");
  x.itemID = r.string("itemID");
  x.label = r.stringOr("label", "Item");
  x.requestBody = r.stringOr("requestBody", "");
  x.responseBody = r.stringOr("responseBody", "");
  x.requestQuality = qualityOf(r, "requestQuality");
  x.responseQuality = qualityOf(r, "responseQuality");
  x.metrics = metricsOf(r.required("metrics"));
  x.gateViolations =
      r.optionalList<EvalGateViolation>("gateViolations", violationOf).value_or(std::vector<EvalGateViolation>{});
  x.status = r.optionalEnum<EvalItemStatus>("status").value_or(EvalItemStatus::passed);
  x.executionError = r.optionalString("executionError");
  x.resolvedRuntime = r.optionalEnum<TraceRuntimeFilter>("resolvedRuntime");
  x.resolvedModel = trimmedPin(r.optionalString("resolvedModel"));
  x.pinResolutionSource =
      r.optionalEnum<EvalPinResolutionSource>("pinResolutionSource").value_or(EvalPinResolutionSource::none);
  x.pinWarning = r.optionalString("pinWarning");
  return x;
}

EvalRun runOf(element e, EvalDate now) {
  Reader r(e, "EvalRun");
  EvalRun run;
  run.id = r.string("id");
  run.evalSetID = r.string("evalSetID");
  run.startedAt = r.optionalDate("startedAt").value_or(now);
  run.completedAt = r.optionalDate("completedAt");
  run.mode = r.optionalEnum<EvalRunMode>("mode").value_or(EvalRunMode::replay);
  run.runtime = r.optionalEnum<TraceRuntimeFilter>("runtime");
  run.status = r.optionalEnum<EvalRunStatus>("status").value_or(EvalRunStatus::passed);
  run.items = r.optionalList<EvalRunItemResult>("items", itemResultOf).value_or(std::vector<EvalRunItemResult>{});
  run.aggregate = aggregateOf(r.required("aggregate"));
  run.baselineRunID = r.optionalString("baselineRunID");
  run.snapshotID = r.optionalString("snapshotID");
  run.deterministicReplay = r.optionalBool("deterministicReplay").value_or(false);
  run.baselineSelectionRunID = r.optionalString("baselineSelectionRunID");
  return run;
}

EvalReplaySnapshotItem snapshotItemOf(element e) {
  Reader r(e, "EvalReplaySnapshotItem");
  EvalReplaySnapshotItem item;
  item.id = r.string("id");
  item.itemID = r.string("itemID");
  item.label = r.string("label");
  item.requestBody = r.string("requestBody");
  item.responseBodyBaseline = r.optionalString("responseBodyBaseline");
  item.requiresCitations = r.flag("requiresCitations");
  item.pinnedRuntime = r.optionalEnum<TraceRuntimeFilter>("pinnedRuntime");
  item.pinnedModel = r.optionalString("pinnedModel");
  item.pinStrictness = r.enumeration<EvalPinStrictness>("pinStrictness");
  return item;
}

EvalReplaySnapshot snapshotOf(element e) {
  Reader r(e, "EvalReplaySnapshot");
  EvalReplaySnapshot s;
  s.id = r.string("id");
  s.evalSetID = r.string("evalSetID");
  s.name = r.string("name");
  s.createdAt = r.date("createdAt");
  s.itemCount = r.integer("itemCount");
  s.items = r.list<EvalReplaySnapshotItem>("items", snapshotItemOf);
  s.analyzerVersion = r.string("analyzerVersion");
  s.tokenizerVersion = r.string("tokenizerVersion");
  s.normalizationVersion = r.string("normalizationVersion");
  s.localeIdentifier = r.string("localeIdentifier");
  s.gateConfigDigest = r.string("gateConfigDigest");
  return s;
}

EvalQueuedJob jobOf(element e) {
  Reader r(e, "EvalQueuedJob");
  EvalQueuedJob job;
  job.id = r.string("id");
  job.evalSetID = r.string("evalSetID");
  job.evalSetName = r.string("evalSetName");
  job.mode = r.enumeration<EvalRunMode>("mode");
  job.runtime = r.optionalEnum<TraceRuntimeFilter>("runtime");
  job.snapshotID = r.optionalString("snapshotID");
  job.deterministicReplay = r.flag("deterministicReplay");
  job.status = r.enumeration<EvalQueueJobStatus>("status");
  job.queuedAt = r.date("queuedAt");
  job.startedAt = r.optionalDate("startedAt");
  job.completedAt = r.optionalDate("completedAt");
  job.errorMessage = r.optionalString("errorMessage");
  job.runID = r.optionalString("runID");
  return job;
}

}  // namespace


void writeDate(pf::JsonWriter& w, EvalDate date) {
  const std::string text = pf::iso8601(date);
  if (text.empty()) raise("A date that is not finite cannot be written.");
  w.value(text);
}

void write(pf::JsonWriter& w, const EvalGateConfig& v) {
  w.beginObject();
  w.key("maxTierDropBands");
  w.value(v.maxTierDropBands);
  w.key("failOnNewHighSeverityIssue");
  w.value(v.failOnNewHighSeverityIssue);
  w.key("failOnCitationBreach");
  w.value(v.failOnCitationBreach);
  w.key("maxTokenIncreasePercent");
  writeReal(w, v.maxTokenIncreasePercent);
  w.endObject();
}

void write(pf::JsonWriter& w, const EvalItem& v) {
  w.beginObject();
  w.key("id");
  w.value(v.id);
  w.key("sourceTraceID");
  w.value(v.sourceTraceID);
  w.key("label");
  w.value(v.label);
  w.key("requestBody");
  w.value(v.requestBody);
  writeOptional(w, "responseBodyBaseline", v.responseBodyBaseline);
  w.key("requiresCitations");
  w.value(v.requiresCitations);
  w.key("tags");
  w.beginArray();
  for (const auto& tag : v.tags) w.value(tag);
  w.endArray();
  w.key("createdAt");
  writeDate(w, v.createdAt);
  writeOptional(w, "pinnedRuntime", v.pinnedRuntime);
  writeOptional(w, "pinnedModel", v.pinnedModel);
  writeEnum(w, "pinStrictness", v.pinStrictness);
  w.endObject();
}

void write(pf::JsonWriter& w, const EvalSet& v) {
  w.beginObject();
  w.key("id");
  w.value(v.id);
  w.key("name");
  w.value(v.name);
  w.key("details");
  w.value(v.details);
  w.key("createdAt");
  writeDate(w, v.createdAt);
  w.key("updatedAt");
  writeDate(w, v.updatedAt);
  writeList(w, "items", v.items);
  writeOptional(w, "defaultRuntime", v.defaultRuntime);
  writeEnum(w, "defaultRunMode", v.defaultRunMode);
  w.key("gateConfig");
  write(w, v.gateConfig);
  writeOptional(w, "defaultPinnedRuntime", v.defaultPinnedRuntime);
  writeOptional(w, "defaultPinnedModel", v.defaultPinnedModel);
  w.endObject();
}

void write(pf::JsonWriter& w, const EvalItemMetrics& v) {
  w.beginObject();
  w.key("requestTokenEstimate");
  w.value(v.requestTokenEstimate);
  w.key("responseTokenEstimate");
  w.value(v.responseTokenEstimate);
  w.key("totalTokens");
  w.value(v.totalTokens);
  if (v.durationMs) {
    w.key("durationMs");
    writeReal(w, *v.durationMs);
  }
  w.key("citationDetected");
  w.value(v.citationDetected);
  w.key("highIssueCount");
  w.value(v.highIssueCount);
  w.endObject();
}

void write(pf::JsonWriter& w, const EvalGateViolation& v) {
  w.beginObject();
  w.key("id");
  w.value(v.id);
  writeEnum(w, "type", v.type);
  writeEnum(w, "severity", v.severity);
  w.key("message");
  w.value(v.message);
  w.key("actual");
  w.value(v.actual);
  w.key("expected");
  w.value(v.expected);
  w.key("blocking");
  w.value(v.blocking);
  w.endObject();
}

void write(pf::JsonWriter& w, const EvalRunAggregate& v) {
  w.beginObject();
  w.key("totalItems");
  w.value(v.totalItems);
  w.key("passedItems");
  w.value(v.passedItems);
  w.key("failedItems");
  w.value(v.failedItems);
  w.key("errorItems");
  w.value(v.errorItems);
  w.key("meanScore");
  writeReal(w, v.meanScore);
  w.key("overallTier");
  w.value(v.overallTier);
  w.key("blockingViolations");
  w.value(v.blockingViolations);
  w.key("highViolations");
  w.value(v.highViolations);
  if (v.tokenDeltaPercent) {
    w.key("tokenDeltaPercent");
    writeReal(w, *v.tokenDeltaPercent);
  }
  w.endObject();
}

void write(pf::JsonWriter& w, const EvalRunItemResult& v) {
  w.beginObject();
  w.key("id");
  w.value(v.id);
  w.key("itemID");
  w.value(v.itemID);
  w.key("label");
  w.value(v.label);
  w.key("requestBody");
  w.value(v.requestBody);
  w.key("responseBody");
  w.value(v.responseBody);
  w.key("requestQuality");
  writeJson(w, v.requestQuality);
  w.key("responseQuality");
  writeJson(w, v.responseQuality);
  w.key("metrics");
  write(w, v.metrics);
  writeList(w, "gateViolations", v.gateViolations);
  writeEnum(w, "status", v.status);
  writeOptional(w, "executionError", v.executionError);
  writeOptional(w, "resolvedRuntime", v.resolvedRuntime);
  writeOptional(w, "resolvedModel", v.resolvedModel);
  writeEnum(w, "pinResolutionSource", v.pinResolutionSource);
  writeOptional(w, "pinWarning", v.pinWarning);
  w.endObject();
}

void write(pf::JsonWriter& w, const EvalRun& v) {
  w.beginObject();
  w.key("id");
  w.value(v.id);
  w.key("evalSetID");
  w.value(v.evalSetID);
  w.key("startedAt");
  writeDate(w, v.startedAt);
  writeOptionalDate(w, "completedAt", v.completedAt);
  writeEnum(w, "mode", v.mode);
  writeOptional(w, "runtime", v.runtime);
  writeEnum(w, "status", v.status);
  writeList(w, "items", v.items);
  w.key("aggregate");
  write(w, v.aggregate);
  writeOptional(w, "baselineRunID", v.baselineRunID);
  writeOptional(w, "snapshotID", v.snapshotID);
  w.key("deterministicReplay");
  w.value(v.deterministicReplay);
  writeOptional(w, "baselineSelectionRunID", v.baselineSelectionRunID);
  w.endObject();
}

void write(pf::JsonWriter& w, const EvalReplaySnapshotItem& v) {
  w.beginObject();
  w.key("id");
  w.value(v.id);
  w.key("itemID");
  w.value(v.itemID);
  w.key("label");
  w.value(v.label);
  w.key("requestBody");
  w.value(v.requestBody);
  writeOptional(w, "responseBodyBaseline", v.responseBodyBaseline);
  w.key("requiresCitations");
  w.value(v.requiresCitations);
  writeOptional(w, "pinnedRuntime", v.pinnedRuntime);
  writeOptional(w, "pinnedModel", v.pinnedModel);
  writeEnum(w, "pinStrictness", v.pinStrictness);
  w.endObject();
}

void write(pf::JsonWriter& w, const EvalReplaySnapshot& v) {
  w.beginObject();
  w.key("id");
  w.value(v.id);
  w.key("evalSetID");
  w.value(v.evalSetID);
  w.key("name");
  w.value(v.name);
  w.key("createdAt");
  writeDate(w, v.createdAt);
  w.key("itemCount");
  w.value(v.itemCount);
  writeList(w, "items", v.items);
  w.key("analyzerVersion");
  w.value(v.analyzerVersion);
  w.key("tokenizerVersion");
  w.value(v.tokenizerVersion);
  w.key("normalizationVersion");
  w.value(v.normalizationVersion);
  w.key("localeIdentifier");
  w.value(v.localeIdentifier);
  w.key("gateConfigDigest");
  w.value(v.gateConfigDigest);
  w.endObject();
}

void write(pf::JsonWriter& w, const EvalQueuedJob& v) {
  w.beginObject();
  w.key("id");
  w.value(v.id);
  w.key("evalSetID");
  w.value(v.evalSetID);
  w.key("evalSetName");
  w.value(v.evalSetName);
  writeEnum(w, "mode", v.mode);
  writeOptional(w, "runtime", v.runtime);
  writeOptional(w, "snapshotID", v.snapshotID);
  w.key("deterministicReplay");
  w.value(v.deterministicReplay);
  writeEnum(w, "status", v.status);
  w.key("queuedAt");
  writeDate(w, v.queuedAt);
  writeOptionalDate(w, "startedAt", v.startedAt);
  writeOptionalDate(w, "completedAt", v.completedAt);
  writeOptional(w, "errorMessage", v.errorMessage);
  writeOptional(w, "runID", v.runID);
  w.endObject();
}

void write(pf::JsonWriter& w, const EvalArtifacts& v) {
  w.beginObject();
  w.key("schemaVersion");
  w.value(v.schemaVersion);
  writeList(w, "sets", v.sets);
  writeList(w, "runs", v.runs);
  writeList(w, "snapshots", v.snapshots);
  writeList(w, "queueJobs", v.queueJobs);
  w.endObject();
}

std::expected<std::string, EvalJsonError> encode(const std::function<void(pf::JsonWriter&)>& body) {
  return guarded([&] {
    pf::JsonWriter w(pf::JsonWriter::Options{.pretty = true, .escapeSlash = true, .sortedKeys = true});
    body(w);
    return w.take();
  });
}

std::expected<EvalGateConfig, EvalJsonError> readGateConfig(element e) {
  return guarded([&] { return gateConfigOf(e); });
}
std::expected<EvalItem, EvalJsonError> readItem(element e, EvalDate now) {
  return guarded([&] { return itemOf(e, now); });
}
std::expected<EvalSet, EvalJsonError> readSet(element e, EvalDate now) {
  return guarded([&] { return setOf(e, now); });
}
std::expected<EvalItemMetrics, EvalJsonError> readMetrics(element e) {
  return guarded([&] { return metricsOf(e); });
}
std::expected<EvalGateViolation, EvalJsonError> readViolation(element e) {
  return guarded([&] { return violationOf(e); });
}
std::expected<EvalRunAggregate, EvalJsonError> readAggregate(element e) {
  return guarded([&] { return aggregateOf(e); });
}
std::expected<EvalRunItemResult, EvalJsonError> readItemResult(element e) {
  return guarded([&] { return itemResultOf(e); });
}
std::expected<EvalRun, EvalJsonError> readRun(element e, EvalDate now) {
  return guarded([&] { return runOf(e, now); });
}
std::expected<EvalReplaySnapshot, EvalJsonError> readSnapshot(element e) {
  return guarded([&] { return snapshotOf(e); });
}
std::expected<EvalQueuedJob, EvalJsonError> readQueuedJob(element e) {
  return guarded([&] { return jobOf(e); });
}

std::expected<EvalArtifacts, EvalJsonError> readArtifacts(element e, EvalDate now) {
  return guarded([&] {
    Reader r(e, "EvalArtifacts");
    EvalArtifacts a;
    a.schemaVersion = r.optionalInt("schemaVersion").value_or(1);
    a.sets = r.optionalList<EvalSet>("sets", [now](element c) { return setOf(c, now); }).value_or(std::vector<EvalSet>{});
    a.runs = r.optionalList<EvalRun>("runs", [now](element c) { return runOf(c, now); }).value_or(std::vector<EvalRun>{});
    a.snapshots = r.optionalList<EvalReplaySnapshot>("snapshots", snapshotOf).value_or(std::vector<EvalReplaySnapshot>{});
    a.queueJobs = r.optionalList<EvalQueuedJob>("queueJobs", jobOf).value_or(std::vector<EvalQueuedJob>{});
    return a;
  });
}

}  // namespace skorvel::evaljson
