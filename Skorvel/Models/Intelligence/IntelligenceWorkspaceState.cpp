/*
 * Fetches an intelligence workspace's clusters, details, members and segment buckets, and keeps
 * the ranking and selection derived from them. The loaders go through fetch, which sets the phase
 * to loading, waits for a token and then for the request, and hands back a value or nothing. On a
 * value the loader stores the data and then calls succeeded. Each wait can outlast the
 * configuration or the object itself, so a ticket taken beforehand is checked before state is
 * touched again. Changes to the clusters must raise clustersRevision_, because the cached ranking
 * points into them.
 */
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace skorvel {

namespace pc = platform::concurrency;
using Phase = IntelligenceLoadPhase;

namespace {

// Gives success with an empty string, not an error, so fetch goes on to make its request.
IntelligenceTokenProvider emptyToken() {
  return []() -> pc::Task<std::expected<std::string, IntelligenceFailure>> { co_return std::string(); };
}

// The ranking's order as one small value per cluster: band weight (heavier first), score, later
// last-seen time, then the client's order for ties. Sorting these touches no cluster record.
struct RankKey {
  int weight;
  double score;
  IntelligenceDate lastSeen;
  std::size_t index;
  // The first field that differs decides: weight 3 with score 10 sorts before weight 2 with score
  // 90, and score is compared only when the weights match. The index differs for each key, so no
  // two keys tie and the unstable std::sort still gives one fixed order.
  bool operator<(const RankKey& o) const {
    if (weight != o.weight) return weight > o.weight;
    if (score != o.score) return score > o.score;
    if (lastSeen != o.lastSeen) return lastSeen > o.lastSeen;
    return index < o.index;
  }
};

}  // namespace

// Nothing is fetched here; the phases stay idle until a loader runs. A null provider is replaced
// at once, so fetch can call it without a check.
IntelligenceWorkspaceState::IntelligenceWorkspaceState(std::shared_ptr<IntelligenceAPIClient> api,
                                                       std::string workspaceID,
                                                       IntelligenceTokenProvider accessTokenProvider)
    : api_(std::move(api)),
      accessTokenProvider_(accessTokenProvider ? std::move(accessTokenProvider) : emptyToken()),
      workspaceID_(std::move(workspaceID)) {}

// Releases lifetime_, whose other holders are weak references in tickets, so a fetch that resumes
// later finds its ticket expired and leaves the object alone.
IntelligenceWorkspaceState::~IntelligenceWorkspaceState() = default;

// One static empty list lets values() return a reference even for a list that holds no storage.
const IntelligenceMemberList::Members& IntelligenceMemberList::none() {
  static const Members empty;
  return empty;
}

// An equal list is dropped without raising the revision, so a reload that brings the same clusters
// keeps the cached ranking and its pointers valid.
void IntelligenceWorkspaceState::setClusters(std::vector<IntelligenceCluster> clusters) {
  if (clusters == clusters_.peek()) return;
  clusters_.set(std::move(clusters));
  ++clustersRevision_;
}

// Rebuilds the ranking when its revision differs from clustersRevision_. The cached revision
// starts at the largest 64-bit value and the counter at 0, so the first call builds even for an
// empty list. The pointers and id views refer to records inside clusters_ and hold only until
// those change.
void IntelligenceWorkspaceState::rankIfNeeded() const {
  const auto& clusters = clusters_.get();
  if (ranking_.revision == clustersRevision_) return;
  Ranking r;
  r.revision = clustersRevision_;
  std::vector<RankKey> keys(clusters.size());
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    const auto& c = clusters[i];
    keys[i] = {rankingWeight(c.priorityBand), c.priorityScore, c.lastSeenAt, i};
    if (c.priorityBand == IntelligencePriorityBand::critical) ++r.critical;
    if (c.status == IntelligenceClusterStatus::active) ++r.active;
  }
  std::sort(keys.begin(), keys.end());
  r.ranked.reserve(keys.size());
  for (const RankKey& key : keys) r.ranked.push_back(&clusters[key.index]);
  r.indexByID.reserve(clusters.size());
  for (std::size_t i = 0; i < clusters.size(); ++i) r.indexByID.emplace(clusters[i].id, i);  // the first of equal ids wins
  // Replacing the whole value also drops the cached copy in values, so rankedClusterValues makes a
  // new one for this revision.
  ranking_ = std::move(r);
}

