/*
 * Reads and writes the evaluation records as JSON from one field table per record, so both
 * directions share the same keys. Reading goes from a public function through guardedRead to
 * readRecord, which checks for an object, lets EvalSource fetch each field by its kind and runs
 * the record's finish step if it has one; nested records come back through readRecord with the
 * same clock. Writing walks the same table through writeRecord. Problems are thrown as Failure
 * deep inside and become EvalJsonError in guarded, so a write overload belongs inside the callback
 * given to encode.
 */
#include "Skorvel/Evals/EvalJson.h"

#include <algorithm>

#include <fmt/format.h>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/JsonFields.h"

namespace skorvel::evaljson {
namespace {

namespace pf = platform::foundation;
namespace jf = platform::foundation::jsonfields;
using simdjson::dom::element;
using simdjson::dom::element_type;

// Raised inside this file and turned into EvalJsonError at each public entry point.
struct Failure {
  std::string message;
};

// Never returns, which lets the readers below go on to use a value right after a failed check.
[[noreturn]] void raise(std::string message) { throw Failure{std::move(message)}; }

// Catches Failure alone; other exceptions, such as a failed allocation, pass through to the
// caller.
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
  // Refuses anything but an object, so the lookups below can rely on object_ being one.
  Reader(element e, std::string_view record) : record_(record) {
    if (!e.is_object()) raise(fmt::format("Expected an object for {}.", record));
    object_ = e.get_object().value_unsafe();
  }

  // Folding null into absence here means that {"label":null} and {} behave alike in every typed
  // reader: a defaulted field gets its default and a required one raises.
  std::optional<element> field(std::string_view key) const {
    auto found = object_[key];
    if (found.error()) return std::nullopt;
    element value = found.value_unsafe();
    if (value.is_null()) return std::nullopt;
    return value;
  }

  // A required value: what the optional reader found, or the missing-key error (absent or null).
  template <class T>
  T present(std::string_view key, std::optional<T> value) const {
    if (!value) raise(fmt::format("No value for key \"{}\" in {}.", key, record_));
    return std::move(*value);
  }

  // The typed readers share one rule: an absent key gives nothing, and a value of the wrong type
  // raises instead of being treated as absent.
  std::optional<std::string> optionalString(std::string_view key) const {
    auto value = field(key);
    if (!value) return std::nullopt;
    return asString(*value, key);
  }

  std::optional<std::int64_t> optionalInt(std::string_view key) const {
    auto value = field(key);
    if (!value) return std::nullopt;
    // Accepts just the signed 64-bit kind: 3.0 is a double to the parser and is refused, as is a
    // number above the signed maximum.
    if (value->type() != element_type::INT64) raise(wrongType(key, "an integer"));
    return value->get_int64().value_unsafe();
  }

  std::optional<double> optionalDouble(std::string_view key) const {
    auto value = field(key);
    if (!value) return std::nullopt;
    // Whole numbers count as well, so a stored 20 reads as 20.0.
    if (!value->is_number()) raise(wrongType(key, "a number"));
    return value->get_double().value_unsafe();
  }

  std::optional<bool> optionalBool(std::string_view key) const {
    auto value = field(key);
    if (!value) return std::nullopt;
    if (!value->is_bool()) raise(wrongType(key, "a Boolean"));
    return value->get_bool().value_unsafe();
  }

  std::optional<EvalDate> optionalDate(std::string_view key) const {
    auto text = optionalString(key);
    if (!text) return std::nullopt;
    // Fractional seconds are not accepted in stored dates.
    auto date = pf::parseIso8601(*text, pf::Iso8601Fraction::forbidden);
    if (!date) raise(fmt::format("The date \"{}\" of key \"{}\" in {} is not in ISO 8601 form.", *text, key, record_));
    return *date;
  }

  // An empty array gives an empty list, which is not the same as an absent one. Entries go to
  // readElement as they are, null included, and one that raises ends the reading of the whole
  // list.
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

  std::string_view record() const { return record_; }

