/*
 * Builds a fixed set of records from literals and answers the four client calls by searching it in
 * memory. The sample constructor makes the clusters first, derives each summary from its cluster,
 * then turns the rows of kMembers into memberships; the cluster id joins the three collections.
 * Each call reads sample_ at once, without changing it, and hands the finished result to answer,
 * which wraps it in a task. getClusterDetail alone can end in an error; elsewhere nothing found is
 * an empty list.
 */
#include "Skorvel/Models/Intelligence/PreviewIntelligenceAPIClient.h"

#include <algorithm>

#include "Platform/Foundation/Date.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Models/Intelligence/IntelligenceSegmentValue.h"

namespace skorvel {

namespace {

using Category = IntelligenceClusterCategory;
using KindCase = IntelligenceClusterKind;
using Status = IntelligenceClusterStatus;
using Band = IntelligencePriorityBand;

constexpr const char* kWorkspace = "preview_workspace";
// Both ids serve as cluster id, as key of the two maps and as clusterID in kMembers, so a changed
// spelling has to reach all of them through these constants.
constexpr const char* kFirst = "cluster_preview_001";
constexpr const char* kSecond = "cluster_preview_002";

// The counts are set by hand and not derived from kMembers: traceCount is 14, while two member
// rows carry this id.
IntelligenceCluster firstCluster(IntelligenceDate n) {
  IntelligenceCluster c;
  c.id = kFirst;
  c.workspaceID = kWorkspace;
  c.category = Category::quality;
  c.kind = KindCase::qualityRegression;
  c.status = Status::active;
  c.fingerprint = "quality::billing::invoice";
  c.title = "Billing summaries regress on invoice grounding";
  c.summary = "The latest model rollout is dropping invoice identifiers in the final answer.";
  c.projectID = "proj_sample_001";
  c.appID = "app_sample_001";
  c.environmentID = "env_sample_001";
  c.dominantAppVersion = "1.8.0";
  c.dominantPlatform = "iOS";
  c.dominantDevice = "iPhone 16 Pro";
  c.provider = "OpenAI";
  c.model = "gpt-5.4";
  c.toolPath = "billing.lookup -> summarize";
  c.tagSummaryJSON = R"({"labels":["hallucination","billing"]})";
  c.provenanceJSON = R"({"review_ids":["rev_qi_err_4"],"alert_ids":["alert_preview_002"]})";
  c.rankingMetadataJSON = R"({"impact":0.84,"alerts":0.65,"recurrence":0.59})";
  c.traceCount = 14;
  c.negativeFeedbackCount = 5;
  c.escalatedReviewCount = 2;
  c.openAlertCount = 1;
  c.priorityScore = 0.86;
  c.priorityBand = Band::critical;
  // Offsets are in seconds: first seen 86,400 s (one day) before n and last seen 420 s (seven
  // minutes) before it.
  c.firstSeenAt = n - 86'400;
  c.lastSeenAt = n - 420;
  c.createdAt = n - 86'400;
  c.updatedAt = n - 420;
  return c;
}

// Shares project, app, platform and provider with the first cluster but differs in environment,
// version, device, model and tool path, so a filter on one of the latter, such as env_dev_001,
// tells the two apart.
IntelligenceCluster secondCluster(IntelligenceDate n) {
  IntelligenceCluster c;
  c.id = kSecond;
  c.workspaceID = kWorkspace;
  c.category = Category::tooling;
  c.kind = KindCase::toolPathFailure;
  c.status = Status::monitoring;
  c.fingerprint = "tooling::checkout::timeout";
  c.title = "Checkout tool path timing out under higher load";
  c.summary = "Tool invocations in the purchase flow are timing out more often on the new release candidate.";
  c.projectID = "proj_sample_001";
  c.appID = "app_sample_001";
  c.environmentID = "env_dev_001";
  c.dominantAppVersion = "1.9.0-rc1";
  c.dominantPlatform = "iOS";
  c.dominantDevice = "iPhone 15";
  c.provider = "OpenAI";
  c.model = "gpt-5.4-mini";
  c.toolPath = "cart.fetch -> inventory.check -> purchase.commit";
  c.tagSummaryJSON = R"({"labels":["timeout","tool-path"]})";
  c.provenanceJSON = R"({"alert_ids":["alert_preview_001"]})";
  c.rankingMetadataJSON = R"({"impact":0.57,"alerts":0.41,"recurrence":0.36})";
  c.traceCount = 9;
  c.negativeFeedbackCount = 1;
  c.escalatedReviewCount = 1;
  c.openAlertCount = 1;
  c.priorityScore = 0.61;
  c.priorityBand = Band::high;
  c.firstSeenAt = n - 43'200;
  c.lastSeenAt = n - 900;
  c.createdAt = n - 43'200;
  c.updatedAt = n - 900;
  return c;
}

// The summary figures that a cluster does not carry. The constructor fills them by position, so
// swapping two fields of the same type would still compile and silently exchange their values.
struct SummaryCounts {
  std::int64_t recurrence, rejected, needsChanges;
  double averageRisk, maxRisk, impact;
  const char* breakdown;
};

// Copies the fields shared with the cluster instead of repeating them, so that a summary cannot
// disagree with its cluster on title, priority or times.
IntelligenceIssueSummary summaryOf(const IntelligenceCluster& c, const SummaryCounts& k) {
  IntelligenceIssueSummary s;
  s.clusterID = c.id;
  s.workspaceID = c.workspaceID;
  s.category = c.category;
  s.kind = c.kind;
  s.status = c.status;
  s.title = c.title;
  s.summary = c.summary;
  s.priorityScore = c.priorityScore;
  s.priorityBand = c.priorityBand;
  s.recurrenceCount = k.recurrence;
  s.traceCount = c.traceCount;
  // One each agrees with the member rows: those of a cluster share a single project, app,
  // environment and version.
  s.affectedProjectsCount = s.affectedAppsCount = s.affectedEnvironmentsCount = s.affectedVersionsCount = 1;
  s.negativeFeedbackCount = c.negativeFeedbackCount;
  s.escalatedReviewCount = c.escalatedReviewCount;
  s.rejectedReviewCount = k.rejected;
  s.needsChangesReviewCount = k.needsChanges;
  s.linkedAlertCount = s.openAlertCount = s.criticalAlertCount = 1;
  s.averageEvaluatorRisk = k.averageRisk;
  s.maxEvaluatorRisk = k.maxRisk;
  s.impactScore = k.impact;
  s.scoreBreakdownJSON = k.breakdown;
  s.firstSeenAt = c.firstSeenAt;
  s.lastSeenAt = c.lastSeenAt;
  s.updatedAt = c.updatedAt;
  return s;
}

// Holds plain pointers and numbers so that the table can be constexpr. Values equal for every
// member, such as project and platform, are left to the constructor.
struct MemberRow {
  const char* clusterID;
  const char* traceSummaryID;
  const char* demoTraceID;
  const char* namedTraceID;
  const char* environmentID;
  const char* appVersion;
  const char* device;
  const char* model;
  const char* toolPath;
  const char* reason;
  double signalScore;
  double joinedSecondsAgo;
};

// Row order becomes member order within a cluster. The second row's device differs from its
// cluster's dominant one, which lets a device filter treat the member and the cluster differently.
constexpr MemberRow kMembers[] = {
    {kFirst, "ts_err_4", "1000000000000", "trace_err_4", "env_sample_001", "1.8.0", "iPhone 16 Pro", "gpt-5.4",
     "billing.lookup -> summarize", R"({"reason":"shared hallucination fingerprint"})", 0.91, 3'600},
    {kFirst, "ts_err_5", "1000000000001", "trace_err_5", "env_sample_001", "1.8.0", "iPhone 15 Pro", "gpt-5.4",
     "billing.lookup -> summarize", R"({"reason":"same answer span + review label"})", 0.76, 1'800},
    {kSecond, "ts_slow_1", "1000000000002", "trace_slow_1", "env_dev_001", "1.9.0-rc1", "iPhone 15", "gpt-5.4-mini",
     "cart.fetch -> inventory.check -> purchase.commit", R"({"reason":"tool timeout + latency spike"})", 0.74, 2'400},
};

// An empty wanted text means no restriction. Otherwise the value must be present and equal as a
// whole: "iPhone 15" does not accept "iPhone 15 Pro", and an absent value fails.
bool holds(const std::string& wanted, const SharedText& value) {
  return wanted.empty() || (value && *value == wanted);
}

// Takes its argument by value, so the coroutine owns the result and does not depend on locals of
// the method that called it.
template <class T>
platform::concurrency::Task<IntelligenceResult<T>> answer(IntelligenceResult<T> value) {
  co_return value;
}

}  // namespace

PreviewIntelligenceSampleData::PreviewIntelligenceSampleData(IntelligenceDate n, bool demoMode) {
  clusters = {firstCluster(n), secondCluster(n)};
  // The clusters must already be in place, since summaryOf reads them by index. By position the
  // figures are recurrence 6, rejected 2, needs changes 1, average risk 0.79, maximum risk 0.94
  // and impact 0.88.
  summariesByClusterID.emplace(kFirst, summaryOf(clusters[0], {6, 2, 1, 0.79, 0.94, 0.88,
                                                               R"({"impact":0.88,"recurrence":0.61,"feedback":0.73})"}));
  summariesByClusterID.emplace(kSecond, summaryOf(clusters[1], {4, 0, 1, 0.63, 0.81, 0.62,
                                                                R"({"impact":0.62,"tool_path":0.53,"alerts":0.48})"}));
  for (const MemberRow& row : kMembers) {
    IntelligenceClusterMembership m;
    m.clusterID = row.clusterID;
    m.workspaceID = kWorkspace;
    m.traceSummaryID = row.traceSummaryID;
    m.traceID = demoMode ? row.demoTraceID : row.namedTraceID;
    m.projectID = "proj_sample_001";
    m.appID = "app_sample_001";
    m.environmentID = row.environmentID;
    m.appVersion = row.appVersion;
    m.platform = "iOS";
    m.device = row.device;
    m.provider = "OpenAI";
    m.model = row.model;
    m.toolPath = row.toolPath;
    m.membershipReasonJSON = row.reason;
    m.signalScore = row.signalScore;
    m.joinedAt = n - row.joinedSecondsAgo;
    // The subscript creates the cluster's list at its first row; later rows append to it.
    membersByClusterID[row.clusterID].push_back(std::move(m));
  }
}

// Clock and setting are read once, at construction, so an existing sample keeps its times and
// trace ids when the setting changes later.
PreviewIntelligenceSampleData::PreviewIntelligenceSampleData()
    : PreviewIntelligenceSampleData(platform::foundation::currentDate(), AppSettings::isDemoModeEnabled()) {}

// Compares with the cluster's dominant values, not with those of its members. Device "iPhone 15
// Pro" therefore matches no cluster here, although the member ts_err_5 passes the same filter.
bool PreviewIntelligenceSampleData::matches(const IntelligenceCluster& c, const IntelligenceFilter& f) {
  if (!holds(f.projectID, c.projectID) || !holds(f.appID, c.appID) || !holds(f.environmentID, c.environmentID) ||
      !holds(f.appVersion, c.dominantAppVersion) || !holds(f.platform, c.dominantPlatform) ||
      !holds(f.device, c.dominantDevice) || !holds(f.provider, c.provider) || !holds(f.model, c.model) ||
      !holds(f.toolPath, c.toolPath))
    return false;
  if (f.category && *f.category != c.category) return false;
  if (f.kind && *f.kind != c.kind) return false;
  if (f.status && *f.status != c.status) return false;
  return true;
}

bool PreviewIntelligenceSampleData::matches(const IntelligenceClusterMembership& m, const IntelligenceFilter& f) {
  return holds(f.projectID, m.projectID) && holds(f.appID, m.appID) && holds(f.environmentID, m.environmentID) &&
         holds(f.appVersion, m.appVersion) && holds(f.platform, m.platform) && holds(f.device, m.device) &&
         holds(f.provider, m.provider) && holds(f.model, m.model) && holds(f.toolPath, m.toolPath);
}

// Counts are summed and the priority is the highest in the group. If both clusters give the same
// value, their bucket has clusterCount 2, traceCount 14 + 9 = 23 and priorityScore 0.86.
std::vector<IntelligenceSegmentBucket> PreviewIntelligenceSampleData::segmentBuckets(
    IntelligenceSegmentDimension dimension, const IntelligenceFilter& filter) const {
  std::vector<IntelligenceSegmentBucket> buckets;
  for (const auto& c : clusters) {
    if (!matches(c, filter)) continue;
    const std::string value = segmentValue(c, dimension).value_or("");
    auto bucket = std::find_if(buckets.begin(), buckets.end(), [&](const auto& b) { return b.value == value; });
    if (bucket == buckets.end()) {
      // The counts start at zero because the additions below also run for the cluster that opens
      // the bucket; starting from its own figures would count it twice.
      buckets.push_back({dimension, value, 0, 0, c.priorityScore, 0, 0, 0});
      // push_back may move the storage and invalidate the iterator, so it is taken anew.
      bucket = std::prev(buckets.end());
    }
    bucket->clusterCount += 1;
    bucket->traceCount += c.traceCount;
    bucket->negativeFeedbackCount += c.negativeFeedbackCount;
    bucket->escalatedReviewCount += c.escalatedReviewCount;
    bucket->openAlertCount += c.openAlertCount;
    bucket->priorityScore = std::max(bucket->priorityScore, c.priorityScore);
  }
  // The stable sort keeps buckets of equal priority in the order in which their values first
  // appeared.
  std::stable_sort(buckets.begin(), buckets.end(),
                   [](const auto& a, const auto& b) { return a.priorityScore > b.priorityScore; });
  return buckets;
}

// Keeps the order of the sample; an unrestricted filter returns every cluster.
auto PreviewIntelligenceAPIClient::listClusters(std::string, std::string, IntelligenceFilter filter)
    -> Operation<std::vector<IntelligenceCluster>> {
  std::vector<IntelligenceCluster> out;
  for (const auto& c : sample_.clusters)
    if (PreviewIntelligenceSampleData::matches(c, filter)) out.push_back(c);
  return answer<std::vector<IntelligenceCluster>>(std::move(out));
}

auto PreviewIntelligenceAPIClient::getClusterDetail(std::string, std::string, std::string clusterID)
    -> Operation<IntelligenceClusterDetail> {
  using R = IntelligenceClusterDetail;
  auto cluster = std::find_if(sample_.clusters.begin(), sample_.clusters.end(),
                              [&](const auto& c) { return c.id == clusterID; });
  auto summary = sample_.summariesByClusterID.find(clusterID);
  // A sample passed in by the caller may hold a cluster without a summary, so both lookups must
  // succeed before either iterator is dereferenced.
  if (cluster == sample_.clusters.end() || summary == sample_.summariesByClusterID.end())
    return answer<R>(std::unexpected(IntelligenceFailure(IntelligenceAPIError::of(IntelligenceAPIError::Kind::notFound))));
  return answer<R>(R{*cluster, summary->second});
}

auto PreviewIntelligenceAPIClient::listClusterMembership(std::string, std::string, std::string clusterID,
                                                         IntelligenceFilter filter)
    -> Operation<std::vector<IntelligenceClusterMembership>> {
  std::vector<IntelligenceClusterMembership> out;
  // Uses find because the subscript would add an empty list to the sample for an unknown id.
  if (auto found = sample_.membersByClusterID.find(clusterID); found != sample_.membersByClusterID.end())
    for (const auto& m : found->second)
      if (PreviewIntelligenceSampleData::matches(m, filter)) out.push_back(m);
  return answer<std::vector<IntelligenceClusterMembership>>(std::move(out));
}

auto PreviewIntelligenceAPIClient::segmentedSummary(std::string, std::string, IntelligenceSegmentDimension dimension,
                                                    IntelligenceFilter filter)
    -> Operation<std::vector<IntelligenceSegmentBucket>> {
  return answer<std::vector<IntelligenceSegmentBucket>>(sample_.segmentBuckets(dimension, filter));
}

}  // namespace skorvel