const std::vector<const IntelligenceCluster*>& IntelligenceWorkspaceState::rankedClusters() const {
  rankIfNeeded();
  return ranking_.ranked;
}

// Copies the records on the first ask after a ranking and then hands out the same list. Holders
// keep their list alive when the clusters change later, unlike the pointers from rankedClusters.
std::shared_ptr<const std::vector<IntelligenceCluster>> IntelligenceWorkspaceState::rankedClusterValues() const {
  rankIfNeeded();
  if (!ranking_.values) {
    auto values = std::make_shared<std::vector<IntelligenceCluster>>();
    values->reserve(ranking_.ranked.size());
    for (const auto* c : ranking_.ranked) values->push_back(*c);
    ranking_.values = std::move(values);
  }
  return ranking_.values;
}

std::shared_ptr<const std::vector<IntelligenceClusterMembership>> IntelligenceWorkspaceState::memberValues(
    const std::string& clusterID) const {
  const auto& byCluster = membersByCluster_.get();
  auto found = byCluster.find(clusterID);
  // An unknown id gives an empty list rather than null, so callers can dereference the result
  // without a check.
  return found == byCluster.end() ? IntelligenceMemberList().shared() : found->second.shared();
}

// Null when nothing is selected and also when the selected id is not among the clusters. The
// ranking must be current before the lookup, since its index is a position in clusters_.
const IntelligenceCluster* IntelligenceWorkspaceState::selectedCluster() const {
  const auto& id = selectedClusterID_.get();
  rankIfNeeded();
  if (!id) return nullptr;
  auto found = ranking_.indexByID.find(*id);
  return found == ranking_.indexByID.end() ? nullptr : &clusters_.peek()[found->second];
}

std::size_t IntelligenceWorkspaceState::criticalClusterCount() const {
  rankIfNeeded();
  return ranking_.critical;
}

std::size_t IntelligenceWorkspaceState::activeClusterCount() const {
  rankIfNeeded();
  return ranking_.active;
}

// Writes the same text to the phase and the shared error message. An empty text is replaced by the
// loader's fallback, so a cluster failure without a description shows "Could not load clusters."
// in both.
void IntelligenceWorkspaceState::failed(PhaseField& phase, const std::string& text, const char* fallback) {
  const std::string shown = text.empty() ? std::string(fallback) : text;
  phase.set(Phase::failed(shown));
  lastErrorMessage_.set(shown);
}

void IntelligenceWorkspaceState::succeeded(PhaseField& phase) {
  phase.set(Phase::loaded());
  lastErrorMessage_.set(std::nullopt);
}

// Returns a value only while the ticket is current, and leaves the phase at loading then: the
// caller must store the value and call succeeded. An empty result means the outcome is already
// settled, so the caller just returns. TaskCancelled is rethrown after the phase is put back,
// while a cancellation reported as an error value ends as an empty result.
template <class T, class Request>
pc::Task<std::optional<T>> IntelligenceWorkspaceState::fetch(PhaseField& phase, const char* fallback, Request request) {
  const Ticket t = ticket();
  const Phase replaced = phase.peek();
  phase.set(Phase::loading());
  // A cancelled fetch is not a failure: its phase goes back to what it was.
  auto restore = [this, &phase, &t, &replaced] {
    // The ticket comes first: phase is a reference into this object, which may be gone by now.
    if (isCurrent(this, t)) phase.set(replaced);
  };
  // The local copy keeps the provider alive while its task is suspended, even if reconfigure
  // replaces the member meanwhile.
  IntelligenceTokenProvider tokens = accessTokenProvider_;
  std::expected<std::string, IntelligenceFailure> token;
  try {
    token = co_await tokens();
  } catch (const pc::TaskCancelled&) {
    restore();
    throw;
  }
  if (!isCurrent(this, t)) co_return std::nullopt;
  if (!token) {
    if (isCancellation(token.error())) restore();
    else failed(phase, description(token.error()), fallback);
    co_return std::nullopt;
  }
  // A shared reference of its own keeps the client alive through the request if reconfigure swaps
  // api_.
  std::shared_ptr<IntelligenceAPIClient> api = api_;
  IntelligenceResult<T> result = std::unexpected(IntelligenceFailure(IntelligenceAPIError::of(IntelligenceAPIError::Kind::invalidResponse)));
  try {
    result = co_await request(*api, std::move(*token));
  } catch (const pc::TaskCancelled&) {
    restore();
    throw;
  }
  if (!isCurrent(this, t)) co_return std::nullopt;
  if (!result) {
    if (isCancellation(result.error())) restore();
    else failed(phase, description(result.error()), fallback);
    co_return std::nullopt;
  }
  co_return std::move(*result);
}