 private:
  std::string asString(element value, std::string_view key) const {
    if (!value.is_string()) raise(wrongType(key, "a string"));
    return std::string(value.get_string().value_unsafe());
  }
  std::string wrongType(std::string_view key, std::string_view expected) const {
    return fmt::format("Expected {} for key \"{}\" in {}.", expected, key, record_);
  }

  // A view into the parsed document, which must outlive this reader.
  simdjson::dom::object object_;
  // Not a copy either: readRecord passes the static name from the record's description.
  std::string_view record_;
};

// ---- Tables ---------------------------------------------------------------------------------------

// What a nested reader gets besides its element: the key it sits under and the time that fills
// missing dates.
struct Context {
  // Empty at the top level, where no key leads to the record.
  std::string_view key;
  EvalDate now;
};

// Only declared here, so reading or writing a type without its own specialisation does not
// compile. A specialisation inherits T and name from Described and adds fields; finish is optional
// and is detected by readRecord.
template <class T>
struct EvalRecord;  // name, fields and the touch-up after reading, per record

// A record name as a template argument.
template <std::size_t N>
struct RecordName {
  // Public and filled in a constexpr constructor, as a class needs to be usable as a template
  // argument. N counts the terminating zero.
  char text[N];
  constexpr RecordName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

template <class Record, RecordName Name>
struct Described {
  using T = Record;
  // Leaves out the terminating zero: "EvalSet" is stored in 8 characters and gives a name of 7.
  static constexpr std::string_view name{Name.text, sizeof(Name.text) - 1};
};

// Declared ahead because the tables below refer to both functions through nested, while the
// definitions need the tables and EvalSource.
template <class T>
jf::WriteProblem writeRecord(pf::JsonWriter& w, const T& value);
template <class T>
T readRecord(element e, Context context);

// rawValue is overloaded for the enumerations, so the cast names the overload for E; its bare name
// would leave the choice open.
template <class E>
constexpr auto evalEnum = jf::enumeration<E>(static_cast<std::string_view (*)(E)>(&rawValue), &evalEnumFromRawValue<E>);
// Lets a record serve as a field kind in another record's table, which is how sets hold items and
// runs hold results.
template <class T>
constexpr auto nested = jf::record<T>(&writeRecord<T>, &readRecord<T>);

using jf::defaulted, jf::optional, jf::required;

// A computed default: it takes the time from the source instead of the system clock, so all dates
// missing from one document get the same value.
constexpr auto now = [](const auto& source, const auto&) { return source.now(); };

std::optional<std::string> trimmedPin(const std::optional<std::string>& pin) {
  if (!pin) return std::nullopt;
  return evalTrimmed(*pin);  // blank stays present as ""
}

// The report is read by its own function rather than a table. Its error is rephrased to name the
// key, because an item result holds two reports, and is raised like other failures.
PromptResponseQualityReport qualityOf(element e, Context context) {
  auto report = qualityReportFromJson(e);
  if (!report)
    raise(fmt::format("The quality report \"{}\" cannot be read: {}", context.key, description(report.error())));
  return std::move(*report);
}

// Gives writeJson the signature a record kind expects. It has no problem to report, hence the
// constant result.
jf::WriteProblem writeQuality(pf::JsonWriter& w, const PromptResponseQualityReport& report) {
  writeJson(w, report);
  return jf::WriteProblem::none;
}

// A set stored without some limits gets the ones in this table: 2 bands, 20 percent and both
// checks on.
template <>
struct EvalRecord<EvalGateConfig> : Described<EvalGateConfig, "EvalGateConfig"> {
  static constexpr auto fields = jf::table(
      defaulted("maxTierDropBands", &T::maxTierDropBands, jf::integer, 2),
      defaulted("failOnNewHighSeverityIssue", &T::failOnNewHighSeverityIssue, jf::flag, true),
      defaulted("failOnCitationBreach", &T::failOnCitationBreach, jf::flag, true),
      defaulted("maxTokenIncreasePercent", &T::maxTokenIncreasePercent, jf::real, 20.0));
  // Stored limits go through clamped() as soon as they are read, so the gate works with the
  // adjusted values, not the raw ones.
  static void finish(T& config) { config = config.clamped(); }
};

template <>
struct EvalRecord<EvalItem> : Described<EvalItem, "EvalItem"> {
  // The id alone is mandatory. The strictness falls back to required, so an item that names a pin
  // without a strictness is held to it.
  static constexpr auto fields = jf::table(
      required("id", &T::id, jf::text), defaulted("sourceTraceID", &T::sourceTraceID, jf::text),
      defaulted("label", &T::label, jf::text, "Eval Item"), defaulted("requestBody", &T::requestBody, jf::text),
      optional("responseBodyBaseline", &T::responseBodyBaseline, jf::text),
      defaulted("requiresCitations", &T::requiresCitations, jf::flag),
      defaulted("tags", &T::tags, jf::list(jf::text)), defaulted("createdAt", &T::createdAt, jf::date, now),
      optional("pinnedRuntime", &T::pinnedRuntime, evalEnum<TraceRuntimeFilter>),
      optional("pinnedModel", &T::pinnedModel, jf::text),
      defaulted("pinStrictness", &T::pinStrictness, evalEnum<EvalPinStrictness>, EvalPinStrictness::required));
  // Trimmed on reading, so a stored " m1 " compares equal to "m1" later.
  static void finish(T& item) { item.pinnedModel = trimmedPin(item.pinnedModel); }
};

template <>
struct EvalRecord<EvalSet> : Described<EvalSet, "EvalSet"> {
  // The default of updatedAt is taken from the set read so far, so the createdAt row has to stay
  // ahead of it; in the other order it would pick up a date not yet read.
  static constexpr auto fields = jf::table(
      required("id", &T::id, jf::text), defaulted("name", &T::name, jf::text, "Eval"),
      defaulted("details", &T::details, jf::text), defaulted("createdAt", &T::createdAt, jf::date, now),
      defaulted("updatedAt", &T::updatedAt, jf::date, [](const auto&, const T& set) { return set.createdAt; }),
      defaulted("items", &T::items, jf::list(nested<EvalItem>)),
      optional("defaultRuntime", &T::defaultRuntime, evalEnum<TraceRuntimeFilter>),
      defaulted("defaultRunMode", &T::defaultRunMode, evalEnum<EvalRunMode>, EvalRunMode::replay),
      defaulted("gateConfig", &T::gateConfig, nested<EvalGateConfig>),
      optional("defaultPinnedRuntime", &T::defaultPinnedRuntime, evalEnum<TraceRuntimeFilter>),
      optional("defaultPinnedModel", &T::defaultPinnedModel, jf::text));
  static void finish(T& set) { set.defaultPinnedModel = trimmedPin(set.defaultPinnedModel); }
};

template <>
struct EvalRecord<EvalItemMetrics> : Described<EvalItemMetrics, "EvalItemMetrics"> {
  // The counts have no defaults on purpose of accuracy: evaluateViolations treats a baseline of 0
  // tokens as 1, so a lost count read as 0 would turn 500 current tokens into a 49900% increase.
  // Only the duration may be missing.
  static constexpr auto fields = jf::table(
      required("requestTokenEstimate", &T::requestTokenEstimate, jf::integer),
      required("responseTokenEstimate", &T::responseTokenEstimate, jf::integer),
      required("totalTokens", &T::totalTokens, jf::integer), optional("durationMs", &T::durationMs, jf::real),
      required("citationDetected", &T::citationDetected, jf::flag),
      required("highIssueCount", &T::highIssueCount, jf::integer));
};

template <>
struct EvalRecord<EvalGateViolation> : Described<EvalGateViolation, "EvalGateViolation"> {
  // Strict throughout: a violation that lost its blocking flag raises instead of being counted one
  // way or the other.
  static constexpr auto fields = jf::table(
      required("id", &T::id, jf::text), required("type", &T::type, evalEnum<EvalViolationType>),
      required("severity", &T::severity, evalEnum<EvalViolationSeverity>),
      required("message", &T::message, jf::text), required("actual", &T::actual, jf::text),
      required("expected", &T::expected, jf::text), required("blocking", &T::blocking, jf::flag));
};

template <>
struct EvalRecord<EvalRunAggregate> : Described<EvalRunAggregate, "EvalRunAggregate"> {
  // tokenDeltaPercent is optional because evaluate leaves it unset when there are no baseline
  // tokens to compare with.
  static constexpr auto fields = jf::table(
      required("totalItems", &T::totalItems, jf::integer), required("passedItems", &T::passedItems, jf::integer),
      required("failedItems", &T::failedItems, jf::integer),
      required("errorItems", &T::errorItems, jf::integer), required("meanScore", &T::meanScore, jf::real),
      required("overallTier", &T::overallTier, jf::text),
      required("blockingViolations", &T::blockingViolations, jf::integer),
      required("highViolations", &T::highViolations, jf::integer),
      optional("tokenDeltaPercent", &T::tokenDeltaPercent, jf::real));
};

template <>
struct EvalRecord<EvalRunItemResult> : Described<EvalRunItemResult, "EvalRunItemResult"> {
  // Shared by the two report fields; it goes through the hand-written pair above, as the report
  // has no EvalRecord.
  static constexpr auto quality = jf::record<PromptResponseQualityReport>(&writeQuality, &qualityOf);
  // The reports and metrics are mandatory since the gate compares them, while label, bodies and
  // violations may be missing. A result without a status reads as passed.
  static constexpr auto fields = jf::table(
      required("id", &T::id, jf::text), required("itemID", &T::itemID, jf::text),
      defaulted("label", &T::label, jf::text, "Item"), defaulted("requestBody", &T::requestBody, jf::text),
      defaulted("responseBody", &T::responseBody, jf::text), required("requestQuality", &T::requestQuality, quality),
      required("responseQuality", &T::responseQuality, quality),
      required("metrics", &T::metrics, nested<EvalItemMetrics>),
      defaulted("gateViolations", &T::gateViolations, jf::list(nested<EvalGateViolation>)),
      defaulted("status", &T::status, evalEnum<EvalItemStatus>, EvalItemStatus::passed),
      optional("executionError", &T::executionError, jf::text),
      optional("resolvedRuntime", &T::resolvedRuntime, evalEnum<TraceRuntimeFilter>),
      optional("resolvedModel", &T::resolvedModel, jf::text),
      defaulted("pinResolutionSource", &T::pinResolutionSource, evalEnum<EvalPinResolutionSource>,
                EvalPinResolutionSource::none),
      optional("pinWarning", &T::pinWarning, jf::text));
  static void finish(T& result) { result.resolvedModel = trimmedPin(result.resolvedModel); }
};

template <>
struct EvalRecord<EvalRun> : Described<EvalRun, "EvalRun"> {
  // completedAt has no default, so an unfinished run stays recognisable and latestPassingBaseline
  // skips it. The aggregate is taken as stored and not recomputed from the items.
  static constexpr auto fields = jf::table(
      required("id", &T::id, jf::text), required("evalSetID", &T::evalSetID, jf::text),
      defaulted("startedAt", &T::startedAt, jf::date, now), optional("completedAt", &T::completedAt, jf::date),
      defaulted("mode", &T::mode, evalEnum<EvalRunMode>, EvalRunMode::replay),
      optional("runtime", &T::runtime, evalEnum<TraceRuntimeFilter>),
      defaulted("status", &T::status, evalEnum<EvalRunStatus>, EvalRunStatus::passed),
      defaulted("items", &T::items, jf::list(nested<EvalRunItemResult>)),
      required("aggregate", &T::aggregate, nested<EvalRunAggregate>),
      optional("baselineRunID", &T::baselineRunID, jf::text), optional("snapshotID", &T::snapshotID, jf::text),
      defaulted("deterministicReplay", &T::deterministicReplay, jf::flag),
      optional("baselineSelectionRunID", &T::baselineSelectionRunID, jf::text));
};

template <>
struct EvalRecord<EvalReplaySnapshotItem> : Described<EvalReplaySnapshotItem, "EvalReplaySnapshotItem"> {
  // Stricter than EvalItem: flags, texts and strictness must be present, so a gap raises instead
  // of being filled with today's defaults. There is no finish step either, and the pinned model
  // keeps the spelling it was stored with.
  static constexpr auto fields = jf::table(
      required("id", &T::id, jf::text), required("itemID", &T::itemID, jf::text),
      required("label", &T::label, jf::text), required("requestBody", &T::requestBody, jf::text),
      optional("responseBodyBaseline", &T::responseBodyBaseline, jf::text),
      required("requiresCitations", &T::requiresCitations, jf::flag),
      optional("pinnedRuntime", &T::pinnedRuntime, evalEnum<TraceRuntimeFilter>),
      optional("pinnedModel", &T::pinnedModel, jf::text),
      required("pinStrictness", &T::pinStrictness, evalEnum<EvalPinStrictness>));
};

template <>
struct EvalRecord<EvalReplaySnapshot> : Described<EvalReplaySnapshot, "EvalReplaySnapshot"> {
  // createdAt is required, so reading a snapshot needs no clock. itemCount is read as stored and
  // is not compared with the length of items.
  static constexpr auto fields = jf::table(
      required("id", &T::id, jf::text), required("evalSetID", &T::evalSetID, jf::text),
      required("name", &T::name, jf::text), required("createdAt", &T::createdAt, jf::date),
      required("itemCount", &T::itemCount, jf::integer),
      required("items", &T::items, jf::list(nested<EvalReplaySnapshotItem>)),
      required("analyzerVersion", &T::analyzerVersion, jf::text),
      required("tokenizerVersion", &T::tokenizerVersion, jf::text),
      required("normalizationVersion", &T::normalizationVersion, jf::text),
      required("localeIdentifier", &T::localeIdentifier, jf::text),
      required("gateConfigDigest", &T::gateConfigDigest, jf::text));
};

template <>
struct EvalRecord<EvalQueuedJob> : Described<EvalQueuedJob, "EvalQueuedJob"> {
  // Only queuedAt is mandatory among the dates, since a waiting job has neither started nor
  // completed. The error message and run id are optional in the same way.
  static constexpr auto fields = jf::table(
      required("id", &T::id, jf::text), required("evalSetID", &T::evalSetID, jf::text),
      required("evalSetName", &T::evalSetName, jf::text), required("mode", &T::mode, evalEnum<EvalRunMode>),
      optional("runtime", &T::runtime, evalEnum<TraceRuntimeFilter>), optional("snapshotID", &T::snapshotID, jf::text),
      required("deterministicReplay", &T::deterministicReplay, jf::flag),
      required("status", &T::status, evalEnum<EvalQueueJobStatus>),
      required("queuedAt", &T::queuedAt, jf::date), optional("startedAt", &T::startedAt, jf::date),
      optional("completedAt", &T::completedAt, jf::date), optional("errorMessage", &T::errorMessage, jf::text),
      optional("runID", &T::runID, jf::text));
};

// The single-document form: a missing version reads as 1.
template <>
struct EvalRecord<EvalArtifacts> : Described<EvalArtifacts, "EvalArtifacts"> {
  // The nested lists receive the time given to readArtifacts, so sets, items and runs without a
  // date agree on it.
  static constexpr auto fields = jf::table(
      defaulted("schemaVersion", &T::schemaVersion, jf::integer, 1),
      defaulted("sets", &T::sets, jf::list(nested<EvalSet>)), defaulted("runs", &T::runs, jf::list(nested<EvalRun>)),
      defaulted("snapshots", &T::snapshots, jf::list(nested<EvalReplaySnapshot>)),
      defaulted("queueJobs", &T::queueJobs, jf::list(nested<EvalQueuedJob>)));
};

// ---- Reading --------------------------------------------------------------------------------------

// The evaluation family's reading of a table's members: a null member is absent, a required one
// absent raises "No value for key ...", values of another type raise "Expected ... for key ...".
class EvalSource {
 public:
  // Borrows the reader, so the source must not outlive it; readRecord keeps both as locals, the
  // reader first.
  EvalSource(const Reader& reader, EvalDate now) : r_(reader), now_(now) {}
  bool failed() const { return false; }  // failures raise
  EvalDate now() const { return now_; }

