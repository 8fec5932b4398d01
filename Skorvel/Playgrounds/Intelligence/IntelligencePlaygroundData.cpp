/*
 * Turns hand-written issue descriptions into the records that fill the playground. A single `now`
 * enters at makeBundle, dates the descriptors and the member traces, and is kept in the bundle, so
 * the ages within one bundle agree. Each descriptor is converted three times, into a cluster, a
 * summary and a list of member traces, and its id is what ties the three together. Segment buckets
 * are not stored: they are added up from the bundle's clusters on request, so ask for them before
 * moving the clusters out.
 */
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundData.h"

#include <algorithm>
#include <cstdio>

#include "Platform/Foundation/Fnv.h"
#include "Platform/Foundation/JsonWriter.h"
#include "Skorvel/Models/Intelligence/IntelligenceSegmentValue.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel::intelligenceplayground {

using Data = IntelligencePlaygroundData;
using Cat = IntelligenceClusterCategory;
using Kind = IntelligenceClusterKind;
using Status = IntelligenceClusterStatus;
using Band = IntelligencePriorityBand;

namespace {

// Takes a vector of pairs because a std::map would sort the factor names and lose the order in
// which they were written.
std::string breakdownJSON(const std::vector<std::pair<std::string, double>>& factors) {
  platform::foundation::JsonWriter writer;
  writer.beginObject();
  // One refused member drops the whole text: the caller gets an empty string, never half an
  // object.
  for (const auto& [name, value] : factors)
    if (!writer.member(name, value)) return {};
  writer.endObject();
  return writer.take();
}

}  // namespace

// The hash depends on the cluster id alone and the index flips only low bits, so the traces of one
// cluster, with indexes 0 to 7, get different ids. The same id and index give the same text on
// every run.
std::string Data::traceID(std::string_view clusterID, std::int64_t index) {
  const auto hash = static_cast<std::int64_t>(platform::foundation::fnv1a64(clusterID));
  const std::int64_t mixed = hash ^ index;
  // The magnitude in unsigned arithmetic: negating INT64_MIN as a signed value would overflow.
  const std::uint64_t magnitude =
      mixed < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(mixed) : static_cast<std::uint64_t>(mixed);
  // The mask below keeps 32 bits, so at most eight hex digits and the terminator are written. A
  // mixed value of -10 has the magnitude 10 and prints as "00a".
  char hex[16];
  std::snprintf(hex, sizeof hex, "%03x", static_cast<unsigned>(magnitude & 0xffffffffu));
  return "trace_" + std::string(clusterID) + "_" + hex;
}

// Impact, evaluator risks, critical alerts and the factor breakdown are not copied here; only
// toSummary carries them.
IntelligenceCluster Data::Descriptor::toCluster(std::string_view workspaceID) const {
  IntelligenceCluster c;
  c.id = id;
  c.workspaceID = std::string(workspaceID);
  c.category = category;
  c.kind = kind;
  c.status = status;
  // As unique as the id itself. The category is part of it, so moving a descriptor to another
  // category changes its fingerprint.
  c.fingerprint = std::string(rawValue(category)) + "::" + id;
  c.title = title;
  c.summary = summary;
  c.projectID = project;
  c.appID = app;
  c.environmentID = env;
  c.dominantAppVersion = version;
  c.dominantPlatform = platform;
  c.dominantDevice = device;
  c.provider = provider;
  c.model = model;
  c.toolPath = toolPath;
  c.traceCount = traceCount;
  c.negativeFeedbackCount = negativeFeedback;
  c.escalatedReviewCount = escalatedReview;
  c.openAlertCount = openAlerts;
  c.priorityScore = priorityScore;
  c.priorityBand = band;
  c.firstSeenAt = c.createdAt = firstSeen;
  c.lastSeenAt = c.updatedAt = lastSeen;
  return c;
}

