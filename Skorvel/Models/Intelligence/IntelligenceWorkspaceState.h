#pragma once
// The Intelligence page's state: the client, workspace and token source of the signed-in session;
// the loaded clusters with their summaries and member traces; the segmented summary; the
// selection; one phase per kind of fetch and the text of the latest failure. Main thread only.
//
// Fetches never fail towards their caller: each writes its outcome into its phase and, on failure,
// into lastErrorMessage; any later success clears that text. A cluster's detail and members are
// fetched at most once per configuration. Answers that arrive after a reconfiguration write
// nothing, and a fetch ended by cancellation writes nothing but returns its phase to the one it
// replaced.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Observable.h"
#include "Skorvel/Models/Intelligence/IntelligenceAPIClient.h"

namespace skorvel {

struct IntelligenceLoadPhase {
  enum class Case { idle, loading, loaded, failed };
  Case kind = Case::idle;
  std::string message;  // failed only

  static IntelligenceLoadPhase idle() { return {Case::idle, {}}; }
  static IntelligenceLoadPhase loading() { return {Case::loading, {}}; }
  static IntelligenceLoadPhase loaded() { return {Case::loaded, {}}; }
  static IntelligenceLoadPhase failed(std::string message) { return {Case::failed, std::move(message)}; }
  bool isIdle() const { return kind == Case::idle; }
  bool isLoading() const { return kind == Case::loading; }
  bool isLoaded() const { return kind == Case::loaded; }
  bool isFailed() const { return kind == Case::failed; }
  friend bool operator==(const IntelligenceLoadPhase&, const IntelligenceLoadPhase&) = default;
};

// One cluster's member traces as one shared value: the page state and the rows built from it after
// the render hold the same list, which nothing changes in place.
class IntelligenceMemberList {
 public:
  using Members = std::vector<IntelligenceClusterMembership>;
  IntelligenceMemberList() = default;
  IntelligenceMemberList(Members members) : values_(std::make_shared<const Members>(std::move(members))) {}

  // Never null.
  std::shared_ptr<const Members> shared() const { return values_ ? values_ : std::make_shared<const Members>(); }
  const Members& values() const { return values_ ? *values_ : none(); }
  std::size_t size() const { return values().size(); }
  bool empty() const { return values().empty(); }
  Members::const_iterator begin() const { return values().begin(); }
  Members::const_iterator end() const { return values().end(); }
  const IntelligenceClusterMembership& operator[](std::size_t i) const { return values()[i]; }
  const IntelligenceClusterMembership& front() const { return values().front(); }
  friend bool operator==(const IntelligenceMemberList& a, const IntelligenceMemberList& b) {
    return a.values_ == b.values_ || a.values() == b.values();
  }

 private:
  static const Members& none();
  std::shared_ptr<const Members> values_;
};

// Asked before every request; an error is reported like a failed request.
using IntelligenceTokenProvider =
    std::function<platform::concurrency::Task<std::expected<std::string, IntelligenceFailure>>()>;

class IntelligenceWorkspaceState final : public platform::ui::Observable {
 public:
  template <class T>
  using Tracked = platform::ui::Tracked<T>;
  using Task = platform::concurrency::Task<void>;

  // No token source: the empty token.
  IntelligenceWorkspaceState(std::shared_ptr<IntelligenceAPIClient> api, std::string workspaceID,
                             IntelligenceTokenProvider accessTokenProvider = {});
  ~IntelligenceWorkspaceState() override;
  IntelligenceWorkspaceState(const IntelligenceWorkspaceState&) = delete;
  IntelligenceWorkspaceState& operator=(const IntelligenceWorkspaceState&) = delete;

  const std::shared_ptr<IntelligenceAPIClient>& api() const { return api_; }
  const std::string& workspaceID() const { return workspaceID_.get(); }
  const std::vector<IntelligenceCluster>& clusters() const { return clusters_.get(); }
  const std::map<std::string, IntelligenceIssueSummary>& issueSummaries() const { return issueSummaries_.get(); }
  const std::map<std::string, IntelligenceMemberList>& membersByCluster() const { return membersByCluster_.get(); }
  const std::vector<IntelligenceSegmentBucket>& segmentBuckets() const { return segmentBuckets_.get(); }
  const IntelligenceFilter& filter() const { return filter_.get(); }
  IntelligenceSegmentDimension segmentDimension() const { return segmentDimension_.get(); }
  const std::optional<std::string>& selectedClusterID() const { return selectedClusterID_.get(); }
  const std::optional<std::string>& selectedTraceID() const { return selectedTraceID_.get(); }
  const std::optional<std::string>& lastErrorMessage() const { return lastErrorMessage_.get(); }
  const IntelligenceLoadPhase& clustersPhase() const { return clustersPhaseField.get(); }
  const IntelligenceLoadPhase& summaryPhase() const { return summaryPhaseField.get(); }
  const IntelligenceLoadPhase& membersPhase() const { return membersPhaseField.get(); }
  const IntelligenceLoadPhase& segmentsPhase() const { return segmentsPhaseField.get(); }