  template <class F>
  std::optional<typename F::value_type> read(const F& field) {
    // The type of field.kind selects the matching valueOf overload at compile time.
    auto value = valueOf(field.kind, field.name);
    // A required field raises here when absent; for the other kinds of presence the empty optional
    // is returned, leaving the default or the gap to the caller.
    if constexpr (F::presence == jf::Presence::required) return r_.present(field.name, std::move(value));
    return value;
  }

 private:
  // A new field kind needs an overload in this group, or the tables that use it will not compile.
  std::optional<std::string> valueOf(jf::Text, std::string_view key) const { return r_.optionalString(key); }
  std::optional<std::int64_t> valueOf(jf::Integer, std::string_view key) const { return r_.optionalInt(key); }
  std::optional<double> valueOf(jf::Real, std::string_view key) const { return r_.optionalDouble(key); }
  std::optional<bool> valueOf(jf::Flag, std::string_view key) const { return r_.optionalBool(key); }
  std::optional<EvalDate> valueOf(jf::DateTime, std::string_view key) const { return r_.optionalDate(key); }

  template <class E>
  std::optional<E> valueOf(jf::Enumeration<E> kind, std::string_view key) const {
    auto text = r_.optionalString(key);
    if (!text) return std::nullopt;
    auto value = kind.parse(*text);
    // An unknown name raises even for an optional or defaulted field: a default covers absence,
    // not a value this code cannot interpret.
    if (!value) raise(fmt::format("Cannot initialize {} from invalid String value {}.", key, *text));
    return value;
  }