IntelligenceIssueSummary Data::Descriptor::toSummary(std::string_view workspaceID) const {
  IntelligenceIssueSummary s;
  s.clusterID = id;
  s.workspaceID = std::string(workspaceID);
  s.category = category;
  s.kind = kind;
  s.status = status;
  s.title = title;
  s.summary = summary;
  s.priorityScore = priorityScore;
  s.priorityBand = band;
  // One recurrence for every three traces, rounded down but never below one: 32 traces give 10, 4
  // give 1, and 2 would give 0 and are raised to 1.
  s.recurrenceCount = std::max<std::int64_t>(traceCount / 3, 1);
  s.traceCount = traceCount;
  // A descriptor names exactly one project, app, environment and version, hence 1 for all four
  // counts.
  s.affectedProjectsCount = s.affectedAppsCount = s.affectedEnvironmentsCount = s.affectedVersionsCount = 1;
  s.negativeFeedbackCount = negativeFeedback;
  s.escalatedReviewCount = escalatedReview;
  // Both review counts are derived separately from the escalated one and are not meant to add up
  // to it: 4 escalated give 3 rejected and 2 needing changes, 1 gives 0 and 0. The lower bound
  // keeps 0 escalated from becoming -1.
  s.rejectedReviewCount = std::max<std::int64_t>(escalatedReview - 1, 0);
  s.needsChangesReviewCount = escalatedReview / 2;
  s.linkedAlertCount = s.openAlertCount = openAlerts;
  s.criticalAlertCount = criticalAlerts;
  s.averageEvaluatorRisk = avgRisk;
  s.maxEvaluatorRisk = maxRisk;
  s.impactScore = impact;
  s.scoreBreakdownJSON = breakdownJSON(breakdown);
  s.firstSeenAt = firstSeen;
  s.lastSeenAt = s.updatedAt = lastSeen;
  return s;
}

std::vector<IntelligenceClusterMembership> Data::Descriptor::toMembers(std::string_view workspaceID, Date now) const {
  // Between three and eight members whatever the trace count: 32 traces give 8, 6 give 6, and 2
  // would give 3. The explicit template argument is needed because the int literals and the 64-bit
  // count would not deduce one type.
  const std::int64_t n = std::max<std::int64_t>(std::min<std::int64_t>(traceCount, 8), 3);
  std::vector<IntelligenceClusterMembership> members;
  members.reserve(std::size_t(n));
  for (std::int64_t i = 0; i < n; ++i) {
    IntelligenceClusterMembership m;
    m.clusterID = id;
    m.workspaceID = std::string(workspaceID);
    m.traceSummaryID = id + "_ts_" + std::to_string(i);
    m.traceID = traceID(id, i);
    m.projectID = project;
    m.appID = app;
    m.environmentID = env;
    m.appVersion = version;
    m.platform = platform;
    m.device = device;
    m.provider = provider;
    m.model = model;
    m.toolPath = toolPath;
    // Each later member scores 0.06 less. From 0.91 the eighth gets 0.49, so one list runs through
    // all three signalColor tints. A cluster at 0.18 is lifted to the floor, and all its members
    // show 0.2.
    m.signalScore = std::clamp(priorityScore - 0.06 * double(i), 0.2, 0.99);
    // Members are 720 seconds apart, newest first: the first joined 12 minutes before `now`, the
    // eighth 96 minutes. The times count from `now`, not from the cluster's lastSeen.
    m.joinedAt = now - double(i + 1) * 720;
    members.push_back(std::move(m));
  }
  return members;
}

// Groups the clusters in one pass with a linear search over the buckets found so far, which suits
// a handful of distinct values.
std::vector<IntelligenceSegmentBucket> Data::Bundle::segmentBuckets(IntelligenceSegmentDimension dimension) const {
  std::vector<IntelligenceSegmentBucket> buckets;  // in order of first appearance
  for (const auto& c : clusters) {
    // A missing value and an empty one share the key "", so clusters without the dimension are
    // still counted, together in one bucket.
    const std::string key = segmentValue(c, dimension).value_or("");
    auto it = std::find_if(buckets.begin(), buckets.end(), [&](const auto& b) { return b.value == key; });
    if (it == buckets.end()) {
      buckets.push_back({.dimension = dimension, .value = key});
      // push_back may move the vector's storage and leaves the old end iterator invalid, so `it`
      // is taken afresh before the totals below use it.
      it = std::prev(buckets.end());
    }
    it->clusterCount += 1;
    it->traceCount += c.traceCount;
    // Counts add up, but the score is the highest of the group. By model, cluster_pg_001 and
    // cluster_pg_004 share a bucket: 32 and 41 traces are summed to 73, while the score stays
    // 0.91.
    it->priorityScore = std::max(it->priorityScore, c.priorityScore);
    it->negativeFeedbackCount += c.negativeFeedbackCount;
    it->escalatedReviewCount += c.escalatedReviewCount;
    it->openAlertCount += c.openAlertCount;
  }
  // The sort is stable so that buckets with equal scores keep their order of first appearance.
  std::stable_sort(buckets.begin(), buckets.end(),
                   [](const auto& a, const auto& b) { return a.priorityScore > b.priorityScore; });
  return buckets;
}

