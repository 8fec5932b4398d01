#include "Skorvel/Evals/HostedEvaluatorJson.h"

#include <cmath>
#include <optional>

#include "Platform/Foundation/JsonWriter.h"
#include "Skorvel/ControlPlane/JsonMemberClasses.h"

namespace skorvel::evaluatorjson {

namespace cp = controlplane;
namespace pf = platform::foundation;

namespace {

// Writes one record's members in order; the first value JSON cannot hold is kept as the failure.
class RecordWriter {
 public:
  RecordWriter() { w_.beginObject(); }
  RecordWriter& text(std::string_view key, std::string_view value) {
    w_.key(key);
    w_.value(value);
    return *this;
  }
  RecordWriter& optionalText(std::string_view key, const std::optional<std::string>& value) {
    return value ? text(key, *value) : *this;
  }
  RecordWriter& integer(std::string_view key, std::int64_t value) {
    w_.key(key);
    w_.value(value);
    return *this;
  }
  RecordWriter& flag(std::string_view key, bool value) {
    w_.key(key);
    w_.value(value);
    return *this;
  }
  RecordWriter& real(std::string_view key, double value) {
    if (!std::isfinite(value)) {
      if (!failure_) failure_ = JsonShapeError{std::string(key), "is not a finite number"};
      return *this;
    }
    w_.key(key);
    [[maybe_unused]] const bool written = w_.value(value);
    return *this;
  }
  RecordWriter& real(std::string_view key, const std::optional<double>& value) { return value ? real(key, *value) : *this; }
  RecordWriter& date(std::string_view key, EvaluatorDate value) {
    if (!std::isfinite(value)) {
      if (!failure_) failure_ = JsonShapeError{std::string(key), "is not a finite date"};
      return *this;
    }
    return text(key, pf::iso8601(value));
  }
  RecordWriter& date(std::string_view key, const std::optional<EvaluatorDate>& value) {
    return value ? date(key, *value) : *this;
  }
  template <class E>
    requires std::is_enum_v<E>
  RecordWriter& enumeration(std::string_view key, E value) {
    return text(key, rawValue(value));
  }
  template <class E>
    requires std::is_enum_v<E>
  RecordWriter& enumeration(std::string_view key, const std::optional<E>& value) {
    return value ? enumeration(key, *value) : *this;
  }
  RecordWriter& object(std::string_view key, const std::string& json) {
    w_.key(key);
    w_.rawValue(json);
    return *this;
  }
  RecordWriter& keep(const std::optional<JsonShapeError>& failure) {
    if (failure && !failure_) failure_ = failure;
    return *this;
  }
  Encoded finish() {
    w_.endObject();
    if (failure_) return std::unexpected(std::move(*failure_));
    return w_.take();
  }

 private:
  pf::JsonWriter w_;
  std::optional<JsonShapeError> failure_;
};

// Reads one record's members; after the first failure later reads give defaults and change nothing.
class RecordReader {
 public:
  explicit RecordReader(JsonElement object) : object_(object) {
    if (!object.is_object()) failure_ = JsonShapeError{"", "is not an object"};
  }
  std::string text(std::string_view key) { return take(cp::requiredString(object_, key)).value_or(""); }
  std::optional<std::string> optionalText(std::string_view key) {
    return take(cp::optionalString(object_, key)).value_or(std::nullopt);
  }
  std::int64_t integer(std::string_view key) { return take(cp::requiredInt(object_, key)).value_or(0); }
  bool flag(std::string_view key) { return take(cp::requiredBool(object_, key)).value_or(false); }
  double real(std::string_view key) { return take(cp::requiredNumber(object_, key)).value_or(0); }
  std::optional<double> optionalReal(std::string_view key) {
    return take(cp::realMember(object_, key, cp::MemberClass::optional)).value_or(std::nullopt);
  }
  EvaluatorDate date(std::string_view key) { return take(cp::requiredDate(object_, key)).value_or(0); }
  std::optional<EvaluatorDate> optionalDate(std::string_view key) {
    return take(cp::optionalDate(object_, key)).value_or(std::nullopt);
  }
  template <class E>
  E enumeration(std::string_view key) {
    return take(cp::requiredEnum<E>(object_, key, rawValues(E{}))).value_or(E{});
  }
  template <class E>
  std::optional<E> optionalEnumeration(std::string_view key) {
    auto text = optionalText(key);
    if (!text || failure_) return std::nullopt;
    auto value = evaluatorEnumFromRawValue<E>(*text);
    if (!value) failure_ = JsonShapeError{std::string(key), "is not a known value"};
    return value;
  }
  template <class T, class ReadNested>
  T nested(std::string_view key, ReadNested readNested) {
    auto object = take(cp::requiredObject(object_, key));
    if (!object) return T{};
    return take(readNested(*object)).value_or(T{});
  }
  template <class T>
  Read<T> finish(T value) {
    if (failure_) return std::unexpected(std::move(*failure_));
    return value;
  }

