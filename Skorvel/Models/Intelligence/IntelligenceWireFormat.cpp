/*
 * Converts between the JSON bodies of the control plane and the intelligence records, with one
 * field table per record type serving both directions. A decode call finds the list or objects in
 * the body and runs a RecordSource over each record; the first shape error ends the whole decode,
 * and no partial list is returned. The encode calls walk the same tables, so a field added to a
 * table is both read and written. Replies with a failing status take a separate path through
 * errorForStatus, which picks an API error and, for some statuses, a cleaned message from the
 * body.
 */
#include "Skorvel/Models/Intelligence/IntelligenceWireFormat.h"

#include <type_traits>

#include "Platform/Foundation/HugePages.h"
#include "Platform/Foundation/JsonFields.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/ControlPlane/JsonMemberClasses.h"

namespace skorvel::intelligencewire {

namespace cp = controlplane;
namespace pf = platform::foundation;
namespace jf = platform::foundation::jsonfields;
using cp::MemberClass;
using Kind = IntelligenceAPIError::Kind;

namespace {

// A dimension: lenient text, the empty text absent. Written as its text or null.
struct Dimension {
  using value_type = SharedText;
  // An absent dimension is still written, as an explicit null. Reading turns both null and the
  // empty text back into absent.
  jf::WriteProblem write(pf::JsonWriter& w, const SharedText& text) const {
    if (text) w.value(*text);
    else w.null();
    return jf::WriteProblem::none;
  }
};

// The intelligence family's reading of a table over the members of one record, found once:
// required members must hold their type, lenient ones give their default on anything else, and
// optional (defaulted) ones give it when missing or null. The first failure sticks.
template <class Record>
class RecordSource {
 public:
  // Anything but an object fails here, before a field is read; readByTable checks failed() and
  // then skips the table.
  RecordSource(JsonElement record, const Record* previous) : members_(record), previous_(previous) {
    if (!members_.isObject()) failure_ = cp::JsonShapeError{"", "is not an object"};
  }
  bool failed() const { return failure_.has_value(); }
  // Callable only on an rvalue because it moves the error out, which leaves the source spent.
  std::optional<cp::JsonShapeError> failure() && { return std::move(failure_); }

  template <class F>
  std::optional<typename F::value_type> read(const F& field) {
    // Presence is part of the field's type, so the class is settled at compile time. Whatever is
    // neither required nor lenient is read as optional.
    constexpr MemberClass memberClass = F::presence == jf::Presence::required  ? MemberClass::required
                                        : F::presence == jf::Presence::lenient ? MemberClass::lenient
                                                                               : MemberClass::optional;
    const auto value = members_.present(field.name);
    if constexpr (std::is_same_v<typename F::kind_type, Dimension>) {
      // The same text as the record before (whose values mostly repeat) shares its block.
      auto text = keep(cp::readString(value, field.name, memberClass));
      if (!text || text->empty()) return std::nullopt;
      // Only the record directly before is looked at. For the platforms ios, ios, web, ios the
      // second shares with the first, while the fourth builds its own text because its neighbour
      // is web. The texts are compared first, so sharing affects storage and never the value read.
      const SharedText* previous = previous_ ? &(previous_->*field.member) : nullptr;
      if (previous && *previous == *text) return *previous;
      return SharedText(*text);
    } else {
      return valueOf(field.kind, value, field.name, memberClass);
    }
  }

 private:
  using Value = std::optional<JsonElement>;
  // The field's kind selects one of these overloads at compile time. A new kind in a table needs
  // an overload here, or a branch in read() as Dimension has, before the table compiles.
  std::optional<std::string> valueOf(jf::Text, Value v, std::string_view key, MemberClass c) {
    auto text = keep(cp::readString(v, key, c));
    if (!text) return std::nullopt;
    return std::string(*text);
  }
  // The parsers used here turn unfamiliar text into `unknown`, so a required enumeration fails
  // when it is missing or not text, but not when its word is new.
  template <class E>
  std::optional<E> valueOf(jf::Enumeration<E> kind, Value v, std::string_view key, MemberClass c) {
    auto text = keep(cp::readString(v, key, c));
    if (!text) return std::nullopt;
    return kind.parse(*text);
  }
  std::optional<std::int64_t> valueOf(jf::Integer, Value v, std::string_view key, MemberClass c) {
    return keep(cp::readCount(v, key, c));
  }
  std::optional<double> valueOf(jf::Real, Value v, std::string_view key, MemberClass c) {
    return keep(cp::readReal(v, key, c));
  }
  std::optional<pf::Date> valueOf(jf::DateTime, Value v, std::string_view key, MemberClass c) {
    return keep(cp::readDate(v, key, c));
  }

