#include "Skorvel/Models/Intelligence/IntelligenceWireFormat.h"

#include <type_traits>

#include "Platform/Foundation/HugePages.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/ControlPlane/JsonMemberClasses.h"

namespace skorvel::intelligencewire {

namespace cp = controlplane;
namespace pf = platform::foundation;
using cp::MemberClass;
using Kind = IntelligenceAPIError::Kind;

namespace {

// Reads members of one record, found once; the first failure sticks and later reads give defaults.
class RecordReader {
 public:
  explicit RecordReader(JsonElement record) : members_(record) {
    if (!members_.isObject()) failure_ = cp::JsonShapeError{"", "is not an object"};
  }

  std::string text(std::string_view key, MemberClass c) { return std::string(keep(cp::readString(find(key), key, c)).value_or("")); }
  std::optional<std::string> optionalText(std::string_view key) {
    auto text = keep(cp::readString(find(key), key, MemberClass::optional));
    if (!text) return std::nullopt;
    return std::string(*text);
  }
  // Lenient text; the empty text is absent. The same text as `previous` (the record before, whose
  // values mostly repeat) shares its block.
  SharedText dimension(std::string_view key, const SharedText* previous) {
    auto text = keep(cp::readString(find(key), key, MemberClass::lenient));
    if (!text || text->empty()) return std::nullopt;
    if (previous && *previous == *text) return *previous;
    return SharedText(*text);
  }
  std::int64_t count(std::string_view key) { return keep(cp::readCount(find(key), key, MemberClass::lenient)).value_or(0); }
  double real(std::string_view key) { return keep(cp::readReal(find(key), key, MemberClass::lenient)).value_or(0.0); }
  pf::Date date(std::string_view key) {
    if (failure_) return 0;
    auto value = cp::requiredDateValue(find(key), key);
    if (!value) {
      failure_ = value.error();
      return 0;
    }
    return *value;
  }

  std::optional<cp::JsonShapeError> failure() && { return std::move(failure_); }

 private:
  std::optional<JsonElement> find(std::string_view key) const { return members_.present(key); }

  template <class T>
  std::optional<T> keep(Read<std::optional<T>> read) {
    if (failure_) return std::nullopt;
    if (!read) {
      failure_ = read.error();
      return std::nullopt;
    }
    return *read;
  }

