/*
 * Loads each section of the Flywheel page through the API client and publishes the answer only if
 * it still applies. A load first settles the case where it has no workspace or selection to ask
 * for, then takes a ticket from begin, awaits the token and the client, and checks applies before
 * writing. Failures and cancellations go through the same ticket, so a superseded request cannot
 * overwrite the phase of a newer one. The catalogue and run loads also settle the selections that
 * later loads read, which fixes the order in load.
 */
#include "Skorvel/Models/Flywheel/FlywheelWorkspaceState.h"

#include <algorithm>

namespace skorvel {

namespace pc = platform::concurrency;
using Phase = FlywheelLoadPhase;

namespace {

// The current id when the new list still holds it, else the first item's, else none.
template <class Item>
std::optional<std::string> keptSelection(const std::vector<Item>& items, const std::optional<std::string>& current) {
  // With current "a" and a new list of "b" and "c" the result is "b"; with an empty list it is
  // none, even if something was selected.
  if (current && std::ranges::any_of(items, [&](const Item& item) { return item.id == *current; })) return current;
  if (items.empty()) return std::nullopt;
  return items.front().id;
}

// The pointer leads into the given vector and holds only until that vector is changed or replaced.
template <class Item>
const Item* findByID(const std::vector<Item>& items, const std::optional<std::string>& id) {
  if (!id) return nullptr;
  auto it = std::ranges::find_if(items, [&](const Item& item) { return item.id == *id; });
  return it == items.end() ? nullptr : &*it;
}

bool sharesAny(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::ranges::any_of(a, [&](const std::string& id) { return std::ranges::find(b, id) != b.end(); });
}

}  // namespace

FlywheelWorkspaceState::FlywheelWorkspaceState(std::shared_ptr<FlywheelAPIClient> api, std::string workspaceID,
                                               FlywheelAccessTokenProvider accessTokenProvider)
    : workspaceID(std::move(workspaceID)), api_(std::move(api)), accessTokenProvider_(std::move(accessTokenProvider)) {}

void FlywheelWorkspaceState::reconfigure(std::shared_ptr<FlywheelAPIClient> api, std::string newWorkspaceID,
                                         FlywheelAccessTokenProvider accessTokenProvider) {
  // Every ticket already handed out carries the old number, so both applies and cancelled turn it
  // away and a running load cannot write into the cleared sections. Request numbers run on and are
  // not reset.
  ++generation_;
  api_.set(std::move(api));
  workspaceID.set(std::move(newWorkspaceID));
  accessTokenProvider_ = std::move(accessTokenProvider);
  evalSetEntries.set({});
  selectedEvalSetID.set(std::nullopt);
  selectedProvenance.set(std::nullopt);
  replayRuns.set({});
  replayRunDetailPhase.set(Phase::idle());
  selectedReplayRunID.set(std::nullopt);
  selectedComparison.set(std::nullopt);
  selectedCaseResultID.set(std::nullopt);
  remediations.set({});
  releaseQuality.set(std::nullopt);
  releaseQualityRunID.set(std::nullopt);
  lastErrorMessage.set(std::nullopt);
  lastPromotionResult.set(std::nullopt);
  isPromotionSheetPresented.set(false);
  promotionDraft.set(std::nullopt);
  isPromoting.set(false);
  for (auto* phase : {&catalogPhase, &provenancePhase, &replayRunsPhase, &comparisonPhase, &remediationsPhase,
                      &releaseQualityPhase})
    phase->set(Phase::idle());
}

// A run started at 50 and completed at 120 comes before one started at 100 and still unfinished,
// because the keys are 120 and 100.
void FlywheelWorkspaceState::sortNewestFirst(std::vector<ReplayRun>& runs) {
  std::ranges::stable_sort(runs, std::ranges::greater{},
                           [](const ReplayRun& run) { return run.completedAt.value_or(run.startedAt); });
}

std::optional<FlywheelEvalSetEntry> FlywheelWorkspaceState::selectedEvalSet() const {
  const auto* entry = findByID(evalSetEntries.get(), selectedEvalSetID.get());
  if (!entry) return std::nullopt;
  return *entry;
}

// Points into the list held by replayRuns, so it must not be kept across a load or reconfigure,
// which replace that list.
const ReplayRun* FlywheelWorkspaceState::selectedReplayRun() const {
  return findByID(replayRuns.get(), selectedReplayRunID.get());
}

std::optional<ReplayRunCaseResult> FlywheelWorkspaceState::selectedCaseResult() const {
  const ReplayRun* run = selectedReplayRun();
  if (!run) return std::nullopt;
  const auto* found = findByID(run->caseResults, selectedCaseResultID.get());
  if (!found) return std::nullopt;
  // Works on a copy, so the stored run keeps its own links. The links are rebuilt from
  // remediations, which load separately from the run, and a link counts when it shares at least
  // one regression id with the case.
  ReplayRunCaseResult result = *found;
  const auto regressionIDs = result.regressionIDs();
  result.remediationLinks.clear();
  for (const auto& link : remediations.get())
    if (sharesAny(link.linkedRegressionIDs, regressionIDs)) result.remediationLinks.push_back(link);
  return result;
}

const ReleaseQualitySummary* FlywheelWorkspaceState::releaseQualityOfSelectedRun() const {
  const auto& summary = releaseQuality.get();
  // loadReleaseQuality leaves the former summary in place while a new one is loading. Comparing
  // the run ids hides it as soon as another run is selected.
  if (!summary || !selectedReplayRunID.get() || releaseQualityRunID.get() != selectedReplayRunID.get()) return nullptr;
  return &*summary;
}

platform::ui::Tracked<Phase>& FlywheelWorkspaceState::phaseOf(Section section) {
  switch (section) {
    case catalog: return catalogPhase;
    case provenance: return provenancePhase;
    case runList: return replayRunsPhase;
    case runDetail: return replayRunDetailPhase;
    case comparison: return comparisonPhase;
    case remediationList: return remediationsPhase;
    case release:
    // sectionCount only sizes latestRequest_ and is not a section; it shares the final return so
    // that every path yields a phase.
    case sectionCount: break;
  }
  return releaseQualityPhase;
}

auto FlywheelWorkspaceState::begin(Section section, const Tracked<std::optional<std::string>>* selection,
                                   std::optional<std::string> sentID) -> Ticket {
  // The ticket must take the section's former request number and phase before the next two lines
  // overwrite them, since cancelled restores both.
  Ticket ticket{section, generation_, nextRequest_++, latestRequest_[section], phaseOf(section).peek(), selection,
                std::move(sentID)};
  latestRequest_[section] = ticket.request;
  phaseOf(section).set(Phase::loading());
  return ticket;
}

// A ticket has to match the configuration, be the newest request of its section and, if it is tied
// to a selection, find the id it sent still selected. Loads without a selection pass a null
// pointer and skip the last test.
bool FlywheelWorkspaceState::applies(const Ticket& ticket) const {
  if (ticket.generation != generation_ || latestRequest_[ticket.section] != ticket.request) return false;
  return !ticket.selection || ticket.selection->peek() == ticket.sentID;
}

void FlywheelWorkspaceState::failed(const Ticket& ticket, const FlywheelFailure& failure) {
  // A cancellation reported as a failure value is treated like a thrown one and leaves no error
  // text.
  if (isCancellation(failure)) return cancelled(ticket);
  if (!applies(ticket)) return;
  std::string text = description(failure);
  if (text.empty()) text = "Flywheel operation failed.";
  // The phase gets a copy of the text, because the next line moves it away.
  phaseOf(ticket.section).set(Phase::failed(text));
  lastErrorMessage.set(std::move(text));
}

void FlywheelWorkspaceState::cancelled(const Ticket& ticket) {
  // A request that a newer one has replaced must not touch the phase, which now belongs to the
  // newer one. Unlike applies, this ignores the selection, so the phase goes back even if another
  // id was chosen meanwhile.
  if (ticket.generation != generation_ || latestRequest_[ticket.section] != ticket.request) return;
  // An older request of the section that is still under way counts again.
  latestRequest_[ticket.section] = ticket.previousRequest;
  Phase back = ticket.replaced;
  // The provenance was cleared when the request began: it is no longer loaded.
  if (ticket.section == provenance && back.isLoaded()) back = Phase::idle();
  phaseOf(ticket.section).set(std::move(back));
}

pc::Task<FlywheelResult<std::string>> FlywheelWorkspaceState::accessToken() const {
  if (!accessTokenProvider_) co_return std::string();
  auto provider = accessTokenProvider_;  // a reconfigure may replace it while this one works
  // A coroutine lambda reaches its captures through its function object, so the local copy has to
  // live until the awaited task ends.
  auto pending = provider();
  co_return co_await std::move(pending);
}

pc::Task<void> FlywheelWorkspaceState::loadCatalog() {
  if (workspaceID.peek().empty()) {
    evalSetEntries.set({});
    catalogPhase.set(Phase::idle());
    co_return;
  }
  auto ticket = begin(catalog, nullptr, std::nullopt);
  try {
    auto token = co_await accessToken();
    if (!token) co_return failed(ticket, token.error());
    // The local shared pointer keeps the client alive during the call even if reconfigure puts
    // another in its place.
    auto api = api_.peek();
    auto entries = co_await api->listEvalSets(*token, workspaceID.peek());
    if (!entries) co_return failed(ticket, entries.error());
    // Whatever changed while the load was suspended shows up here. No await follows, so the writes
    // below belong to one state of the page.
    if (!applies(ticket)) co_return;
    // Looks at the selection as it is now, not as it was at the start, and must run before the
    // entries are moved out.
    auto selection = keptSelection(*entries, selectedEvalSetID.peek());
    evalSetEntries.set(std::move(*entries));
    catalogPhase.set(Phase::loaded());
    lastErrorMessage.set(std::nullopt);
    // Set after the list, so the new id already has its entry when the selection changes.
    selectedEvalSetID.set(std::move(selection));
  } catch (const pc::TaskCancelled&) {
    // Cancellation comes out of an await as an exception. The phase is put back first, then the
    // exception goes on to whoever awaits this load.
    cancelled(ticket);
    throw;
  }
}

pc::Task<void> FlywheelWorkspaceState::loadProvenance() {
  // This copy is both what is sent and what the ticket compares, so the two agree even if the
  // selection changes during an await.
  auto id = selectedEvalSetID.peek();
  if (!id) {
    selectedProvenance.set(std::nullopt);
    provenancePhase.set(Phase::idle());
    co_return;
  }
  auto ticket = begin(provenance, &selectedEvalSetID, id);
  // Cleared so that the former set's provenance is not shown for the new one. It must follow
  // begin, which saves the phase, and cancelled relies on it when it turns a loaded phase into
  // idle.
  selectedProvenance.set(std::nullopt);
  try {
    auto token = co_await accessToken();
    if (!token) co_return failed(ticket, token.error());
    auto api = api_.peek();
    auto answer = co_await api->getEvalSetProvenance(*token, *id);
    if (!answer) co_return failed(ticket, answer.error());
    if (!applies(ticket)) co_return;
    selectedProvenance.set(std::move(*answer));
    // lastErrorMessage stays as it is, unlike after a successful catalogue, run list or run detail
    // load.
    provenancePhase.set(Phase::loaded());
  } catch (const pc::TaskCancelled&) {
    cancelled(ticket);
    throw;
  }
}

pc::Task<void> FlywheelWorkspaceState::loadReplayRuns() {
  if (workspaceID.peek().empty()) {
    replayRuns.set({});
    replayRunsPhase.set(Phase::idle());
    co_return;
  }
  auto ticket = begin(runList, nullptr, std::nullopt);
  try {
    auto token = co_await accessToken();
    if (!token) co_return failed(ticket, token.error());
    auto api = api_.peek();
    auto runs = co_await api->listReplayRuns(*token, workspaceID.peek(), selectedEvalSetID.peek());
    if (!runs) co_return failed(ticket, runs.error());
    if (!applies(ticket)) co_return;
    // Sorting comes before keptSelection so that its fallback, the first item, is the newest run.
    sortNewestFirst(*runs);
    auto selection = keptSelection(*runs, selectedReplayRunID.peek());
    replayRuns.set(std::move(*runs));
    replayRunsPhase.set(Phase::loaded());
    // The new list replaces any record that loadSelectedReplayRun had merged in, so the detail
    // counts as not loaded.
    replayRunDetailPhase.set(Phase::idle());
    lastErrorMessage.set(std::nullopt);
    selectedReplayRunID.set(std::move(selection));
  } catch (const pc::TaskCancelled&) {
    cancelled(ticket);
    throw;
  }
}

pc::Task<void> FlywheelWorkspaceState::loadSelectedReplayRun() {
  auto id = selectedReplayRunID.peek();
  if (!id) {
    replayRunDetailPhase.set(Phase::idle());
    co_return;
  }
  auto ticket = begin(runDetail, &selectedReplayRunID, id);
  try {
    auto token = co_await accessToken();
    if (!token) co_return failed(ticket, token.error());
    auto api = api_.peek();
    auto run = co_await api->getReplayRun(*token, *id);
    if (!run) co_return failed(ticket, run.error());
    if (!applies(ticket)) co_return;
    auto caseSelection = keptSelection(run->caseResults, selectedCaseResultID.peek());
    // The detail is stored only inside the run list, where selectedReplayRun finds it. A run that
    // is not in the list is not added, and a merged one keeps its place because the list is not
    // sorted again.
    if (std::ranges::any_of(replayRuns.peek(), [&](const ReplayRun& r) { return r.id == run->id; })) {
      auto merged = replayRuns.peek();
      for (auto& existing : merged)
        if (existing.id == run->id) existing = *run;
      replayRuns.set(std::move(merged));
    }
    replayRunDetailPhase.set(Phase::loaded());
    lastErrorMessage.set(std::nullopt);
    selectedCaseResultID.set(std::move(caseSelection));
  } catch (const pc::TaskCancelled&) {
    cancelled(ticket);
    throw;
  }
}

pc::Task<void> FlywheelWorkspaceState::loadComparison() {
  auto id = selectedReplayRunID.peek();
  if (!id) {
    selectedComparison.set(std::nullopt);
    comparisonPhase.set(Phase::idle());
    co_return;
  }
  auto ticket = begin(comparison, &selectedReplayRunID, id);
  try {
    auto token = co_await accessToken();
    if (!token) co_return failed(ticket, token.error());
    auto api = api_.peek();
    auto summary = co_await api->getComparisonSummary(*token, *id);
    if (!summary) co_return failed(ticket, summary.error());
    if (!applies(ticket)) co_return;
    // The former comparison stays until this point and also survives a failed load;
    // comparisonPhase tells which case holds.
    selectedComparison.set(std::move(*summary));
    comparisonPhase.set(Phase::loaded());
  } catch (const pc::TaskCancelled&) {
    cancelled(ticket);
    throw;
  }
}

pc::Task<void> FlywheelWorkspaceState::loadRemediations() {
  if (workspaceID.peek().empty()) {
    remediations.set({});
    remediationsPhase.set(Phase::idle());
    co_return;
  }
  auto ticket = begin(remediationList, nullptr, std::nullopt);
  try {
    auto token = co_await accessToken();
    if (!token) co_return failed(ticket, token.error());
    auto api = api_.peek();
    // The run id is optional here: with no run selected the request still goes out, without one.
    auto links = co_await api->listRemediations(*token, workspaceID.peek(), selectedReplayRunID.peek());
    if (!links) co_return failed(ticket, links.error());
    if (!applies(ticket)) co_return;
    remediations.set(std::move(*links));
    remediationsPhase.set(Phase::loaded());
  } catch (const pc::TaskCancelled&) {
    cancelled(ticket);
    throw;
  }
}

pc::Task<void> FlywheelWorkspaceState::loadReleaseQuality() {
  auto id = selectedReplayRunID.peek();
  if (!id) {
    releaseQuality.set(std::nullopt);
    releaseQualityRunID.set(std::nullopt);
    releaseQualityPhase.set(Phase::idle());
    co_return;
  }
  auto ticket = begin(release, &selectedReplayRunID, id);
  try {
    auto token = co_await accessToken();
    if (!token) co_return failed(ticket, token.error());
    auto api = api_.peek();
    auto summary = co_await api->getReleaseQualitySummary(*token, *id);
    if (!summary) co_return failed(ticket, summary.error());
    if (!applies(ticket)) co_return;
    releaseQuality.set(std::move(*summary));
    // Written together with the summary and with no await between them, so
    // releaseQualityOfSelectedRun can rely on the pair.
    releaseQualityRunID.set(id);
    releaseQualityPhase.set(Phase::loaded());
  } catch (const pc::TaskCancelled&) {
    cancelled(ticket);
    throw;
  }
}

// The first four loads run one after another because each may set what the next reads: the
// catalogue picks the eval set for provenance and runs, and the run list picks the run for its
// detail. A failed load does not stop the chain; the next ones work with the selections as they
// stand.
pc::Task<void> FlywheelWorkspaceState::load() {
  co_await loadCatalog();
  co_await loadProvenance();
  co_await loadReplayRuns();
  co_await loadSelectedReplayRun();
  auto token = co_await pc::currentTaskToken();
  pc::Executor* executor = co_await pc::currentTaskExecutor();
  // All three are started before the first is awaited, so they overlap. They only read the
  // selected run and write separate sections, so their order does not matter, and since none
  // clears lastErrorMessage on success, one cannot wipe out another's failure.
  auto comparisonLoad = pc::spawn(*executor, loadComparison(), token);
  auto remediationLoad = pc::spawn(*executor, loadRemediations(), token);
  auto releaseLoad = pc::spawn(*executor, loadReleaseQuality(), token);
  (void)co_await comparisonLoad;
  (void)co_await remediationLoad;
  (void)co_await releaseLoad;
}

}  // namespace skorvel