// Both children are started before either is awaited, so one need not finish before the other
// begins. They get the caller's executor and cancellation token.
pc::Task<void> IntelligenceWorkspaceState::load() {
  pc::Executor* executor = co_await pc::currentTaskExecutor();
  pc::CancellationToken parent = co_await pc::currentTaskToken();
  auto clusters = pc::spawn(*executor, loadClusters(), parent);
  auto segments = pc::spawn(*executor, loadSegmentedSummary(), parent);
  co_await clusters;
  co_await segments;
}

// Without a workspace the list is emptied and no request is made. Otherwise it stores the list,
// repairs the selection, then hydrates the selected cluster, detail first and members second. The
// clusters phase is already loaded while that hydration runs.
pc::Task<void> IntelligenceWorkspaceState::loadClusters() {
  if (workspaceID_.peek().empty()) {
    clustersPhaseField.set(Phase::idle());
    setClusters({});
    co_return;
  }
  const Ticket t = ticket();
  auto request = [this](IntelligenceAPIClient& api, std::string token) {
    return api.listClusters(std::move(token), workspaceID_.peek(), filter_.peek());
  };
  auto listed = co_await fetch<std::vector<IntelligenceCluster>>(clustersPhaseField, "Could not load clusters.",
                                                                 std::move(request));
  if (!listed) co_return;
  setClusters(std::move(*listed));
  succeeded(clustersPhaseField);

  const auto& selected = selectedClusterID_.peek();
  const bool stillListed =
      selected && std::any_of(clusters_.peek().begin(), clusters_.peek().end(),
                              [&](const IntelligenceCluster& c) { return c.id == *selected; });
  // A selection that is still listed stays. Otherwise the top-ranked cluster takes over, or none
  // if the list is empty: with b selected and a reload giving only a and c, the higher ranked of
  // those two is chosen. The trace belonged to the old cluster, so it is cleared when a selection
  // is replaced.
  if (!stillListed) {
    const bool hadSelection = selected.has_value();
    const auto& ranked = rankedClusters();
    selectedClusterID_.set(ranked.empty() ? std::nullopt : std::optional<std::string>(ranked.front()->id));
    if (hadSelection) selectedTraceID_.set(std::nullopt);
  }
  if (!selectedClusterID_.peek()) co_return;
  // Copied, because the selection can change while the detail is awaited and both loads must
  // concern the same cluster.
  const std::string id = *selectedClusterID_.peek();
  co_await loadClusterDetailIfNeeded(id);
  // A failed detail fetch does not stop the members, since the loader returns normally; a changed
  // configuration or a destroyed object does.
  if (!isCurrent(this, t)) co_return;
  co_await loadClusterMembersIfNeeded(id);
}

pc::Task<void> IntelligenceWorkspaceState::loadSegmentedSummary() {
  if (workspaceID_.peek().empty()) {
    segmentsPhaseField.set(Phase::idle());
    segmentBuckets_.set({});
    co_return;
  }
  auto request = [this](IntelligenceAPIClient& api, std::string token) {
    return api.segmentedSummary(std::move(token), workspaceID_.peek(), segmentDimension_.peek(), filter_.peek());
  };
  auto buckets = co_await fetch<std::vector<IntelligenceSegmentBucket>>(
      segmentsPhaseField, "Could not load segmented summary.", std::move(request));
  if (!buckets) co_return;
  // Highest score first, with equal scores in the order received: 40, 75, 40 becomes 75 followed
  // by the two 40s in their old order.
  std::stable_sort(buckets->begin(), buckets->end(),
                   [](const auto& a, const auto& b) { return a.priorityScore > b.priorityScore; });
  segmentBuckets_.set(std::move(*buckets));
  succeeded(segmentsPhaseField);
}