  // Band (heavier first), then score, then the later last-seen time; ties keep the client's order.
  // Worked out once per change of the clusters.
  const std::vector<const IntelligenceCluster*>& rankedClusters() const;
  const IntelligenceCluster* selectedCluster() const;
  // The ranked clusters as one shared value, for screens that build rows lazily after the render.
  std::shared_ptr<const std::vector<IntelligenceCluster>> rankedClusterValues() const;
  // The member traces of one cluster as one shared value (empty when none are loaded); not a copy.
  std::shared_ptr<const std::vector<IntelligenceClusterMembership>> memberValues(const std::string& clusterID) const;
  std::size_t criticalClusterCount() const;
  std::size_t activeClusterCount() const;

  // The clusters and the segmented summary, as two child tasks of the caller's task.
  Task load();
  Task loadClusters();
  Task loadSegmentedSummary();
  // The same dimension again does nothing.
  Task updateSegmentDimension(IntelligenceSegmentDimension dimension);
  // Selects and starts hydrating the cluster in a task of its own.
  void select(std::optional<std::string> clusterID);
  Task loadClusterDetailIfNeeded(std::string clusterID);
  Task loadClusterMembersIfNeeded(std::string clusterID);
  Task loadClusterDetail(std::string clusterID);
  Task loadClusterMembers(std::string clusterID);
  // Swaps the configuration and empties everything else; starts and cancels nothing.
  void reconfigure(std::shared_ptr<IntelligenceAPIClient> api, std::string workspaceID,
                   IntelligenceTokenProvider accessTokenProvider);
  // Fills the state from prepared values without a client (design playground).
  void replaceState(std::vector<IntelligenceCluster> clusters, const std::vector<IntelligenceIssueSummary>& summaries,
                    std::map<std::string, std::vector<IntelligenceClusterMembership>> members,
                    std::vector<IntelligenceSegmentBucket> segmentBuckets, IntelligenceSegmentDimension dimension);
  // The clusters screen's note when a member trace is not loaded locally.
  void setLastErrorMessage(std::optional<std::string> message) { lastErrorMessage_.set(std::move(message)); }

 private:
  // Who started a fetch: a fetch whose ticket is no longer current writes nothing.
  struct Ticket {
    std::weak_ptr<int> alive;
    std::uint64_t generation = 0;
  };
  Ticket ticket() const { return {lifetime_, generation_}; }
  static bool isCurrent(const IntelligenceWorkspaceState* self, const Ticket& ticket) {
    return !ticket.alive.expired() && self->generation_ == ticket.generation;
  }

  using PhaseField = Tracked<IntelligenceLoadPhase>;
  template <class T, class Request>
  platform::concurrency::Task<std::optional<T>> fetch(PhaseField& phase, const char* fallback, Request request);
  void failed(PhaseField& phase, const std::string& text, const char* fallback);
  void succeeded(PhaseField& phase);
  void setClusters(std::vector<IntelligenceCluster> clusters);
  void rankIfNeeded() const;

  std::shared_ptr<IntelligenceAPIClient> api_;
  IntelligenceTokenProvider accessTokenProvider_;
  std::uint64_t generation_ = 0;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
  std::set<std::string> hydratedDetailIDs_, hydratedMemberIDs_;

  Tracked<std::string> workspaceID_;
  Tracked<std::vector<IntelligenceCluster>> clusters_;
  Tracked<std::map<std::string, IntelligenceIssueSummary>> issueSummaries_;
  Tracked<std::map<std::string, IntelligenceMemberList>> membersByCluster_;
  Tracked<std::vector<IntelligenceSegmentBucket>> segmentBuckets_;
  Tracked<IntelligenceFilter> filter_{IntelligenceFilter::none()};
  Tracked<IntelligenceSegmentDimension> segmentDimension_{IntelligenceSegmentDimension::project};
  Tracked<std::optional<std::string>> selectedClusterID_;
  Tracked<std::optional<std::string>> selectedTraceID_;
  Tracked<std::optional<std::string>> lastErrorMessage_;
  PhaseField clustersPhaseField, summaryPhaseField, membersPhaseField, segmentsPhaseField;

  // Derived from clusters_, worked out again only after it changed.
  std::uint64_t clustersRevision_ = 0;
  struct Ranking {
    std::uint64_t revision = ~std::uint64_t(0);
    std::vector<const IntelligenceCluster*> ranked;
    std::unordered_map<std::string_view, std::size_t> indexByID;  // views into clusters_, same revision
    std::size_t critical = 0, active = 0;
    std::shared_ptr<const std::vector<IntelligenceCluster>> values;  // made on first ask
  };
  mutable Ranking ranking_;
};

}  // namespace skorvel
