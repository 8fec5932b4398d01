/*
 * Formats small texts for the workspace's rows, filters the run rows, and fills the sample
 * snapshot. Filtering has one implementation, which yields indices into `runs`; the variant that
 * returns rows copies from those indices, so the two cannot disagree. The same percentage text
 * serves display and search, so a user can find a run by the score as it is written.
 */
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"

#include <cmath>

#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"

namespace skorvel {

namespace pf = platform::foundation;

namespace evaltexts {

std::string relative(double elapsed) {
  // Written as a negated comparison so that NaN, for which every comparison is false, ends here
  // along with negative times.
  if (!(elapsed >= 0)) return "0s ago";
  if (elapsed < 60) return std::to_string(std::int64_t(elapsed)) + "s ago";
  const double minutes = std::floor(elapsed / 60);
  // Infinity and huge values must be caught before the cast below, which is undefined for a double
  // outside the integer's range.
  if (!std::isfinite(minutes) || minutes > 9e15) return "0s ago";
  const auto m = std::int64_t(minutes);
  if (m <= 59) return std::to_string(m) + "m ago";
  // Each unit is cut down, not rounded: 3700 seconds are 61 minutes and give "1h ago"; 1439
  // minutes still give "23h ago", and 1440 give "1d ago".
  if (m <= 1439) return std::to_string(m / 60) + "h ago";
  return std::to_string(m / 1440) + "d ago";
}

std::string wholePercent(double fraction) {
  const auto whole = pf::checkedInt64(fraction * 100);
  return std::to_string(whole.value_or(0));
}

}  // namespace evaltexts

namespace {

bool statusPasses(EvalLinearRunStatusFilter filter, EvalLinearStatus status) {
  switch (filter) {
    case EvalLinearRunStatusFilter::all: return true;
    case EvalLinearRunStatusFilter::failed: return status == EvalLinearStatus::failed;
    case EvalLinearRunStatusFilter::running: return status == EvalLinearStatus::running;
    case EvalLinearRunStatusFilter::queued: return status == EvalLinearStatus::queued;
    case EvalLinearRunStatusFilter::passed: return status == EvalLinearStatus::passed;
  }
  return true;
}

// Only `text` is lowercased here, so the caller must pass a query that already is; an uppercase
// letter left in it would hinder the match.
bool contains(std::string_view text, const std::string& lowerQuery) {
  return pf::lowercased(text).find(lowerQuery) != std::string::npos;
}

bool matches(const EvalLinearWorkspaceState::RunRow& row, const std::string& q) {
  for (std::string_view text : {std::string_view(row.id), std::string_view(row.evaluator), std::string_view(row.suite),
                                std::string_view(row.runtime), std::string_view(row.model), std::string_view(row.latency),
                                std::string_view(row.started)})
    if (contains(text, q)) return true;
  // Numbers are searched as their decimal text, so "8" finds a row with 18 issues, and "87" finds
  // a score of 0.875.
  if (contains(std::to_string(row.issues), q) || contains(evaltexts::wholePercent(row.score), q)) return true;
  for (const auto& id : row.itemIDs)
    if (contains(id, q)) return true;
  for (const auto& text : row.searchableText)
    if (contains(text, q)) return true;
  // Searched without lowercasing, as the index is stored that way. The NUL after each text keeps
  // an ordinary query from matching across the end of one text and the start of the next.
  return row.searchIndex && row.searchIndex->find(q) != std::string::npos;
}

}  // namespace

std::vector<EvalLinearWorkspaceState::RunRow> EvalLinearWorkspaceState::filteredRuns(EvalLinearRunStatusFilter statusFilter,
                                                                                     bool issuesOnly,
                                                                                     std::string_view query) const {
  std::vector<RunRow> kept;
  // The indices hold only while `runs` is unchanged; the copied rows stay valid on their own and
  // share their search index with the originals.
  for (size_t i : filteredRunIndices(statusFilter, issuesOnly, query)) kept.push_back(runs[i]);
  return kept;
}

std::vector<size_t> EvalLinearWorkspaceState::filteredRunIndices(EvalLinearRunStatusFilter statusFilter, bool issuesOnly,
                                                                 std::string_view query) const {
  // Normalised once for all rows. A query of nothing but whitespace becomes empty and then filters
  // nothing out.
  const std::string q = pf::lowercased(pf::trimWhitespace(query));
  std::vector<size_t> kept;
  kept.reserve(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    const auto& row = runs[i];
    if (!statusPasses(statusFilter, row.status)) continue;
    if (issuesOnly && row.issues <= 0) continue;
    if (!q.empty() && !matches(row, q)) continue;
    kept.push_back(i);
  }
  return kept;
}

EvalLinearWorkspaceState EvalLinearWorkspaceState::preview() {
  using S = EvalLinearStatus;
  EvalLinearWorkspaceState s;
  s.dataSource = EvalLinearDataSource::preview;
  s.workspaceName = "Zolva";
  s.workspaceDetail = "Dava iOS - Starter";
  s.breadcrumbSetName = "Release Gate";
  s.selectedSetID = "release";
  s.selectedRunID = "run-8241";
  // The rows come one for one from the evaluation preview tables, so every evaluation design
  // shows the same sample content.
  auto status = [](EvaluationRunStatus st) {
    switch (st) {
      case EvaluationRunStatus::passed: return S::passed;
      case EvaluationRunStatus::failed: return S::failed;
      case EvaluationRunStatus::queued: return S::queued;
      case EvaluationRunStatus::running: return S::running;
    }
    return S::queued;
  };
  for (const auto& set : EvaluationPreviewData::evalSets())
    s.evalSets.push_back({set.id, set.name, set.detail, status(set.status), set.runs, set.drift, set.score});
  for (const auto& run : EvaluationPreviewData::runs()) {
    // Filled by position, so the order must follow the fields of `RunRow`; the three empty values
    // at the end are the item ids, the searchable texts and the search index.
    RunRow r{run.id, run.evaluator, run.suite, status(run.status), run.score, run.latency, run.runtime, run.model,
             run.started, run.issues, {}, {}, {}};
    r.searchableText = {run.evaluator, run.suite};
    s.runs.push_back(std::move(r));
  }
  for (const auto& gate : EvaluationPreviewData::gates())
    s.gates.push_back({gate.id, gate.title, gate.detail, status(gate.status), gate.value});
  // The two empty optionals are the item and the source trace: sample evidence is linked to
  // neither.
  for (const auto& note : EvaluationPreviewData::evidence())
    s.evidence.push_back({note.id, std::nullopt, std::nullopt, note.title, note.body, status(note.tone)});
  for (const auto& entry : EvaluationPreviewData::activity())
    s.activity.push_back({entry.id, entry.title, entry.detail, entry.time, entry.tint});
  s.trendSeries = {0.64, 0.70, 0.68, 0.74, 0.79, 0.77, 0.84, 0.81, 0.87, 0.82, 0.89, 0.86};
  // This and the counts below are set by hand, not derived from the rows or the trend, whose last
  // point is 0.86.
  s.qualityScore = 0.82;
  s.queueCount = 1;
  s.snapshotCount = 1;
  // By position: start, pause, save gates and export are offered, while resume and reveal
  // artifacts are not.
  s.actionAvailability = {true, true, false, true, true, false, "Preview composer"};
  return s;
}

}  // namespace skorvel