pc::Task<void> IntelligenceWorkspaceState::updateSegmentDimension(IntelligenceSegmentDimension dimension) {
  if (dimension == segmentDimension_.peek()) co_return;
  // Set before loading, because the request reads the dimension from this field. The previous
  // buckets stay in place until an answer arrives.
  segmentDimension_.set(dimension);
  co_await loadSegmentedSummary();
}

// The trace is cleared even when the same cluster is selected again. An empty id clears the
// selection and starts no task.
void IntelligenceWorkspaceState::select(std::optional<std::string> clusterID) {
  selectedClusterID_.set(clusterID);
  selectedTraceID_.set(std::nullopt);
  if (!clusterID) return;
  // Unkept and never cancelled; it finds a hydrated cluster and fetches nothing.
  // A selection made under an older configuration hydrates nothing under a newer one.
  auto hydrate = [](Ticket t, IntelligenceWorkspaceState* self, std::string id) -> pc::Task<void> {
    // The lambda takes everything as parameters, which live in the coroutine's frame; captures
    // would end with the closure when select returns. The ticket is checked before self is used,
    // as the task may start after the object is gone.
    if (!isCurrent(self, t)) co_return;
    co_await self->loadClusterDetailIfNeeded(id);
    if (!isCurrent(self, t)) co_return;
    co_await self->loadClusterMembersIfNeeded(id);
  };
  pc::spawnOnMain(hydrate(ticket(), this, *clusterID));
}

// An id counts as hydrated only once its detail has been stored, so a failed or cancelled fetch
// can be tried again.
pc::Task<void> IntelligenceWorkspaceState::loadClusterDetailIfNeeded(std::string clusterID) {
  if (workspaceID_.peek().empty() || hydratedDetailIDs_.contains(clusterID)) co_return;
  co_await loadClusterDetail(std::move(clusterID));
}

pc::Task<void> IntelligenceWorkspaceState::loadClusterMembersIfNeeded(std::string clusterID) {
  if (workspaceID_.peek().empty() || hydratedMemberIDs_.contains(clusterID)) co_return;
  co_await loadClusterMembers(std::move(clusterID));
}

// Fetches even when the detail is already held; loadClusterDetailIfNeeded is the variant that
// skips. Its request closure is kept in fetch's frame, so the captured id is still there for the
// comparison after the wait.
pc::Task<void> IntelligenceWorkspaceState::loadClusterDetail(std::string clusterID) {
  auto request = [this, clusterID](IntelligenceAPIClient& api, std::string token)
      -> pc::Task<IntelligenceResult<IntelligenceClusterDetail>> {
    auto detail = co_await api.getClusterDetail(std::move(token), workspaceID_.peek(), clusterID);
    // An answer for another cluster would never hydrate the one asked for.
    if (detail && detail->cluster.id != clusterID)
      co_return std::unexpected(IntelligenceFailure(IntelligenceAPIError::of(IntelligenceAPIError::Kind::invalidResponse)));
    co_return detail;
  };
  auto detail = co_await fetch<IntelligenceClusterDetail>(summaryPhaseField, "Could not load cluster detail.",
                                                          std::move(request));
  if (!detail) co_return;
  const std::string key = detail->cluster.id;
  // A listed cluster is replaced at its position, which keeps its place among ties. One that is
  // not listed is appended and from then on counts in the ranking and totals.
  clusters_.mutate([&](std::vector<IntelligenceCluster>& clusters) {
    auto found = std::find_if(clusters.begin(), clusters.end(), [&](const auto& c) { return c.id == key; });
    if (found != clusters.end()) *found = std::move(detail->cluster);
    else clusters.push_back(std::move(detail->cluster));
  });
  // mutate bypasses setClusters, so the revision is raised by hand. Without this the ranking would
  // keep views and pointers into a record that was overwritten or a vector that was reallocated.
  ++clustersRevision_;
  issueSummaries_.mutate([&](auto& summaries) { summaries.insert_or_assign(key, std::move(detail->summary)); });
  hydratedDetailIDs_.insert(key);
  succeeded(summaryPhaseField);
}