  cp::RecordMembers members_;
  std::optional<cp::JsonShapeError> failure_;
};

IntelligenceClusterCategory categoryOf(const std::string& wire) {
  return intelligenceCategory(pf::lowercased(wire)).value_or(IntelligenceClusterCategory::unknown);
}
IntelligenceClusterStatus statusOf(const std::string& wire) {
  return intelligenceStatus(pf::lowercased(wire)).value_or(IntelligenceClusterStatus::unknown);
}
IntelligencePriorityBand bandOf(const std::string& wire) {
  return intelligenceBand(pf::lowercased(wire)).value_or(IntelligencePriorityBand::unknown);
}
IntelligenceClusterKind kindOf(const std::string& wire) {
  return intelligenceKind(wire).value_or(IntelligenceClusterKind::unknown);
}

// Reads one record into `T`, given the record read before it in the same list, if any.
template <class T, class ReadInto>
std::optional<cp::JsonShapeError> readOne(ReadInto& readInto, JsonElement record, T& value, const T* previous) {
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
  out.reserve(array->size());
  pf::adviseHugePages(out);
  for (JsonElement element : *array) {
    const T* previous = out.empty() ? nullptr : &out.back();  // reserved: stays in place
    if (auto failure = readOne<T>(readInto, element, out.emplace_back(), previous))
      return std::unexpected(std::move(*failure));
  }
  return out;
}

bool isBidiControl(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::optional<cp::JsonShapeError> readCluster(JsonElement record, IntelligenceCluster& c,
                                               const IntelligenceCluster* previous) {
  RecordReader r(record);
  c.id = r.text("id", MemberClass::required);
  c.workspaceID = r.text("workspace_id", MemberClass::required);
  c.category = categoryOf(r.text("category", MemberClass::required));
  c.kind = kindOf(r.text("kind", MemberClass::required));
  c.status = statusOf(r.text("status", MemberClass::required));
  c.fingerprint = r.text("fingerprint", MemberClass::lenient);
  c.title = r.text("title", MemberClass::required);
  c.summary = r.text("summary", MemberClass::lenient);
  c.projectID = r.dimension("project_id", previous ? &previous->projectID : nullptr);
  c.appID = r.dimension("app_id", previous ? &previous->appID : nullptr);
  c.environmentID = r.dimension("environment_id", previous ? &previous->environmentID : nullptr);
  c.dominantAppVersion = r.dimension("dominant_app_version", previous ? &previous->dominantAppVersion : nullptr);
  c.dominantPlatform = r.dimension("dominant_platform", previous ? &previous->dominantPlatform : nullptr);
  c.dominantDevice = r.dimension("dominant_device", previous ? &previous->dominantDevice : nullptr);
  c.provider = r.dimension("provider", previous ? &previous->provider : nullptr);
  c.model = r.dimension("model", previous ? &previous->model : nullptr);
  c.toolPath = r.dimension("tool_path", previous ? &previous->toolPath : nullptr);
  c.tagSummaryJSON = r.optionalText("tag_summary_json").value_or("");
  c.provenanceJSON = r.optionalText("provenance_json").value_or("");
  c.rankingMetadataJSON = r.optionalText("ranking_metadata_json").value_or("");
  c.traceCount = r.count("trace_count");
  c.negativeFeedbackCount = r.count("negative_feedback_count");
  c.escalatedReviewCount = r.count("escalated_review_count");
  c.openAlertCount = r.count("open_alert_count");
  c.priorityScore = r.real("priority_score");
  c.priorityBand = bandOf(r.text("priority_band", MemberClass::lenient));
  c.firstSeenAt = r.date("first_seen_at");
  c.lastSeenAt = r.date("last_seen_at");
  c.createdAt = r.date("created_at");
  c.updatedAt = r.date("updated_at");
  return std::move(r).failure();
}

std::optional<cp::JsonShapeError> readSummary(JsonElement record, IntelligenceIssueSummary& s) {
  RecordReader r(record);
  s.clusterID = r.text("cluster_id", MemberClass::required);
  s.workspaceID = r.text("workspace_id", MemberClass::required);
  s.category = categoryOf(r.text("category", MemberClass::lenient));
  s.kind = kindOf(r.text("kind", MemberClass::lenient));
  s.status = statusOf(r.text("status", MemberClass::lenient));
  s.title = r.text("title", MemberClass::lenient);
  s.summary = r.text("summary", MemberClass::lenient);
  s.priorityScore = r.real("priority_score");
  s.priorityBand = bandOf(r.text("priority_band", MemberClass::lenient));
  s.recurrenceCount = r.count("recurrence_count");
  s.traceCount = r.count("trace_count");
  s.affectedProjectsCount = r.count("affected_projects_count");
  s.affectedAppsCount = r.count("affected_apps_count");
  s.affectedEnvironmentsCount = r.count("affected_environments_count");
  s.affectedVersionsCount = r.count("affected_versions_count");
  s.negativeFeedbackCount = r.count("negative_feedback_count");
  s.escalatedReviewCount = r.count("escalated_review_count");
  s.rejectedReviewCount = r.count("rejected_review_count");
  s.needsChangesReviewCount = r.count("needs_changes_review_count");
  s.linkedAlertCount = r.count("linked_alert_count");
  s.openAlertCount = r.count("open_alert_count");
  s.criticalAlertCount = r.count("critical_alert_count");
  s.averageEvaluatorRisk = r.real("average_evaluator_risk");
  s.maxEvaluatorRisk = r.real("max_evaluator_risk");
  s.impactScore = r.real("impact_score");
  s.scoreBreakdownJSON = r.optionalText("score_breakdown_json").value_or("");
  s.firstSeenAt = r.date("first_seen_at");
  s.lastSeenAt = r.date("last_seen_at");
  s.updatedAt = r.date("updated_at");
  return std::move(r).failure();
}

std::optional<cp::JsonShapeError> readMember(JsonElement record, IntelligenceClusterMembership& m,
                                              const IntelligenceClusterMembership* previous) {
  RecordReader r(record);
  m.clusterID = r.text("cluster_id", MemberClass::required);
  m.workspaceID = r.text("workspace_id", MemberClass::required);
  m.traceSummaryID = r.text("trace_summary_id", MemberClass::lenient);
  m.traceID = r.text("trace_id", MemberClass::lenient);
  m.projectID = r.dimension("project_id", previous ? &previous->projectID : nullptr);
  m.appID = r.dimension("app_id", previous ? &previous->appID : nullptr);
  m.environmentID = r.dimension("environment_id", previous ? &previous->environmentID : nullptr);
  m.appVersion = r.dimension("app_version", previous ? &previous->appVersion : nullptr);
  m.platform = r.dimension("platform", previous ? &previous->platform : nullptr);
  m.device = r.dimension("device", previous ? &previous->device : nullptr);
  m.provider = r.dimension("provider", previous ? &previous->provider : nullptr);
  m.model = r.dimension("model", previous ? &previous->model : nullptr);
  m.toolPath = r.dimension("tool_path", previous ? &previous->toolPath : nullptr);
  m.membershipReasonJSON = r.optionalText("membership_reason_json").value_or("");
  m.signalScore = r.real("signal_score");
  m.joinedAt = r.date("joined_at");
  return std::move(r).failure();
}

std::optional<cp::JsonShapeError> readBucket(JsonElement record, IntelligenceSegmentDimension dimension,
                                             IntelligenceSegmentBucket& b) {
  RecordReader r(record);
  b.dimension = dimension;
  b.value = r.text("value", MemberClass::lenient);
  b.clusterCount = r.count("cluster_count");
  b.traceCount = r.count("trace_count");
  b.priorityScore = r.real("priority_score");
  b.negativeFeedbackCount = r.count("negative_feedback_count");
  b.escalatedReviewCount = r.count("escalated_review_count");
  b.openAlertCount = r.count("open_alert_count");
  return std::move(r).failure();
}

}  // namespace

Read<IntelligenceCluster> decodeCluster(JsonElement record) { return readRecord<IntelligenceCluster>(record, readCluster); }

Read<IntelligenceIssueSummary> decodeSummary(JsonElement record) { return readRecord<IntelligenceIssueSummary>(record, readSummary); }

Read<IntelligenceClusterMembership> decodeMember(JsonElement record) { return readRecord<IntelligenceClusterMembership>(record, readMember); }

Read<IntelligenceSegmentBucket> decodeBucket(JsonElement record, IntelligenceSegmentDimension dimension) {
  return readRecord<IntelligenceSegmentBucket>(
      record, [dimension](JsonElement e, IntelligenceSegmentBucket& b) { return readBucket(e, dimension, b); });
}

Read<std::vector<IntelligenceCluster>> decodeClustersBody(std::string_view body) {
  return cp::readObjectBody<std::vector<IntelligenceCluster>>(
      body, [](JsonElement root) { return decodeArray<IntelligenceCluster>(root, "clusters", readCluster); });
}

Read<IntelligenceClusterDetail> decodeDetailBody(std::string_view body) {
  return cp::readObjectBody<IntelligenceClusterDetail>(body, [](JsonElement root) -> Read<IntelligenceClusterDetail> {
    auto cluster = cp::requiredObject(root, "cluster");
    if (!cluster) return std::unexpected(cluster.error());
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

std::string displaySafe(std::string_view text, std::size_t maxCharacters) {
  std::string out;
  out.reserve(std::min(text.size(), maxCharacters * 4));
  std::size_t kept = 0;
  for (std::size_t pos = 0; pos < text.size() && kept < maxCharacters;) {
    auto c = pf::decodeUtf8(text, pos);
    if (!c) break;
    if (*c < 0x20 || (*c >= 0x7F && *c <= 0x9F) || isBidiControl(*c)) continue;
    pf::appendUtf8(out, *c);
    ++kept;
  }
  return out;
}

std::string errorMessage(std::string_view body) {
  std::string message;
  bool fromEnvelope = false;
  if (auto document = pf::JsonDocument::parse(body); document && document->root().is_object()) {
    auto error = cp::optionalString(document->root(), "error");
    if (error && *error) {
      message = std::move(**error);
      fromEnvelope = true;
    }
  }
  if (!fromEnvelope) {
    // The whole body as text; a body that is not UTF-8 says nothing.
    std::size_t pos = 0;
    while (pos < body.size())
      if (!pf::decodeUtf8(body, pos)) return "";
    message = std::string(body);
  }
  return displaySafe(message, maxErrorMessageCharacters);
}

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