// The entries are positional, so their values must follow the field order of Descriptor. Swapping
// two neighbouring fields of the same type there would still compile and silently exchange their
// values here. Ids must be unique, since the bundle's member lists are keyed by them.
std::vector<Data::Descriptor> Data::descriptors(Date now) {
  auto ago = [now](double seconds) { return now - seconds; };
  std::vector<Descriptor> d;
  // After the tool path come score, traces, negative feedback, escalated reviews, open and
  // critical alerts, impact, average and maximum risk. Here that is 0.91, 32 traces, 11 negative,
  // 4 escalated, 2 open alerts with 1 critical, then 0.88, 0.79 and 0.94.
  d.push_back({"cluster_pg_001", "Billing summaries regress on invoice grounding",
               "Latest model rollout drops invoice identifiers in the final answer. First flagged after canary deploy.",
               Cat::quality, Kind::qualityRegression, Status::active, Band::critical, "checkout", "iOS Checkout", "prod",
               "1.8.0", "iOS", "iPhone 16 Pro", "OpenAI", "gpt-5.4", "billing.lookup -> summarize", 0.91, 32, 11, 4, 2,
               1, 0.88, 0.79, 0.94, ago(172800), ago(300),
               {{"impact", 0.88}, {"feedback", 0.73}, {"alerts", 0.66}, {"recurrence", 0.61}}});
  d.push_back({"cluster_pg_002", "Checkout tool path timing out under higher load",
               "Tool invocations in the purchase flow are timing out 4\u00d7 more often on RC1 than the prior release.",
               Cat::tooling, Kind::toolPathFailure, Status::active, Band::critical, "checkout", "iOS Checkout",
               "staging", "1.9.0-rc1", "iOS", "iPhone 15", "OpenAI", "gpt-5.4-mini",
               "cart.fetch -> inventory.check -> purchase.commit", 0.83, 26, 3, 2, 3, 1, 0.78, 0.66, 0.84, ago(86400),
               ago(540), {{"impact", 0.78}, {"tool_path", 0.72}, {"alerts", 0.69}, {"recurrence", 0.42}}});
  // Factors need not be sorted by weight: recurrence at 0.81 follows impact at 0.74 and stays
  // there in the JSON.
  d.push_back({"cluster_pg_003", "Drafting agent loops on policy-flagged prompts",
               "Agent re-issues the same plan after the safety filter blocks it, racking up token spend.",
               Cat::behavior, Kind::edgeCasePattern, Status::active, Band::critical, "drafts", "Web Editor", "prod",
               "3.4.1", "web", "Chrome 132", "Anthropic", "claude-4.6-sonnet", "outline.plan -> draft.section -> review",
               0.79, 18, 2, 1, 2, 1, 0.74, 0.71, 0.88, ago(259200), ago(1200),
               {{"impact", 0.74}, {"recurrence", 0.81}, {"alerts", 0.55}, {"feedback", 0.31}}});
  // The largest trace count of the sample, 41, yet toMembers still lists eight. With no escalated
  // reviews, both derived review counts are 0.
  d.push_back({"cluster_pg_004", "Negative feedback spike on summarization output",
               "Operators are flagging summaries as incomplete, especially on long conversations (>40 turns).",
               Cat::feedback, Kind::negativeFeedback, Status::active, Band::high, "support", "Helpdesk", "prod", "2.1.4",
               "iOS", "iPad Pro 11", "OpenAI", "gpt-5.4", "thread.fetch -> summarize", 0.68, 41, 17, 0, 0, 0, 0.63, 0.42,
               0.61, ago(345600), ago(2400), {{"feedback", 0.86}, {"impact", 0.63}, {"recurrence", 0.55}}});
  d.push_back({"cluster_pg_005", "Review queue rejecting tone in EU-DE locale",
               "German-locale outputs failing tone evals, mainly on the new sales-assist agent.", Cat::review,
               Kind::reviewFailure, Status::active, Band::high, "sales", "Sales Assist", "prod", "0.9.7", "web",
               "Safari 18", "OpenAI", "gpt-5.4-mini", "lead.fetch -> outreach.draft", 0.62, 14, 4, 6, 1, 0, 0.56, 0.51,
               0.72, ago(432000), ago(3600), {{"review", 0.78}, {"feedback", 0.49}, {"impact", 0.56}}});
  d.push_back({"cluster_pg_006", "Memory writeback errors in long-running sessions",
               "Sessions running >30 minutes are silently dropping memory writes after the 12th turn.", Cat::operations,
               Kind::alertCorrelated, Status::monitoring, Band::high, "platform", "Runtime", "prod", "0.14.2", "linux",
               "k8s-node", "Anthropic", "claude-4.6-sonnet", "memory.write -> memory.flush", 0.58, 22, 0, 0, 4, 1, 0.55,
               0.39, 0.68, ago(518400), ago(5400), {{"alerts", 0.81}, {"impact", 0.55}, {"recurrence", 0.39}}});
  d.push_back({"cluster_pg_007", "Latency spike on llama-3 fallback path",
               "Fallback route to llama-3 is 3\u00d7 slower P95 than primary; rarely used but visible.", Cat::operations,
               Kind::alertCorrelated, Status::monitoring, Band::medium, "platform", "Runtime", "staging", "0.14.3-rc2",
               "linux", "k8s-node", "Meta", "llama-3.1-70b-instruct", "route.fallback -> generate", 0.41, 9, 0, 0, 1, 0,
               0.36, 0.22, 0.41, ago(604800), ago(7200), {{"alerts", 0.46}, {"impact", 0.36}, {"recurrence", 0.18}}});
  d.push_back({"cluster_pg_008", "Edge case: empty draft output on attachment-only prompts",
               "When the user prompt is only an attachment with no text, the draft agent returns an empty string.",
               Cat::behavior, Kind::edgeCasePattern, Status::monitoring, Band::medium, "drafts", "iOS Editor", "prod",
               "3.4.0", "iOS", "iPhone 16", "Anthropic", "claude-4.6-haiku", "intake.parse -> draft.section", 0.34, 6,
               1, 0, 0, 0, 0.31, 0.18, 0.30, ago(691200), ago(10800),
               {{"impact", 0.31}, {"recurrence", 0.21}, {"feedback", 0.14}}});
  // The small end of the sample: 4 traces give four members and a recurrence of 1, and the score
  // of 0.18 puts every member on the 0.2 floor.
  d.push_back({"cluster_pg_009", "Quality eval drift on legal disclaimer phrasing",
               "Disclaimer phrasing slowly diverging from the approved template across the last three deploys.",
               Cat::quality, Kind::qualityRegression, Status::monitoring, Band::low, "legal", "Disclaimer Engine", "prod",
               "1.2.1", "web", "Edge 132", "OpenAI", "gpt-5.4-mini", "template.load -> personalize", 0.18, 4, 0, 1, 0, 0,
               0.15, 0.11, 0.19, ago(1036800), ago(21600), {{"impact", 0.15}, {"review", 0.21}, {"recurrence", 0.09}}});
  // At 0.29 this one outranks the entry before it at 0.18, so code reading the clusters must not
  // take their order for a ranking.
  d.push_back({"cluster_pg_010", "Tool router preferring deprecated billing.v1 endpoint",
               "Despite v2 being live for 3 weeks, the router still picks v1 ~15% of the time on this app.", Cat::tooling,
               Kind::toolPathFailure, Status::monitoring, Band::medium, "checkout", "Android Checkout", "prod", "1.7.9",
               "android", "Pixel 9 Pro", "OpenAI", "gpt-5.4-mini", "billing.v1.lookup", 0.29, 11, 0, 0, 0, 0, 0.28, 0.19,
               0.34, ago(777600), ago(14400), {{"tool_path", 0.45}, {"impact", 0.28}, {"recurrence", 0.22}}});
  return d;
}

Data::Bundle Data::makeBundle() { return makeBundle(playgrounds::PlaygroundClock::now()); }

// With a fixed `now` the whole bundle is reproducible, dates included.
Data::Bundle Data::makeBundle(Date now) {
  Bundle bundle;
  bundle.now = now;
  for (const auto& d : descriptors(now)) {
    // Clusters and summaries are pushed in step, so the same index in both vectors means the same
    // issue.
    bundle.clusters.push_back(d.toCluster(kPlaygroundWorkspaceID));
    bundle.summaries.push_back(d.toSummary(kPlaygroundWorkspaceID));
    // emplace keeps the first entry for a key: a repeated id would add a second cluster and
    // summary but lose its member list.
    bundle.members.emplace(d.id, d.toMembers(kPlaygroundWorkspaceID, now));
  }
  return bundle;
}

}  // namespace skorvel::intelligenceplayground