 private:
  template <class T>
  std::optional<T> take(Read<T> read) {
    if (failure_) return std::nullopt;
    if (!read) {
      failure_ = read.error();
      return std::nullopt;
    }
    return std::move(*read);
  }
  JsonElement object_;
  std::optional<JsonShapeError> failure_;
};

template <class T, class ReadRecord>
Read<T> decodeWith(std::string_view json, ReadRecord readRecord) {
  auto document = cp::parseObject(json);
  if (!document) return std::unexpected(document.error());
  return readRecord(document->root());
}

}  // namespace

Encoded encode(const EvaluatorTargetingScope& v) {
  return RecordWriter()
      .text("summary", v.summary)
      .optionalText("environment", v.environment)
      .real("samplingFraction", v.samplingFraction)
      .optionalText("appName", v.appName)
      .finish();
}

Encoded encode(const EvaluatorDefinition& v) {
  RecordWriter w;
  w.text("id", v.id).text("name", v.name).text("summary", v.summary).enumeration("category", v.category);
  w.text("version", v.version).enumeration("lifecycle", v.lifecycle);
  auto scope = encode(v.scope);
  if (scope) {
    w.object("scope", *scope);
  } else {
    w.keep(JsonShapeError{"scope." + scope.error().key, scope.error().problem});
  }
  w.optionalText("lastRunID", v.lastRunID).date("lastRunCompletedAt", v.lastRunCompletedAt);
  w.enumeration("lastRunStatus", v.lastRunStatus).integer("totalRunCount", v.totalRunCount);
  return std::move(w).finish();
}

Encoded encode(const EvaluatorRun& v) {
  return RecordWriter()
      .text("id", v.id)
      .text("definitionID", v.definitionID)
      .text("definitionName", v.definitionName)
      .text("definitionVersion", v.definitionVersion)
      .date("queuedAt", v.queuedAt)
      .date("startedAt", v.startedAt)
      .date("completedAt", v.completedAt)
      .enumeration("status", v.status)
      .integer("targetedTraceCount", v.targetedTraceCount)
      .integer("producedResultCount", v.producedResultCount)
      .integer("failedTraceCount", v.failedTraceCount)
      .optionalText("failureReason", v.failureReason)
      .integer("retryCount", v.retryCount)
      .optionalText("backendJobReference", v.backendJobReference)
      .finish();
}

Encoded encode(const EvaluatorJob& v) {
  return RecordWriter()
      .text("id", v.id)
      .text("runID", v.runID)
      .text("definitionID", v.definitionID)
      .text("definitionVersionID", v.definitionVersionID)
      .text("traceID", v.traceID)
      .enumeration("status", v.status)
      .integer("attemptCount", v.attemptCount)
      .integer("maxAttempts", v.maxAttempts)
      .optionalText("failureReason", v.failureReason)
      .date("nextAttemptAt", v.nextAttemptAt)
      .date("startedAt", v.startedAt)
      .date("finishedAt", v.finishedAt)
      .finish();
}

Encoded encode(const EvaluatorDriftRecord& v) {
  return RecordWriter()
      .text("id", v.id)
      .text("evaluatorID", v.evaluatorID)
      .text("evaluatorVersionID", v.evaluatorVersionID)
      .text("runID", v.runID)
      .text("kind", v.kind)
      .enumeration("severity", v.severity)
      .text("summary", v.summary)
      .text("detailsJSON", v.detailsJSON)
      .date("createdAt", v.createdAt)
      .finish();
}

Encoded encode(const EvaluatorWorkspacePolicy& v) {
  return RecordWriter()
      .text("workspaceID", v.workspaceID)
      .flag("enabled", v.enabled)
      .flag("autoTriggerEnabled", v.autoTriggerEnabled)
      .real("defaultSampleRate", v.defaultSampleRate)
      .integer("maxConcurrentJobs", v.maxConcurrentJobs)
      .integer("maxMonthlyEvaluations", v.maxMonthlyEvaluations)
      .integer("monthlyBudgetCents", v.monthlyBudgetCents)
      .integer("estimatedCostPerEvaluationCents", v.estimatedCostPerEvaluationCents)
      .integer("spikeLimitPerHour", v.spikeLimitPerHour)
      .integer("cooldownSeconds", v.cooldownSeconds)
      .text("providerRoutingJSON", v.providerRoutingJSON)
      .optionalText("updatedByUserID", v.updatedByUserID)
      .date("updatedAt", v.updatedAt)
      .finish();
}

Read<EvaluatorTargetingScope> readScope(JsonElement object) {
  RecordReader r(object);
  EvaluatorTargetingScope v;
  v.summary = r.text("summary");
  v.environment = r.optionalText("environment");
  v.samplingFraction = r.optionalReal("samplingFraction");
  v.appName = r.optionalText("appName");
  return std::move(r).finish(std::move(v));
}

Read<EvaluatorDefinition> readDefinition(JsonElement object) {
  RecordReader r(object);
  EvaluatorDefinition v;
  v.id = r.text("id");
  v.name = r.text("name");
  v.summary = r.text("summary");
  v.category = r.enumeration<EvaluatorCategory>("category");
  v.version = r.text("version");
  v.lifecycle = r.enumeration<EvaluatorLifecycle>("lifecycle");
  v.scope = r.nested<EvaluatorTargetingScope>("scope", readScope);
  v.lastRunID = r.optionalText("lastRunID");
  v.lastRunCompletedAt = r.optionalDate("lastRunCompletedAt");
  v.lastRunStatus = r.optionalEnumeration<EvaluatorRunStatus>("lastRunStatus");
  v.totalRunCount = r.integer("totalRunCount");
  return std::move(r).finish(std::move(v));
}

Read<EvaluatorRun> readRun(JsonElement object) {
  RecordReader r(object);
  EvaluatorRun v;
  v.id = r.text("id");
  v.definitionID = r.text("definitionID");
  v.definitionName = r.text("definitionName");
  v.definitionVersion = r.text("definitionVersion");
  v.queuedAt = r.date("queuedAt");
  v.startedAt = r.optionalDate("startedAt");
  v.completedAt = r.optionalDate("completedAt");
  v.status = r.enumeration<EvaluatorRunStatus>("status");
  v.targetedTraceCount = r.integer("targetedTraceCount");
  v.producedResultCount = r.integer("producedResultCount");
  v.failedTraceCount = r.integer("failedTraceCount");
  v.failureReason = r.optionalText("failureReason");
  v.retryCount = r.integer("retryCount");
  v.backendJobReference = r.optionalText("backendJobReference");
  return std::move(r).finish(std::move(v));
}

Read<EvaluatorJob> readJob(JsonElement object) {
  RecordReader r(object);
  EvaluatorJob v;
  v.id = r.text("id");
  v.runID = r.text("runID");
  v.definitionID = r.text("definitionID");
  v.definitionVersionID = r.text("definitionVersionID");
  v.traceID = r.text("traceID");
  v.status = r.enumeration<EvaluatorJobStatus>("status");
  v.attemptCount = r.integer("attemptCount");
  v.maxAttempts = r.integer("maxAttempts");
  v.failureReason = r.optionalText("failureReason");
  v.nextAttemptAt = r.date("nextAttemptAt");
  v.startedAt = r.optionalDate("startedAt");
  v.finishedAt = r.optionalDate("finishedAt");
  return std::move(r).finish(std::move(v));
}

Read<EvaluatorDriftRecord> readDriftRecord(JsonElement object) {
  RecordReader r(object);
  EvaluatorDriftRecord v;
  v.id = r.text("id");
  v.evaluatorID = r.text("evaluatorID");
  v.evaluatorVersionID = r.text("evaluatorVersionID");
  v.runID = r.text("runID");
  v.kind = r.text("kind");
  v.severity = r.enumeration<EvaluatorDriftSeverity>("severity");
  v.summary = r.text("summary");
  v.detailsJSON = r.text("detailsJSON");
  v.createdAt = r.date("createdAt");
  return std::move(r).finish(std::move(v));
}

Read<EvaluatorWorkspacePolicy> readPolicy(JsonElement object) {
  RecordReader r(object);
  EvaluatorWorkspacePolicy v;
  v.workspaceID = r.text("workspaceID");
  v.enabled = r.flag("enabled");
  v.autoTriggerEnabled = r.flag("autoTriggerEnabled");
  v.defaultSampleRate = r.real("defaultSampleRate");
  v.maxConcurrentJobs = r.integer("maxConcurrentJobs");
  v.maxMonthlyEvaluations = r.integer("maxMonthlyEvaluations");
  v.monthlyBudgetCents = r.integer("monthlyBudgetCents");
  v.estimatedCostPerEvaluationCents = r.integer("estimatedCostPerEvaluationCents");
  v.spikeLimitPerHour = r.integer("spikeLimitPerHour");
  v.cooldownSeconds = r.integer("cooldownSeconds");
  v.providerRoutingJSON = r.text("providerRoutingJSON");
  v.updatedByUserID = r.optionalText("updatedByUserID");
  v.updatedAt = r.date("updatedAt");
  return std::move(r).finish(std::move(v));
}

Read<EvaluatorTargetingScope> decodeScope(std::string_view json) { return decodeWith<EvaluatorTargetingScope>(json, readScope); }
Read<EvaluatorDefinition> decodeDefinition(std::string_view json) { return decodeWith<EvaluatorDefinition>(json, readDefinition); }
Read<EvaluatorRun> decodeRun(std::string_view json) { return decodeWith<EvaluatorRun>(json, readRun); }
Read<EvaluatorJob> decodeJob(std::string_view json) { return decodeWith<EvaluatorJob>(json, readJob); }
Read<EvaluatorDriftRecord> decodeDriftRecord(std::string_view json) {
  return decodeWith<EvaluatorDriftRecord>(json, readDriftRecord);
}
Read<EvaluatorWorkspacePolicy> decodePolicy(std::string_view json) { return decodeWith<EvaluatorWorkspacePolicy>(json, readPolicy); }

}  // namespace skorvel::evaluatorjson
