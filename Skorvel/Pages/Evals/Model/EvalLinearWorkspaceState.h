#pragma once
// The one value the Evals workspace draws: display-ready rows, texts, counts and flags, made from
// the application state (production) or fixed sample data (preview). Views never read the
// evaluation model itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "Platform/UI/Color.h"

namespace skorvel {

class AppState;
class EvalCenterViewModel;

enum class EvalLinearDataSource { production, preview };

// The status vocabulary of every row: sets, runs, gates and evidence.
enum class EvalLinearStatus { passed, failed, queued, running };

enum class EvalLinearRunStatusFilter { all, failed, running, queued, passed };

struct EvalRun;

// The stored runs grouped by set: what a set's row shows of them and where they are in the list.
// Made once per change of the runs, so a change of anything else does not walk every run.
struct EvalRunsBySet {
  struct Entry {
    int count = 0;
    bool anyFailure = false;
    // Of the first run listed.
    std::int64_t firstHighViolations = 0;
    double firstScore = 0;
    std::vector<size_t> positions;  // in the list it was made from, in its order
  };
  std::unordered_map<std::string, Entry> sets;
  static EvalRunsBySet of(const std::vector<EvalRun>& runs);
};

// The search texts of stored runs, kept between snapshot builds: a change of the gates, the
// selection or the clock builds the snapshot again but leaves the runs as they were. A run is
// known by its id, times and item count (stored runs are replaced, never edited in place); only
// the runs of the latest build are kept. Main thread only.
class EvalRunSearchIndexCache {
 public:
  std::shared_ptr<const std::string> indexOf(const EvalRun& run);
  // Drops the runs the builds since the last call did not ask for.
  void dropUnused();
  size_t size() const { return entries_.size(); }
  std::uint64_t builds() const { return builds_; }

 private:
  struct Entry {
    double startedAt = 0, completedAt = 0;
    size_t items = 0;
    bool used = false;
    std::shared_ptr<const std::string> index;
  };
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t builds_ = 0;
};

struct EvalLinearWorkspaceState {
  struct EvalSetRow {
    std::string id, name, detail;
    EvalLinearStatus status = EvalLinearStatus::queued;
    int runs = 0;
    int drift = 0;
    double score = 0;
    friend bool operator==(const EvalSetRow&, const EvalSetRow&) = default;
  };
  struct RunRow {
    std::string id, evaluator, suite;
    EvalLinearStatus status = EvalLinearStatus::queued;
    double score = 0;
    std::string latency, runtime, model, started;
    int issues = 0;
    std::vector<std::string> itemIDs;
    std::vector<std::string> searchableText;
    // More searched texts, already lowercased, each followed by a NUL: what the production rows
    // keep of their items' texts, one string per row instead of one per text. Shared with the
    // page's index cache, so a snapshot built again for the same runs does not copy it (rows
    // compare it by identity).
    std::shared_ptr<const std::string> searchIndex;
    friend bool operator==(const RunRow&, const RunRow&) = default;
  };
  struct GateRow {
    std::string id, title, detail;
    EvalLinearStatus status = EvalLinearStatus::passed;
    std::string value;
    friend bool operator==(const GateRow&, const GateRow&) = default;
  };
  struct EvidenceRow {
    std::string id;
    std::optional<std::string> itemID;
    std::optional<std::string> sourceTraceID;
    std::string title, body;
    EvalLinearStatus tone = EvalLinearStatus::passed;
    friend bool operator==(const EvidenceRow&, const EvidenceRow&) = default;
  };
  struct ActivityRow {
    std::string id, title, detail, time;
    platform::ui::Color tint;
    friend bool operator==(const ActivityRow&, const ActivityRow&) = default;
  };
  struct EmptyState {
    enum class Kind { loadFailure, noEvalSets, noSelectedEvalSet, noRuns, runInProgress, noSnapshots };
    Kind kind = Kind::noEvalSets;
    std::string message;  // loadFailure only: the whole failure text
    static EmptyState loadFailure(std::string message) { return {Kind::loadFailure, std::move(message)}; }
    static EmptyState of(Kind kind) { return {kind, {}}; }
    friend bool operator==(const EmptyState& a, const EmptyState& b) {
      return a.kind == b.kind && (a.kind != Kind::loadFailure || a.message == b.message);
    }
  };
  struct ActionAvailability {
    bool canStartRun = false;
    bool canPauseQueue = false;
    bool canResumeQueue = false;
    bool canSaveGates = false;
    bool canExportRun = false;
    bool canRevealArtifacts = false;
    std::string commentComposerMessage;
    friend bool operator==(const ActionAvailability&, const ActionAvailability&) = default;
  };

  EvalLinearDataSource dataSource = EvalLinearDataSource::production;
  std::string workspaceName;
  std::string workspaceDetail;
  std::string breadcrumbSetName;
  std::optional<std::string> selectedSetID;
  std::optional<std::string> selectedRunID;
  std::optional<std::string> selectedItemID;
  std::vector<EvalSetRow> evalSets;
  std::vector<RunRow> runs;
  std::vector<GateRow> gates;
  std::vector<EvidenceRow> evidence;
  std::vector<ActivityRow> activity;
  std::vector<double> trendSeries;  // fractions 0...1, oldest first
  std::optional<double> qualityScore;
  int queueCount = 0;
  int snapshotCount = 0;
  bool isRunInProgress = false;
  bool isQueuePaused = false;
  std::optional<EmptyState> emptyState;
  ActionAvailability actionAvailability;

  // The rows that pass the status filter, the issue filter and the query (trimmed, any case,
  // plain substring of a row's id, texts, issue count, whole-percentage score, item ids or
  // searchable texts), in their order.
  std::vector<RunRow> filteredRuns(EvalLinearRunStatusFilter statusFilter, bool issuesOnly, std::string_view query) const;
  // The same rows as indices into `runs`, for a page that keeps the rows where they are.
  std::vector<size_t> filteredRunIndices(EvalLinearRunStatusFilter statusFilter, bool issuesOnly, std::string_view query) const;

  // Built from the application state and the page's selection; reads only. `runsBySet`, when
  // given, must have been made from the application's current runs; `searchIndexes`, when
  // given, keeps the runs' search texts for the next build.
  static EvalLinearWorkspaceState production(const AppState& appState, const EvalCenterViewModel& viewModel,
                                             const EvalRunsBySet* runsBySet = nullptr,
                                             EvalRunSearchIndexCache* searchIndexes = nullptr);
  // Fixed sample data for the design playground.
  static EvalLinearWorkspaceState preview();
};

// Texts of the production snapshot, public for the page and its tests.
namespace evaltexts {
// "59s ago", "1m ago", "1h ago", "1d ago"; a future or unknown elapsed time is "0s ago".
std::string relative(double elapsedSeconds);
// The whole-percentage text of a score fraction ("87" for 0.875); "0" when not finite.
std::string wholePercent(double fraction);
}  // namespace evaltexts

}  // namespace skorvel
