// The production snapshot of the Evals workspace: the application's evaluation data and the
// page's selection turned into display rows.
#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/Evals/Model/EvalCenterViewModel.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel {

namespace pf = platform::foundation;
using State = EvalLinearWorkspaceState;
using S = EvalLinearStatus;

namespace {

// A stored mean score as a fraction: 0-100 scores are divided by 100; anything not finite is 0.
double scoreFraction(const EvalRun& run) {
  // The finite test comes first because std::clamp hands NaN back unchanged. A stored 1 stays 1.0
  // and 82 becomes 0.82; 150 becomes 1.5 and is clamped to 1, and a negative score becomes 0.
  double score = run.aggregate.meanScore;
  if (!std::isfinite(score)) return 0;
  if (score > 1) score /= 100;
  return std::clamp(score, 0.0, 1.0);
}

// A job that has not started is dated by when it was queued. Queue rows and activity rows share
// this, so both show the same age for a job.
EvalDate jobTime(const EvalQueuedJob& job) { return job.startedAt.value_or(job.queuedAt); }

std::string modeText(EvalRunMode mode) { return mode == EvalRunMode::live ? "Live" : "Replay"; }

std::string runStatusRaw(EvalRunStatus status) {
  switch (status) {
    case EvalRunStatus::running: return "running";
    case EvalRunStatus::passed: return "passed";
    case EvalRunStatus::failed: return "failed";
    case EvalRunStatus::partial: return "partial";
    case EvalRunStatus::error: return "error";
  }
  return "passed";
}

// queueRow capitalises the first letter of this word in place, so each word must be non-empty and
// begin with a letter from a to z.
std::string jobStatusRaw(EvalQueueJobStatus status) {
  switch (status) {
    case EvalQueueJobStatus::pending: return "pending";
    case EvalQueueJobStatus::running: return "running";
    case EvalQueueJobStatus::completed: return "completed";
    case EvalQueueJobStatus::failed: return "failed";
    case EvalQueueJobStatus::canceled: return "canceled";
    case EvalQueueJobStatus::interrupted: return "interrupted";
  }
  return "pending";
}

std::string_view severityWord(EvalViolationSeverity severity) {
  switch (severity) {
    case EvalViolationSeverity::high: return "high";
    case EvalViolationSeverity::medium: return "medium";
    case EvalViolationSeverity::low: return "low";
  }
  return "low";
}

// A partial run counts as failed. The run rows, the grouping by set and the activity tint all ask
// here, so they agree on what a failure is.
bool isFailure(EvalRunStatus status) {
  return status == EvalRunStatus::failed || status == EvalRunStatus::partial || status == EvalRunStatus::error;
}

S runStatus(EvalRunStatus status) {
  // Tested first because isFailure is false for a running run, which would otherwise come out as
  // passed.
  if (status == EvalRunStatus::running) return S::running;
  return isFailure(status) ? S::failed : S::passed;
}

// The latency is that of the slowest item, not the sum: items of 420 and 1500 ms give "1.50s".
// Only when no item has a finite duration does the span from start to completion stand in.
std::string formatLatency(const EvalRun& run) {
  // Left empty until a finite duration is met, so that a measured 0 ms stays distinct from no
  // measurement.
  std::optional<double> longest;
  for (const auto& item : run.items)
    if (item.metrics.durationMs && std::isfinite(*item.metrics.durationMs))
      longest = std::max(longest.value_or(*item.metrics.durationMs), *item.metrics.durationMs);
  if (longest) {
    if (*longest >= 1000) return fmt::format("{:.2f}s", *longest / 1000);
    return fmt::format("{:.0f}ms", *longest);
  }
  if (!run.completedAt) return "running";
  double seconds = *run.completedAt - run.startedAt;
  // The negated comparison catches NaN as well as zero and negative spans, and each of them then
  // reads "0ms". A span of 0.35 becomes "350ms" and one of 2.5 becomes "2.5s".
  if (!(seconds > 0)) seconds = 0;
  if (seconds >= 1) return fmt::format("{:.1f}s", seconds);
  return fmt::format("{:.0f}ms", seconds * 1000);
}

std::string runtimeName(std::optional<TraceRuntimeFilter> runtime) {
  return runtime ? std::string(TraceRuntimeFilters::shortName(*runtime)) : std::string("Default");
}

// Appends `text` lowercased and a NUL to a row's search index (a typed query holds no NUL, so no
// match spans two texts). ASCII, nearly always, is lowercased in place by plain byte loops.
void appendSearchText(std::string& index, std::string_view text) {
  // Every byte is OR-ed together, so the top bit ends up set if any byte is outside ASCII. One
  // test after the loop then picks the path for the whole text.
  unsigned char bits = 0;
  for (char c : text) bits |= static_cast<unsigned char>(c);
  if (bits < 0x80) {
    // Only the bytes added by this call are lowercased; what stands before this position was
    // handled by earlier calls.
    const size_t from = index.size();
    index.append(text);
    for (size_t i = from; i < index.size(); ++i) {
      const auto c = static_cast<unsigned char>(index[i]);
      // The unsigned subtraction folds two range checks into one: 'A' to 'Z' give 0 to 25, and a
      // character below 'A' wraps to a huge number and fails the test. 'Q' (81) gives 16 and
      // becomes 'q' (113).
      index[i] = char(unsigned(c - 'A') < 26u ? c + ('a' - 'A') : c);
    }
  } else {
    index += pf::lowercased(text);
  }
  index.push_back('\0');
}

// The item texts a query searches, as one lowercased index instead of a string per text.
std::shared_ptr<const std::string> searchIndexOf(const EvalRun& run) {
  auto made = std::make_shared<std::string>();
  auto& index = *made;
  size_t length = 0;
  for (const auto& item : run.items) {
    // The 5 stands for the NULs after an item's five texts. The 10 per violation covers its four
    // NULs and the longest severity word, "medium". This only sizes the reservation, so text whose
    // length changes when lowercased still fits by growing the string.
    length += item.id.size() + item.itemID.size() + item.label.size() + item.responseQuality.summary.size() +
              (item.executionError ? item.executionError->size() : 0) + 5;
    for (const auto& v : item.gateViolations) length += v.message.size() + v.actual.size() + v.expected.size() + 10;
  }
  index.reserve(length);
  for (const auto& item : run.items) {
    // An item without an execution error contributes an empty text, which adds just its NUL. The
    // views point into the run's own strings, so nothing is copied before the append.
    for (std::string_view text : {std::string_view(item.id), std::string_view(item.itemID),
                                  std::string_view(item.label), std::string_view(item.responseQuality.summary),
                                  item.executionError ? std::string_view(*item.executionError) : std::string_view()})
      appendSearchText(index, text);
    for (const auto& v : item.gateViolations)
      for (std::string_view text : {std::string_view(v.message), std::string_view(v.actual), std::string_view(v.expected),
                                    severityWord(v.severity)})
        appendSearchText(index, text);
  }
  return made;
}

// The set may be null, in which case the name and the defaults fall back to fixed texts. With a
// cache the row shares the index stored there; without one the index is built anew on each call.
State::RunRow runRow(const EvalRun& run, const EvalSet* set, EvalDate now, EvalRunSearchIndexCache* searchIndex) {
  State::RunRow row;
  row.id = run.id;
  row.evaluator = modeText(run.mode);
  row.suite = set ? set->name : "Eval Set";
  row.status = runStatus(run.status);
  row.score = scoreFraction(run);
  row.latency = formatLatency(run);
  // The run's own runtime wins, then the set's default; with neither, runtimeName returns
  // "Default".
  row.runtime = runtimeName(run.runtime ? run.runtime : (set ? set->defaultRuntime : std::nullopt));
  row.model = "auto";
  // The first item with a resolved model names the model for the whole row, even if later items
  // resolved to others. The set's pinned model is consulted only when no item has one, and "auto"
  // remains when that is missing too.
  if (auto it = std::ranges::find_if(run.items, [](const auto& i) { return i.resolvedModel.has_value(); });
      it != run.items.end())
    row.model = *it->resolvedModel;
  else if (set && set->defaultPinnedModel)
    row.model = *set->defaultPinnedModel;
  row.started = evaltexts::relative(now - evalRunTime(run));
  const auto& a = run.aggregate;
  // The four tallies are simply added, with no check for overlap: 1 blocking, 2 high, 3 failed and
  // 0 error items give 6.
  row.issues = int(a.blockingViolations + a.highViolations + a.failedItems + a.errorItems);
  row.searchIndex = searchIndex ? searchIndex->indexOf(run) : searchIndexOf(run);
  return row;
}

// A queued job has no items to index, so its row fills searchableText with a few short strings,
// where a run's row carries a prebuilt searchIndex. Any status but running is shown as queued;
// production passes in only pending and running jobs.
State::RunRow queueRow(const EvalQueuedJob& job, const EvalSet* set, EvalDate now) {
  State::RunRow row;
  row.id = job.id;
  row.evaluator = modeText(job.mode);
  row.suite = job.evalSetName;
  row.status = job.status == EvalQueueJobStatus::running ? S::running : S::queued;
  row.latency = "pending";
  row.runtime = runtimeName(job.runtime);
  row.model = set && set->defaultPinnedModel ? *set->defaultPinnedModel : "auto";
  row.started = evaltexts::relative(now - jobTime(job));
  std::string status = jobStatusRaw(job.status);
  // Shifts the first letter to upper case: 'p' is 112, less 97 plus 65 gives 80, 'P', so "pending"
  // becomes "Pending".
  status[0] = char(status[0] - 'a' + 'A');
  row.searchableText = {job.id, job.evalSetName, row.evaluator, status};
  return row;
}

// A whole number for texts; "n/a" where the value is not finite.
std::string wholeNumberText(double value) {
  const auto whole = pf::checkedInt64(value);
  return whole ? std::to_string(*whole) : std::string("n/a");
}

// Without a set there is no gate configuration to judge against, so the list is empty. Otherwise
// it holds four rows in a fixed order.
std::vector<State::GateRow> gateRows(const EvalSet* set, const EvalRun* run) {
  if (!set) return {};
  const auto& config = set->gateConfig;
  // Tier drops and citation breaches are counted here from the items' violations, whereas the high
  // issues further down come from the run's stored aggregate.
  int tierDrops = 0, citations = 0;
  if (run)
    for (const auto& item : run->items)
      for (const auto& v : item.gateViolations) {
        if (v.type == EvalViolationType::tierDrop) ++tierDrops;
        if (v.type == EvalViolationType::citationBreach) ++citations;
      }
  std::vector<State::GateRow> rows;
  const auto bands = config.maxTierDropBands;
  rows.push_back({"tier-drop", "Quality tier drop",
                  fmt::format("Allowed drop {} band{} from baseline", bands, bands == 1 ? "" : "s"),
                  tierDrops > 0 ? S::failed : S::passed, run ? std::to_string(tierDrops) : "n/a"});
  const int high = run ? int(run->aggregate.highViolations) : 0;
  // The setting decides what a finding means: two high issues give failed when the gate blocks and
  // queued when it is advisory. None gives passed either way. The citation gate follows the same
  // scheme.
  rows.push_back({"high-issues", "No new high issues",
                  config.failOnNewHighSeverityIssue ? "High severity issues block release" : "High severity issues are advisory",
                  high > 0 ? (config.failOnNewHighSeverityIssue ? S::failed : S::queued) : S::passed, std::to_string(high)});
  rows.push_back({"citation", "Citation breaches",
                  config.failOnCitationBreach ? "Citation breaches block release" : "Citation breaches are advisory",
                  citations > 0 ? (config.failOnCitationBreach ? S::failed : S::queued) : S::passed,
                  std::to_string(citations)});
  const double limit = config.maxTokenIncreasePercent;
  const auto delta = run ? run->aggregate.tokenDeltaPercent : std::nullopt;
  State::GateRow token{"token-delta", "Token increase", "Allowed increase " + wholeNumberText(limit) + "%", S::queued, "n/a"};
  // A delta or limit that is not a number cannot be judged: it stays queued and reads "n/a".
  if (delta && std::isfinite(*delta)) {
    token.value = fmt::format("{:.1f}%", *delta);
    // The unrounded delta is judged and reaching the limit still passes: with a limit of 10, a
    // delta of 10 passes and 10.04 fails, although its text reads "10.0%".
    if (std::isfinite(limit)) token.status = *delta > limit ? S::failed : S::passed;
  }
  rows.push_back(std::move(token));
  return rows;
}

// Rows describe the selected item alone when there is one, else the first items of the run.
// Without a set the rows are still made, but none of them has a source trace.
std::vector<State::EvidenceRow> evidenceRows(const EvalSet* set, const EvalRun* run, const EvalRunItemResult* selectedItem) {
  std::vector<State::EvidenceRow> rows;
  if (!run) return rows;
  // Maps a set item's id to its trace; a result finds its entry through itemID, not through its
  // own id. emplace keeps the first entry should an id occur twice.
  std::unordered_map<std::string, std::string> traceOfItem;
  if (set)
    for (const auto& item : set->items) traceOfItem.emplace(item.id, item.sourceTraceID);
  auto sourceOf = [&](const EvalRunItemResult& r) -> std::optional<std::string> {
    auto it = traceOfItem.find(r.itemID);
    if (it == traceOfItem.end() || it->second.empty()) return std::nullopt;  // nothing to open
    return it->second;
  };
  // These pointers refer into the run's items, which must stay unchanged until the rows are built.
  std::vector<const EvalRunItemResult*> considered;
  if (selectedItem) {
    considered.push_back(selectedItem);
  } else {
    // The limit of six applies to items, not rows, since an item with several violations yields
    // one row for each.
    for (size_t i = 0; i < run->items.size() && i < 6; ++i) considered.push_back(&run->items[i]);
  }
  for (const auto* r : considered) {
    // Violations replace the item's general row: its label and its error or summary appear only
    // when it has none. Joining the result's id to the violation's keeps rows of different items
    // apart when their violation ids coincide.
    if (!r->gateViolations.empty()) {
      for (const auto& v : r->gateViolations)
        rows.push_back({r->id + "-" + v.id, r->id, sourceOf(*r), v.message, v.actual + " vs " + v.expected,
                        v.blocking ? S::failed : S::queued});
    } else {
      rows.push_back({r->id, r->id, sourceOf(*r), r->label, r->executionError.value_or(r->responseQuality.summary),
                      r->status == EvalItemStatus::passed ? S::passed : S::failed});
    }
  }
  return rows;
}

// At most four runs of the selected set come first, then at most three jobs in queue order,
// whichever set they belong to. The two groups are not merged by time. The "run-" and "queue-"
// prefixes keep the row ids distinct even if a run and a job share an id.
std::vector<State::ActivityRow> activityRows(const AppStateEvaluations& evals, const std::vector<const EvalRun*>& ordered,
                                             EvalDate now) {
  std::vector<State::ActivityRow> rows;
  for (size_t i = 0; i < ordered.size() && i < 4; ++i) {
    const auto& run = *ordered[i];
    const auto tint = isFailure(run.status)                  ? EvaluationStyle::red
                      : run.status == EvalRunStatus::passed ? EvaluationStyle::green
                                                            : EvaluationStyle::blue;
    rows.push_back({"run-" + run.id, "Eval run " + runStatusRaw(run.status),
                    modeText(run.mode) + " - " + run.aggregate.overallTier + " tier",
                    evaltexts::relative(now - evalRunTime(run)), tint});
  }
  const auto& jobs = evals.evalQueueJobs();
  for (size_t i = 0; i < jobs.size() && i < 3; ++i) {
    const auto& job = jobs[i];
    rows.push_back({"queue-" + job.id, "Queue job " + jobStatusRaw(job.status), job.evalSetName + " - " + modeText(job.mode),
                    evaltexts::relative(now - jobTime(job)),
                    job.status == EvalQueueJobStatus::running ? EvaluationStyle::blue : EvaluationStyle::amber});
  }
  return rows;
}

// The first matching case wins, so the order matters: a set whose very first run is under way
// reports the run in progress, not that it has no runs.
std::optional<State::EmptyState> productionEmptyState(const AppStateEvaluations& evals, const EvalSet* set,
                                                      size_t snapshotCount, size_t runRows) {
  using K = State::EmptyState::Kind;
  // Only a store that could not be read at all hides the board; other errors stay in the banner.
  if (const auto& failure = evals.evalStoreLoadError()) return State::EmptyState::loadFailure(*failure);
  if (evals.evalSets().empty()) return State::EmptyState::of(K::noEvalSets);
  // An id can be selected while no set carries it, so the pointer is tested too; the snapshot
  // check below dereferences it.
  if (!evals.selectedEvalSetID() || !set) return State::EmptyState::of(K::noSelectedEvalSet);
  if (evals.isEvalRunInProgress()) return State::EmptyState::of(K::runInProgress);
  if (snapshotCount == 0 && set->defaultRunMode == EvalRunMode::replay && set->items.empty())
    return State::EmptyState::of(K::noSnapshots);
  // The count includes queued jobs, so a set with no finished run but a waiting job still shows
  // its board.
  if (runRows == 0) return State::EmptyState::of(K::noRuns);
  return std::nullopt;
}

}  // namespace