  // An empty result has two meanings, a failure or "use the default", and only failure_ tells them
  // apart. Reads that follow a failure are discarded, so the error reported is the earliest one
  // and later ones cannot overwrite it.
  template <class T>
  std::optional<T> keep(Read<std::optional<T>> read) {
    if (failure_) return std::nullopt;
    if (!read) {
      failure_ = std::move(read.error());
      return std::nullopt;
    }
    return *read;
  }

  cp::RecordMembers members_;
  // Borrowed, and null for the first record of a list or a record read alone. It has to stay in
  // place for as long as this source reads.
  const Record* previous_;
  std::optional<cp::JsonShapeError> failure_;
};

// Category, status and band are matched lower-cased, kind exactly; an unmatched text is `unknown`.
template <class E, std::optional<E> (*match)(std::string_view), bool lowercased>
std::optional<E> wireEnum(std::string_view wire) {
  // The result is never empty. A value the match does not know therefore costs one field its
  // meaning instead of failing the record and the list around it.
  if constexpr (lowercased) return match(pf::lowercased(wire)).value_or(E::unknown);
  else return match(wire).value_or(E::unknown);
}
// rawValue is overloaded per enumeration, so its address needs the cast to choose the overload for
// E.
template <class E, std::optional<E> (*match)(std::string_view), bool lowercased = true>
constexpr auto wire = jf::enumeration<E>(static_cast<std::string_view (*)(E)>(&rawValue), &wireEnum<E, match, lowercased>);

constexpr auto category = wire<IntelligenceClusterCategory, &intelligenceCategory>;
constexpr auto kind = wire<IntelligenceClusterKind, &intelligenceKind, false>;
constexpr auto status = wire<IntelligenceClusterStatus, &intelligenceStatus>;
constexpr auto band = wire<IntelligencePriorityBand, &intelligenceBand>;
constexpr auto unknownBand = IntelligencePriorityBand::unknown;
constexpr Dimension dimension{};

using jf::defaulted, jf::lenient, jf::required;
using Cluster = IntelligenceCluster;
// A cluster without its ids, category, kind, status, title or one of its four dates is refused,
// while a malformed count, score or dimension falls back to its default. The three JSON members
// stay raw text: they may be missing or null, but an object in place of the text is a failure.
constexpr auto clusterFields = jf::table(
    required("id", &Cluster::id, jf::text), required("workspace_id", &Cluster::workspaceID, jf::text),
    required("category", &Cluster::category, category), required("kind", &Cluster::kind, kind),
    required("status", &Cluster::status, status), lenient("fingerprint", &Cluster::fingerprint, jf::text),
    required("title", &Cluster::title, jf::text), lenient("summary", &Cluster::summary, jf::text),
    lenient("project_id", &Cluster::projectID, dimension), lenient("app_id", &Cluster::appID, dimension),
    lenient("environment_id", &Cluster::environmentID, dimension),
    lenient("dominant_app_version", &Cluster::dominantAppVersion, dimension),
    lenient("dominant_platform", &Cluster::dominantPlatform, dimension),
    lenient("dominant_device", &Cluster::dominantDevice, dimension), lenient("provider", &Cluster::provider, dimension),
    lenient("model", &Cluster::model, dimension), lenient("tool_path", &Cluster::toolPath, dimension),
    defaulted("tag_summary_json", &Cluster::tagSummaryJSON, jf::text),
    defaulted("provenance_json", &Cluster::provenanceJSON, jf::text),
    defaulted("ranking_metadata_json", &Cluster::rankingMetadataJSON, jf::text),
    lenient("trace_count", &Cluster::traceCount, jf::integer),
    lenient("negative_feedback_count", &Cluster::negativeFeedbackCount, jf::integer),
    lenient("escalated_review_count", &Cluster::escalatedReviewCount, jf::integer),
    lenient("open_alert_count", &Cluster::openAlertCount, jf::integer),
    lenient("priority_score", &Cluster::priorityScore, jf::real),
    lenient("priority_band", &Cluster::priorityBand, band, unknownBand),
    required("first_seen_at", &Cluster::firstSeenAt, jf::date), required("last_seen_at", &Cluster::lastSeenAt, jf::date),
    required("created_at", &Cluster::createdAt, jf::date), required("updated_at", &Cluster::updatedAt, jf::date));

using Summary = IntelligenceIssueSummary;
// More forgiving than the cluster table: category, kind, status and title are lenient here, and
// only the two ids and the three dates are required. The score breakdown is kept as text, and
// decodeRankingBreakdown parses it when asked, so bad JSON inside it does not fail the decode.
constexpr auto summaryFields = jf::table(
    required("cluster_id", &Summary::clusterID, jf::text), required("workspace_id", &Summary::workspaceID, jf::text),
    lenient("category", &Summary::category, category, IntelligenceClusterCategory::unknown),
    lenient("kind", &Summary::kind, kind, IntelligenceClusterKind::unknown),
    lenient("status", &Summary::status, status, IntelligenceClusterStatus::unknown),
    lenient("title", &Summary::title, jf::text), lenient("summary", &Summary::summary, jf::text),
    lenient("priority_score", &Summary::priorityScore, jf::real),
    lenient("priority_band", &Summary::priorityBand, band, unknownBand),
    lenient("recurrence_count", &Summary::recurrenceCount, jf::integer),
    lenient("trace_count", &Summary::traceCount, jf::integer),
    lenient("affected_projects_count", &Summary::affectedProjectsCount, jf::integer),
    lenient("affected_apps_count", &Summary::affectedAppsCount, jf::integer),
    lenient("affected_environments_count", &Summary::affectedEnvironmentsCount, jf::integer),
    lenient("affected_versions_count", &Summary::affectedVersionsCount, jf::integer),
    lenient("negative_feedback_count", &Summary::negativeFeedbackCount, jf::integer),
    lenient("escalated_review_count", &Summary::escalatedReviewCount, jf::integer),
    lenient("rejected_review_count", &Summary::rejectedReviewCount, jf::integer),
    lenient("needs_changes_review_count", &Summary::needsChangesReviewCount, jf::integer),
    lenient("linked_alert_count", &Summary::linkedAlertCount, jf::integer),
    lenient("open_alert_count", &Summary::openAlertCount, jf::integer),
    lenient("critical_alert_count", &Summary::criticalAlertCount, jf::integer),
    lenient("average_evaluator_risk", &Summary::averageEvaluatorRisk, jf::real),
    lenient("max_evaluator_risk", &Summary::maxEvaluatorRisk, jf::real),
    lenient("impact_score", &Summary::impactScore, jf::real),
    defaulted("score_breakdown_json", &Summary::scoreBreakdownJSON, jf::text),
    required("first_seen_at", &Summary::firstSeenAt, jf::date), required("last_seen_at", &Summary::lastSeenAt, jf::date),
    required("updated_at", &Summary::updatedAt, jf::date));

using Member = IntelligenceClusterMembership;
// Only the cluster id, the workspace id and the join date are required. A missing trace id or
// trace summary id reads as empty text and the member is kept.
constexpr auto memberFields = jf::table(
    required("cluster_id", &Member::clusterID, jf::text), required("workspace_id", &Member::workspaceID, jf::text),
    lenient("trace_summary_id", &Member::traceSummaryID, jf::text), lenient("trace_id", &Member::traceID, jf::text),
    lenient("project_id", &Member::projectID, dimension), lenient("app_id", &Member::appID, dimension),
    lenient("environment_id", &Member::environmentID, dimension), lenient("app_version", &Member::appVersion, dimension),
    lenient("platform", &Member::platform, dimension), lenient("device", &Member::device, dimension),
    lenient("provider", &Member::provider, dimension), lenient("model", &Member::model, dimension),
    lenient("tool_path", &Member::toolPath, dimension),
    defaulted("membership_reason_json", &Member::membershipReasonJSON, jf::text),
    lenient("signal_score", &Member::signalScore, jf::real), required("joined_at", &Member::joinedAt, jf::date));

using Bucket = IntelligenceSegmentBucket;
// Nothing is required, so {} decodes to a bucket with an empty value and zero counts. The
// dimension is not in the table because the envelope carries it once for all buckets; readBucket
// fills it in.
constexpr auto bucketFields = jf::table(
    lenient("value", &Bucket::value, jf::text), lenient("cluster_count", &Bucket::clusterCount, jf::integer),
    lenient("trace_count", &Bucket::traceCount, jf::integer), lenient("priority_score", &Bucket::priorityScore, jf::real),
    lenient("negative_feedback_count", &Bucket::negativeFeedbackCount, jf::integer),
    lenient("escalated_review_count", &Bucket::escalatedReviewCount, jf::integer),
    lenient("open_alert_count", &Bucket::openAlertCount, jf::integer));

// type_identity_t keeps `previous` out of template deduction, so callers can pass a plain nullptr
// and T comes from `value` alone. On failure `value` may be partly filled and must be dropped.
template <class T, class Fields>
std::optional<cp::JsonShapeError> readByTable(JsonElement record, T& value, const std::type_identity_t<T>* previous,
                                               const Fields& fields) {
  RecordSource<T> source(record, previous);
  if (!source.failed()) jf::readFields(source, value, fields);
  return std::move(source).failure();
}

// Reads one record into `T`, given the record read before it in the same list, if any.
template <class T, class ReadInto>
std::optional<cp::JsonShapeError> readOne(ReadInto& readInto, JsonElement record, T& value, const T* previous) {
  // Lets one list decoder serve both kinds of reader: those for clusters and members take the
  // previous record to share its texts, while the bucket reader takes only the record and its
  // target.
  if constexpr (std::is_invocable_v<ReadInto&, JsonElement, T&, const T*>) return readInto(record, value, previous);
  else return readInto(record, value);
}

// A record read into `T`, or the first failure.
template <class T, class ReadInto>
Read<T> readRecord(JsonElement record, ReadInto readInto) {
  T value;
  if (auto failure = readOne<T>(readInto, record, value, nullptr)) return std::unexpected(std::move(*failure));
  return value;
}

// Each record is read in place at the end of the list, so large lists move nothing.
template <class T, class ReadInto>
Read<std::vector<T>> decodeArray(JsonElement envelope, std::string_view key, ReadInto readInto) {
  auto array = cp::requiredArray(envelope, key);
  if (!array) return std::unexpected(array.error());
  std::vector<T> out;
  // Has to make room for the whole array: `previous` points into `out` while the next element is
  // added, and a reallocation would leave it dangling.
  out.reserve(array->size());
  // Comes after the reserve, when the list has its memory, and before records fill it.
  pf::adviseHugePages(out);
  for (JsonElement element : *array) {
    // Taken before emplace_back runs; afterwards back() would be the empty record about to be
    // filled.
    const T* previous = out.empty() ? nullptr : &out.back();  // reserved: stays in place
    if (auto failure = readOne<T>(readInto, element, out.emplace_back(), previous))
      return std::unexpected(std::move(*failure));
  }
  return out;
}

// The code points with Unicode's Bidi_Control property: the direction marks, the embeddings and
// overrides, and the isolates. They are invisible themselves but can change the order in which the
// text around them is shown.
bool isBidiControl(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::optional<cp::JsonShapeError> readCluster(JsonElement record, IntelligenceCluster& c,
                                               const IntelligenceCluster* previous) {
  return readByTable(record, c, previous, clusterFields);
}

// A summary has no shared dimension texts, so there is nothing to take from a previous record.
std::optional<cp::JsonShapeError> readSummary(JsonElement record, IntelligenceIssueSummary& s) {
  return readByTable(record, s, nullptr, summaryFields);
}

std::optional<cp::JsonShapeError> readMember(JsonElement record, IntelligenceClusterMembership& m,
                                              const IntelligenceClusterMembership* previous) {
  return readByTable(record, m, previous, memberFields);
}

std::optional<cp::JsonShapeError> readBucket(JsonElement record, IntelligenceSegmentDimension dimension,
                                             IntelligenceSegmentBucket& b) {
  // Set from the caller's argument, since no field in the table touches it.
  b.dimension = dimension;
  return readByTable(record, b, nullptr, bucketFields);
}

}  // namespace

Read<IntelligenceCluster> decodeCluster(JsonElement record) { return readRecord<IntelligenceCluster>(record, readCluster); }

Read<IntelligenceIssueSummary> decodeSummary(JsonElement record) { return readRecord<IntelligenceIssueSummary>(record, readSummary); }

Read<IntelligenceClusterMembership> decodeMember(JsonElement record) { return readRecord<IntelligenceClusterMembership>(record, readMember); }

Read<IntelligenceSegmentBucket> decodeBucket(JsonElement record, IntelligenceSegmentDimension dimension) {
  // The lambda binds the dimension, because readRecord hands a reader only the record and the
  // value to fill.
  return readRecord<IntelligenceSegmentBucket>(
      record, [dimension](JsonElement e, IntelligenceSegmentBucket& b) { return readBucket(e, dimension, b); });
}

// The records are finished inside the callback, and no JsonElement leaves it. An empty "clusters"
// array gives an empty list; a missing one is an error.
Read<std::vector<IntelligenceCluster>> decodeClustersBody(std::string_view body) {
  return cp::readObjectBody<std::vector<IntelligenceCluster>>(
      body, [](JsonElement root) { return decodeArray<IntelligenceCluster>(root, "clusters", readCluster); });
}

Read<IntelligenceClusterDetail> decodeDetailBody(std::string_view body) {
  return cp::readObjectBody<IntelligenceClusterDetail>(body, [](JsonElement root) -> Read<IntelligenceClusterDetail> {
    auto cluster = cp::requiredObject(root, "cluster");
    if (!cluster) return std::unexpected(cluster.error());
    // Both objects are located before either is mapped, so a body with no "summary" reports that
    // even when the cluster also has a bad field.
    auto summary = cp::requiredObject(root, "summary");
    if (!summary) return std::unexpected(summary.error());
    auto mappedCluster = decodeCluster(*cluster);
    if (!mappedCluster) return std::unexpected(mappedCluster.error());
    auto mappedSummary = decodeSummary(*summary);
    if (!mappedSummary) return std::unexpected(mappedSummary.error());
    return IntelligenceClusterDetail{std::move(*mappedCluster), std::move(*mappedSummary)};
  });
}

Read<std::vector<IntelligenceClusterMembership>> decodeMembersBody(std::string_view body) {
  return cp::readObjectBody<std::vector<IntelligenceClusterMembership>>(
      body, [](JsonElement root) { return decodeArray<IntelligenceClusterMembership>(root, "members", readMember); });
}

Read<std::vector<IntelligenceSegmentBucket>> decodeSegmentsBody(std::string_view body,
                                                                IntelligenceSegmentDimension dimension) {
  return cp::readObjectBody<std::vector<IntelligenceSegmentBucket>>(
      body, [dimension](JsonElement root) -> Read<std::vector<IntelligenceSegmentBucket>> {
        // Required, though the dimension that was asked for is the one kept.
        if (auto said = cp::requiredString(root, "dimension"); !said) return std::unexpected(said.error());
        return decodeArray<IntelligenceSegmentBucket>(
            root, "buckets", [dimension](JsonElement e, IntelligenceSegmentBucket& b) { return readBucket(e, dimension, b); });
      });
}

namespace {

// Writes one named array inside an object the caller has already opened, so it must run within
// encodeObject.
template <class T, class Fields>
void writeList(pf::JsonWriter& w, std::string_view key, const std::vector<T>& records, const Fields& fields) {
  w.key(key);
  w.beginArray();
  for (const T& record : records) (void)jf::writeObject(w, record, fields);  // no dates out of range on the wire
  w.endArray();
}

// Owns the outer braces; `body` should write only keys and their values.
template <class Body>
std::string encodeObject(Body&& body) {
  pf::JsonWriter w;
  w.beginObject();
  body(w);
  w.endObject();
  return w.take();
}

}  // namespace

std::string encodeClustersBody(const std::vector<IntelligenceCluster>& clusters) {
  return encodeObject([&](pf::JsonWriter& w) { writeList(w, "clusters", clusters, clusterFields); });
}

std::string encodeDetailBody(const IntelligenceClusterDetail& detail) {
  return encodeObject([&](pf::JsonWriter& w) {
    // The key has to come directly before its object, as writeObject is given no name to write.
    w.key("cluster");
    (void)jf::writeObject(w, detail.cluster, clusterFields);
    w.key("summary");
    (void)jf::writeObject(w, detail.summary, summaryFields);
  });
}

std::string encodeMembersBody(const std::vector<IntelligenceClusterMembership>& members) {
  return encodeObject([&](pf::JsonWriter& w) { writeList(w, "members", members, memberFields); });
}

std::string encodeSegmentsBody(const std::vector<IntelligenceSegmentBucket>& buckets, IntelligenceSegmentDimension dimension) {
  return encodeObject([&](pf::JsonWriter& w) {
    // Written once from the argument; the dimension held by each bucket is not consulted.
    // decodeSegmentsBody refuses a body without this member, so it goes out even when there are no
    // buckets.
    w.member("dimension", rawValue(dimension));
    writeList(w, "buckets", buckets, bucketFields);
  });
}

// Counts code points that are kept, so dropped ones do not use up the limit: with a limit of 3,
// "a", a newline and "bcd" give "abc". Text that stops being valid UTF-8 is cut at that point, and
// what came before is returned.
std::string displaySafe(std::string_view text, std::size_t maxCharacters) {
  std::string out;
  // A code point takes at most 4 bytes in UTF-8, and the output is never longer than the input, so
  // the smaller bound is enough.
  out.reserve(std::min(text.size(), maxCharacters * 4));
  std::size_t kept = 0;
  for (std::size_t pos = 0; pos < text.size() && kept < maxCharacters;) {
    auto c = pf::decodeUtf8(text, pos);
    if (!c) break;
    // Newlines and tabs are control characters too. They go without a space in their place, so the
    // words on either side are joined.
    if (*c < 0x20 || (*c >= 0x7F && *c <= 0x9F) || isBidiControl(*c)) continue;
    pf::appendUtf8(out, *c);
    ++kept;
  }
  return out;
}

std::string errorMessage(std::string_view body) {
  std::string message;
  // Kept apart from `message`, so that an envelope whose error text is empty does not fall back to
  // showing the whole body.
  bool fromEnvelope = false;
  if (auto document = pf::JsonDocument::parse(body); document && document->root().is_object()) {
    auto error = cp::optionalString(document->root(), "error");
    if (error && *error) {
      message = std::move(**error);
      fromEnvelope = true;
    }
  }
  // Reached for bodies that are not JSON, and also for JSON with no usable "error" text:
  // {"detail":"x"} is shown as it stands.
  if (!fromEnvelope) {
    // The whole body as text; a body that is not UTF-8 says nothing.
    std::size_t pos = 0;
    // Checked to the end first, because displaySafe alone would return whatever precedes the first
    // bad byte.
    while (pos < body.size())
      if (!pf::decodeUtf8(body, pos)) return "";
    message = std::string(body);
  }
  return displaySafe(message, maxErrorMessageCharacters);
}

// An empty result means success, and the caller can go on to decode the body. For 401, 403 and 404
// the status says enough and the body is ignored. Everything else outside 200 to 299, such as 302,
// 429 or 500, becomes a server error carrying the body's message.
std::optional<IntelligenceAPIError> errorForStatus(int status, std::string_view body) {
  if (status >= 200 && status <= 299) return std::nullopt;
  switch (status) {
    case 400: return IntelligenceAPIError::invalidRequest(errorMessage(body));
    case 401: return IntelligenceAPIError::of(Kind::unauthorized);
    case 403: return IntelligenceAPIError::of(Kind::forbidden);
    case 404: return IntelligenceAPIError::of(Kind::notFound);
    default: return IntelligenceAPIError::serverError(errorMessage(body));
  }
}

}  // namespace skorvel::intelligencewire