  template <class T, class R>
  std::optional<T> valueOf(jf::Record<T, R> kind, std::string_view key) const {
    auto e = r_.field(key);
    if (!e) return std::nullopt;
    // Passes the field's key down for messages and the same time for missing dates.
    return kind.reader(*e, Context{key, now_});
  }

  std::optional<std::vector<std::string>> valueOf(jf::List<jf::Text>, std::string_view key) const {
    return r_.optionalList<std::string>(key, [&](element child) {
      // A null entry ends up here as well, since only object members have null treated as absence.
      if (!child.is_string()) raise(fmt::format("Expected a string in \"{}\" of {}.", key, r_.record()));
      return std::string(child.get_string().value_unsafe());
    });
  }

  template <class T, class R>
  std::optional<std::vector<T>> valueOf(jf::List<jf::Record<T, R>> kind, std::string_view key) const {
    // Entries share the list's key, so a message about one of them names the list but not the
    // position.
    return r_.optionalList<T>(key, [&](element child) { return kind.element.reader(child, Context{key, now_}); });
  }

  const Reader& r_;
  EvalDate now_;
};

// The order matters: the reader first checks for an object, the table then fills a
// default-constructed value, and finish sees the complete record. Records without finish skip that
// step at compile time.
template <class T>
T readRecord(element e, Context context) {
  using Record = EvalRecord<T>;
  Reader r(e, Record::name);
  EvalSource source(r, context.now);
  T value;
  jf::readFields(source, value, Record::fields);
  if constexpr (requires { Record::finish(value); }) Record::finish(value);
  return value;
}

// Writes the value as it stands; clamping and trimming belong to reading and are not repeated
// here.
template <class T>
jf::WriteProblem writeRecord(pf::JsonWriter& w, const T& value) {
  return jf::writeObject(w, value, EvalRecord<T>::fields);
}

// Nested writers hand their problem back as a value, and it becomes an exception only here, at the
// outermost record. The text written up to then is incomplete and has to be dropped, as encode
// does.
template <class T>
void writeOrRaise(pf::JsonWriter& w, const T& value) {
  switch (writeRecord(w, value)) {
    case jf::WriteProblem::none: return;
    case jf::WriteProblem::nonFiniteNumber: raise("A number that is not finite cannot be written as JSON.");
    case jf::WriteProblem::nonFiniteDate: raise("A date that is not finite cannot be written.");
  }
}

// The default time of 0 is for records whose tables fill no date from the clock; a record that
// does, such as EvalSet, must be given the real time or its missing dates become 0.
template <class T>
std::expected<T, EvalJsonError> guardedRead(element e, EvalDate now = 0) {
  return guarded([&] { return readRecord<T>(e, Context{{}, now}); });
}

}  // namespace

// For a date written outside a record table. It raises like the write overloads, so it needs
// encode around it too.
void writeDate(pf::JsonWriter& w, EvalDate date) {
  if (jf::date.write(w, date) != jf::WriteProblem::none) raise("A date that is not finite cannot be written.");
}

// These overloads raise a type that is private to this source, so call them from within encode,
// which turns it into an EvalJsonError.
void write(pf::JsonWriter& w, const EvalGateConfig& v) { writeOrRaise(w, v); }
void write(pf::JsonWriter& w, const EvalItem& v) { writeOrRaise(w, v); }
void write(pf::JsonWriter& w, const EvalSet& v) { writeOrRaise(w, v); }
void write(pf::JsonWriter& w, const EvalItemMetrics& v) { writeOrRaise(w, v); }
void write(pf::JsonWriter& w, const EvalGateViolation& v) { writeOrRaise(w, v); }
void write(pf::JsonWriter& w, const EvalRunAggregate& v) { writeOrRaise(w, v); }
void write(pf::JsonWriter& w, const EvalRunItemResult& v) { writeOrRaise(w, v); }
void write(pf::JsonWriter& w, const EvalRun& v) { writeOrRaise(w, v); }
void write(pf::JsonWriter& w, const EvalReplaySnapshotItem& v) { writeOrRaise(w, v); }
void write(pf::JsonWriter& w, const EvalReplaySnapshot& v) { writeOrRaise(w, v); }
void write(pf::JsonWriter& w, const EvalQueuedJob& v) { writeOrRaise(w, v); }
void write(pf::JsonWriter& w, const EvalArtifacts& v) { writeOrRaise(w, v); }

// Runs the callback on a fresh writer and returns the text only if nothing was raised; a partial
// document is discarded with the writer. Keys are sorted, so the output does not depend on the row
// order in the tables.
std::expected<std::string, EvalJsonError> encode(const std::function<void(pf::JsonWriter&)>& body) {
  return guarded([&] {
    pf::JsonWriter w(pf::JsonWriter::Options{.pretty = true, .escapeSlash = true, .sortedKeys = true});
    body(w);
    return w.take();
  });
}

// The readers without a time parameter handle records in which no date defaults to the clock; the
// others pass now on to each nested record.
std::expected<EvalGateConfig, EvalJsonError> readGateConfig(element e) { return guardedRead<EvalGateConfig>(e); }
std::expected<EvalItem, EvalJsonError> readItem(element e, EvalDate now) { return guardedRead<EvalItem>(e, now); }
std::expected<EvalSet, EvalJsonError> readSet(element e, EvalDate now) { return guardedRead<EvalSet>(e, now); }
std::expected<EvalItemMetrics, EvalJsonError> readMetrics(element e) { return guardedRead<EvalItemMetrics>(e); }
std::expected<EvalGateViolation, EvalJsonError> readViolation(element e) { return guardedRead<EvalGateViolation>(e); }
std::expected<EvalRunAggregate, EvalJsonError> readAggregate(element e) { return guardedRead<EvalRunAggregate>(e); }
std::expected<EvalRunItemResult, EvalJsonError> readItemResult(element e) { return guardedRead<EvalRunItemResult>(e); }
// The time stands in for a missing startedAt; a missing completedAt stays absent.
std::expected<EvalRun, EvalJsonError> readRun(element e, EvalDate now) { return guardedRead<EvalRun>(e, now); }
std::expected<EvalReplaySnapshot, EvalJsonError> readSnapshot(element e) { return guardedRead<EvalReplaySnapshot>(e); }
std::expected<EvalQueuedJob, EvalJsonError> readQueuedJob(element e) { return guardedRead<EvalQueuedJob>(e); }
// Reads the whole document or fails: one unreadable set, run, snapshot or job gives an error for
// all of it.
std::expected<EvalArtifacts, EvalJsonError> readArtifacts(element e, EvalDate now) {
  return guardedRead<EvalArtifacts>(e, now);
}

}  // namespace skorvel::evaljson