// An entry is found by run id and reused while the start, the completion and the number of items
// stay the same; otherwise the index is rebuilt. Each call also marks the entry as used for
// dropUnused.
std::shared_ptr<const std::string> EvalRunSearchIndexCache::indexOf(const EvalRun& run) {
  // A run without a completion is stored as -1, so the entry stops matching once the run completes
  // and the index is built again.
  const double completed = run.completedAt.value_or(-1);
  // A run seen for the first time gets an empty entry here, and its null index makes the
  // comparison below fail.
  auto& entry = entries_[run.id];
  // Compared bit for bit: a time that is not a number still names the same run.
  const bool same = entry.index && std::bit_cast<std::uint64_t>(entry.startedAt) == std::bit_cast<std::uint64_t>(run.startedAt) &&
                    std::bit_cast<std::uint64_t>(entry.completedAt) == std::bit_cast<std::uint64_t>(completed) &&
                    entry.items == run.items.size();
  if (!same) {
    entry = {run.startedAt, completed, run.items.size(), false, searchIndexOf(run)};
    ++builds_;
  }
  entry.used = true;
  return entry.index;
}

// Ends a pass: entries not requested since the previous call are erased, and the marks of the rest
// are cleared for the next pass. Two calls with no indexOf between them would empty the cache.
void EvalRunSearchIndexCache::dropUnused() {
  std::erase_if(entries_, [](const auto& e) { return !e.second.used; });
  for (auto& [id, entry] : entries_) entry.used = false;
}

