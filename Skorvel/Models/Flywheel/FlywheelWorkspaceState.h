#pragma once
// The one model object of the Flywheel page: for one workspace, the eval-set catalogue and the
// selected set's provenance, the replay runs and the selected run's detail, comparison,
// remediations and release quality, each section with its load phase; the three selections; the
// active page; the last failure's text; and the promotion hand-off from other pages.
//
// Main thread only. Loads never throw: a failure ends in the section's phase and in
// lastErrorMessage. Answers that no longer apply are dropped without a trace: one for an older
// configuration (reconfigure), for an older request of the same section, or for an id that is no
// longer selected. A load ended by cancellation writes nothing and puts its section's phase back.
// The state must outlive its loads (the root view owns it for the window's life).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Observable.h"
#include "Skorvel/Models/Flywheel/FlywheelAPIClient.h"

namespace skorvel {

enum class FlywheelPage { catalog, replayRuns, releaseQuality };

struct FlywheelLoadPhase {
  enum class Case { idle, loading, loaded, failed };
  Case kind = Case::idle;
  std::string message;  // failed only

  static FlywheelLoadPhase idle() { return {Case::idle, {}}; }
  static FlywheelLoadPhase loading() { return {Case::loading, {}}; }
  static FlywheelLoadPhase loaded() { return {Case::loaded, {}}; }
  static FlywheelLoadPhase failed(std::string text) { return {Case::failed, std::move(text)}; }
  bool isIdle() const { return kind == Case::idle; }
  bool isLoading() const { return kind == Case::loading; }
  bool isLoaded() const { return kind == Case::loaded; }
  bool isFailed() const { return kind == Case::failed; }
  friend bool operator==(const FlywheelLoadPhase&, const FlywheelLoadPhase&) = default;
};

// Gives the bearer token of one request; callable from any task.
using FlywheelAccessTokenProvider = std::function<platform::concurrency::Task<FlywheelResult<std::string>>()>;

class FlywheelWorkspaceState final : public platform::ui::Observable {
 public:
  template <class T>
  using Tracked = platform::ui::Tracked<T>;
  using Task = platform::concurrency::Task<void>;

  // A provider left empty returns the empty text.
  FlywheelWorkspaceState(std::shared_ptr<FlywheelAPIClient> api, std::string workspaceID,
                         FlywheelAccessTokenProvider accessTokenProvider = {});
  FlywheelWorkspaceState(const FlywheelWorkspaceState&) = delete;
  FlywheelWorkspaceState& operator=(const FlywheelWorkspaceState&) = delete;

  // Takes the new client, workspace and provider and clears every section, selection, the
  // promotion fields and the last failure; activePage stays. Loads nothing.
  void reconfigure(std::shared_ptr<FlywheelAPIClient> api, std::string workspaceID,
                   FlywheelAccessTokenProvider accessTokenProvider = {});

  // Catalogue, provenance, runs, selected run, then comparison, remediations and release quality
  // at once (child tasks sharing the caller's cancellation).
  Task load();
  Task loadCatalog();
  Task loadProvenance();
  Task loadReplayRuns();
  Task loadSelectedReplayRun();
  Task loadComparison();
  Task loadRemediations();
  Task loadReleaseQuality();

  void selectCaseResult(std::optional<std::string> id) { selectedCaseResultID.set(std::move(id)); }

  std::optional<FlywheelEvalSetEntry> selectedEvalSet() const;
  const ReplayRun* selectedReplayRun() const;
  // The selected case result with the remediations of `remediations` that address its regressions.
  std::optional<ReplayRunCaseResult> selectedCaseResult() const;
  // releaseQuality when it belongs to the selected run.
  const ReleaseQualitySummary* releaseQualityOfSelectedRun() const;

  const std::shared_ptr<FlywheelAPIClient>& api() const { return api_.get(); }

  Tracked<std::string> workspaceID;
  Tracked<FlywheelPage> activePage{FlywheelPage::catalog};
  Tracked<std::vector<FlywheelEvalSetEntry>> evalSetEntries;
  Tracked<FlywheelLoadPhase> catalogPhase;
  Tracked<std::optional<std::string>> selectedEvalSetID;
  Tracked<std::optional<EvalSetProvenance>> selectedProvenance;
  Tracked<FlywheelLoadPhase> provenancePhase;
  Tracked<std::vector<ReplayRun>> replayRuns;  // newest first
  Tracked<FlywheelLoadPhase> replayRunsPhase;
  Tracked<FlywheelLoadPhase> replayRunDetailPhase;
  Tracked<std::optional<std::string>> selectedReplayRunID;
  Tracked<std::optional<ComparisonSummary>> selectedComparison;
  Tracked<FlywheelLoadPhase> comparisonPhase;
  Tracked<std::optional<std::string>> selectedCaseResultID;
  Tracked<std::vector<RemediationLink>> remediations;
  Tracked<FlywheelLoadPhase> remediationsPhase;
  Tracked<std::optional<ReleaseQualitySummary>> releaseQuality;
  Tracked<std::optional<std::string>> releaseQualityRunID;  // the run releaseQuality belongs to
  Tracked<FlywheelLoadPhase> releaseQualityPhase;
  Tracked<bool> isPromotionSheetPresented{false};
  Tracked<std::optional<PromotionRequest>> promotionDraft;
  Tracked<bool> isPromoting{false};
  Tracked<std::optional<PromotionResponse>> lastPromotionResult;
  Tracked<std::optional<std::string>> lastErrorMessage;

  // Runs newest first (completedAt, else startedAt); equal keys keep their order.
  static void sortNewestFirst(std::vector<ReplayRun>& runs);

 private:
  enum Section { catalog, provenance, runList, runDetail, comparison, remediationList, release, sectionCount };
  struct Ticket {
    Section section;
    std::uint64_t generation;
    std::uint64_t request;
    std::uint64_t previousRequest;
    FlywheelLoadPhase replaced;
    const Tracked<std::optional<std::string>>* selection;  // for loads gated on a selection
    std::optional<std::string> sentID;
  };

  Tracked<FlywheelLoadPhase>& phaseOf(Section section);
  Ticket begin(Section section, const Tracked<std::optional<std::string>>* selection,
               std::optional<std::string> sentID);
  bool applies(const Ticket& ticket) const;
  // Records a failure, or puts the phase back when the request was cancelled.
  void failed(const Ticket& ticket, const FlywheelFailure& failure);
  void cancelled(const Ticket& ticket);
  platform::concurrency::Task<FlywheelResult<std::string>> accessToken() const;

  Tracked<std::shared_ptr<FlywheelAPIClient>> api_;
  FlywheelAccessTokenProvider accessTokenProvider_;
  std::uint64_t generation_ = 0;
  std::array<std::uint64_t, sectionCount> latestRequest_{};
  std::uint64_t nextRequest_ = 1;
};

}  // namespace skorvel