// Stores the answer under the requested id as a new shared list, so rows holding the earlier list
// are unaffected. An empty answer also marks the cluster as hydrated.
pc::Task<void> IntelligenceWorkspaceState::loadClusterMembers(std::string clusterID) {
  auto request = [this, clusterID](IntelligenceAPIClient& api, std::string token) {
    return api.listClusterMembership(std::move(token), workspaceID_.peek(), clusterID, filter_.peek());
  };
  auto members = co_await fetch<std::vector<IntelligenceClusterMembership>>(
      membersPhaseField, "Could not load cluster members.", std::move(request));
  if (!members) co_return;
  membersByCluster_.mutate(
      [&](auto& byCluster) { byCluster.insert_or_assign(clusterID, IntelligenceMemberList(std::move(*members))); });
  hydratedMemberIDs_.insert(clusterID);
  succeeded(membersPhaseField);
}

void IntelligenceWorkspaceState::reconfigure(std::shared_ptr<IntelligenceAPIClient> api, std::string workspaceID,
                                             IntelligenceTokenProvider accessTokenProvider) {
  // Makes every earlier ticket stale, so running fetches can neither store answers nor restore
  // their phases. That is why the phases are set to idle below.
  ++generation_;
  api_ = std::move(api);
  workspaceID_.set(std::move(workspaceID));
  accessTokenProvider_ = accessTokenProvider ? std::move(accessTokenProvider) : emptyToken();
  setClusters({});
  issueSummaries_.set({});
  membersByCluster_.set({});
  segmentBuckets_.set({});
  filter_.set(IntelligenceFilter::none());
  segmentDimension_.set(IntelligenceSegmentDimension::project);
  selectedClusterID_.set(std::nullopt);
  selectedTraceID_.set(std::nullopt);
  lastErrorMessage_.set(std::nullopt);
  for (PhaseField* phase : {&clustersPhaseField, &summaryPhaseField, &membersPhaseField, &segmentsPhaseField}) phase->set(Phase::idle());
  // Both sets must be emptied along with the data, or a cluster with the same id in the new
  // configuration would be taken as loaded and not fetched.
  hydratedDetailIDs_.clear();
  hydratedMemberIDs_.clear();
}

void IntelligenceWorkspaceState::replaceState(std::vector<IntelligenceCluster> clusters,
                                              const std::vector<IntelligenceIssueSummary>& summaries,
                                              std::map<std::string, std::vector<IntelligenceClusterMembership>> members,
                                              std::vector<IntelligenceSegmentBucket> segmentBuckets,
                                              IntelligenceSegmentDimension dimension) {
  // Keeps fetches already under way from overwriting the prepared values.
  ++generation_;
  setClusters(std::move(clusters));
  std::map<std::string, IntelligenceIssueSummary> byID;
  // With two summaries for one cluster the later one wins. Clusters with a summary or a member
  // entry are marked hydrated, so selecting them does not fetch that part again.
  for (const auto& summary : summaries) byID.insert_or_assign(summary.clusterID, summary);
  hydratedDetailIDs_.clear();
  for (const auto& [id, summary] : byID) hydratedDetailIDs_.insert(id);
  hydratedMemberIDs_.clear();
  for (const auto& [id, list] : members) hydratedMemberIDs_.insert(id);
  // Noted now, because the containers are moved from before the phases are set.
  const bool hasSummaries = !byID.empty(), hasMembers = !members.empty(), hasBuckets = !segmentBuckets.empty();
  issueSummaries_.set(std::move(byID));
  std::map<std::string, IntelligenceMemberList> lists;
  for (auto& [id, list] : members) lists.emplace(id, IntelligenceMemberList(std::move(list)));
  membersByCluster_.set(std::move(lists));
  segmentBuckets_.set(std::move(segmentBuckets));
  segmentDimension_.set(dimension);
  const auto& ranked = rankedClusters();
  selectedClusterID_.set(ranked.empty() ? std::nullopt : std::optional<std::string>(ranked.front()->id));
  clustersPhaseField.set(Phase::loaded());
  summaryPhaseField.set(hasSummaries ? Phase::loaded() : Phase::idle());
  membersPhaseField.set(hasMembers ? Phase::loaded() : Phase::idle());
  segmentsPhaseField.set(hasBuckets ? Phase::loaded() : Phase::idle());
}

}  // namespace skorvel