// Positions are indexes into the given vector, so the result is valid only with that same,
// unchanged list. The "first" values come from the run listed first for each set, not from the
// newest by time.
EvalRunsBySet EvalRunsBySet::of(const std::vector<EvalRun>& runs) {
  EvalRunsBySet out;
  for (size_t i = 0; i < runs.size(); ++i) {
    const auto& r = runs[i];
    auto& entry = out.sets[r.evalSetID];
    if (entry.count == 0) {
      entry.firstHighViolations = r.aggregate.highViolations;
      entry.firstScore = scoreFraction(r);
    }
    ++entry.count;
    entry.anyFailure |= isFailure(r.status);
    entry.positions.push_back(i);
  }
  return out;
}

// A given grouping must have been built from the application's current run list, since its
// positions index straight into that list. Without one, the grouping is made here and lives as
// long as this call.
EvalLinearWorkspaceState EvalLinearWorkspaceState::production(const AppState& appState, const EvalCenterViewModel& viewModel,
                                                              const EvalRunsBySet* given,
                                                              EvalRunSearchIndexCache* searchIndexes) {
  const auto& evals = appState.evaluations();
  const EvalDate now = pf::currentDate();
  const auto& selectedSetID = evals.selectedEvalSetID();
  const auto& allRuns = evals.evalRuns();
  std::optional<EvalRunsBySet> made;
  if (!given) made = EvalRunsBySet::of(allRuns);
  const EvalRunsBySet& runsBySet = given ? *given : *made;
  // The selected set's runs, newest first (equal times keep the stored order), without copies.
  std::vector<const EvalRun*> ordered;
  if (selectedSetID)
    if (auto found = runsBySet.sets.find(*selectedSetID); found != runsBySet.sets.end())
      for (size_t i : found->second.positions) ordered.push_back(&allRuns[i]);
  std::ranges::stable_sort(ordered, [](const EvalRun* a, const EvalRun* b) { return evalRunTime(*a) > evalRunTime(*b); });
  const auto& selection = viewModel.selection();

  // The selected run: the page's pick, else the application's active run, else the newest.
  const EvalRun* run = nullptr;
  if (!ordered.empty()) {
    // The active run is considered only when the page has no pick. A pick that is not among this
    // set's runs leads straight to the newest run.
    std::optional<std::string> candidate = selection.selectedRunID ? selection.selectedRunID : evals.activeEvalRunID();
    auto it = candidate ? std::ranges::find_if(ordered, [&](const EvalRun* r) { return r->id == *candidate; }) : ordered.end();
    run = it != ordered.end() ? *it : ordered.front();
  }
  const EvalRunItemResult* item = nullptr;
  // The item is sought only in the run chosen above. If it is not there, the pointer stays null
  // and the evidence covers the run's first items.
  if (run && selection.selectedItemID)
    if (auto it = std::ranges::find(run->items, *selection.selectedItemID, &EvalRunItemResult::id); it != run->items.end())
      item = &*it;
  const EvalSet* setPtr = nullptr;
  if (selectedSetID)
    if (auto it = std::ranges::find(evals.evalSets(), *selectedSetID, &EvalSet::id); it != evals.evalSets().end()) setPtr = &*it;

  State s;
  s.dataSource = EvalLinearDataSource::production;

  const bool inProgress = evals.isEvalRunInProgress();
  s.evalSets.reserve(evals.evalSets().size());
  for (const auto& es : evals.evalSets()) {
    const auto found = runsBySet.sets.find(es.id);
    // One shared empty entry stands in for a set without runs, so the reference below has
    // something lasting to bind to and no group is copied.
    static const EvalRunsBySet::Entry none;
    const auto& group = found != runsBySet.sets.end() ? found->second : none;
    const size_t n = es.items.size();
    State::EvalSetRow row;
    row.id = es.id;
    row.name = es.name;
    row.detail = !es.details.empty() ? es.details : fmt::format("{} eval item{}", n, n == 1 ? "" : "s");
    // Only the selected set can show as running. After that, a single failed run among all of a
    // set's runs marks it failed, even if a later one passed.
    row.status = inProgress && selectedSetID == es.id ? S::running
                 : group.count == 0                  ? S::queued
                 : group.anyFailure                  ? S::failed
                                                     : S::passed;
    row.runs = group.count;
    row.drift = int(group.firstHighViolations);
    row.score = group.firstScore;
    s.evalSets.push_back(std::move(row));
  }

  s.runs.reserve(ordered.size());
  for (const EvalRun* r : ordered) s.runs.push_back(runRow(*r, setPtr, now, searchIndexes));
  // Must follow the loop above, which marks the indexes in use. Run before it, this would find the
  // marks cleared by the last pass and discard indexes about to be reused.
  if (searchIndexes) searchIndexes->dropUnused();
  if (selectedSetID)
    for (const auto& job : evals.evalQueueJobs())
      if (job.evalSetID == *selectedSetID &&
          (job.status == EvalQueueJobStatus::pending || job.status == EvalQueueJobStatus::running))
        s.runs.push_back(queueRow(job, setPtr, now));

  const size_t snapshotCount =
      selectedSetID ? size_t(std::ranges::count(evals.evalSnapshots(), *selectedSetID, &EvalReplaySnapshot::evalSetID)) : 0;
  // Called once the queue rows are in, because the row count decides whether the board counts as
  // having no runs.
  s.emptyState = productionEmptyState(evals, setPtr, snapshotCount, s.runs.size());
  s.gates = gateRows(setPtr, run);
  s.evidence = evidenceRows(setPtr, run, item);
  s.activity = activityRows(evals, ordered, now);
  // Walks the newest twelve runs backwards so the series goes from oldest to newest: with 15 runs
  // it takes indexes 11 down to 0. The test happens before the decrement, so an empty list ends
  // the loop at once without the unsigned index wrapping.
  for (size_t i = std::min<size_t>(ordered.size(), 12); i-- > 0;) s.trendSeries.push_back(scoreFraction(*ordered[i]));
  if (run) s.qualityScore = scoreFraction(*run);

  s.workspaceName = "Zolva";
  s.workspaceDetail = appState.isReceiverRunning() ? "Live receiver" : "Local workspace";
  s.breadcrumbSetName = setPtr ? setPtr->name : "Evals";
  s.selectedSetID = selectedSetID;
  if (run) s.selectedRunID = run->id;
  s.selectedItemID = selection.selectedItemID;
  const int active = viewModel.activeQueueCount();
  s.queueCount = active;
  s.snapshotCount = int(snapshotCount);
  s.isRunInProgress = evals.isEvalRunInProgress();
  s.isQueuePaused = evals.isEvalQueuePaused.get();
  auto& a = s.actionAvailability;
  a.canStartRun = setPtr && !setPtr->items.empty() && !evals.isEvalRunInProgress();
  // Pausing needs an unpaused queue with active jobs, while resuming needs only a paused one, so a
  // paused queue can be resumed even when empty.
  a.canPauseQueue = !s.isQueuePaused && active > 0;
  a.canResumeQueue = s.isQueuePaused;
  a.canSaveGates = setPtr != nullptr;
  a.canExportRun = run != nullptr;
  a.canRevealArtifacts = false;
  a.commentComposerMessage = "Comments and notes are disabled until eval annotations are persisted.";
  return s;
}

}  // namespace skorvel
