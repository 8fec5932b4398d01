#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"

#include <cmath>

#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"

namespace skorvel {

namespace pf = platform::foundation;

namespace evaltexts {

std::string relative(double elapsed) {
  if (!(elapsed >= 0)) return "0s ago";
  if (elapsed < 60) return std::to_string(std::int64_t(elapsed)) + "s ago";
  const double minutes = std::floor(elapsed / 60);
  if (!std::isfinite(minutes) || minutes > 9e15) return "0s ago";
  const auto m = std::int64_t(minutes);
  if (m <= 59) return std::to_string(m) + "m ago";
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

bool contains(std::string_view text, const std::string& lowerQuery) {
  return pf::lowercased(text).find(lowerQuery) != std::string::npos;
}

bool matches(const EvalLinearWorkspaceState::RunRow& row, const std::string& q) {
  for (std::string_view text : {std::string_view(row.id), std::string_view(row.evaluator), std::string_view(row.suite),
                                std::string_view(row.runtime), std::string_view(row.model), std::string_view(row.latency),
                                std::string_view(row.started)})
    if (contains(text, q)) return true;
  if (contains(std::to_string(row.issues), q) || contains(evaltexts::wholePercent(row.score), q)) return true;
  for (const auto& id : row.itemIDs)
    if (contains(id, q)) return true;
  for (const auto& text : row.searchableText)
    if (contains(text, q)) return true;
  return row.searchIndex && row.searchIndex->find(q) != std::string::npos;
}

}  // namespace

std::vector<EvalLinearWorkspaceState::RunRow> EvalLinearWorkspaceState::filteredRuns(EvalLinearRunStatusFilter statusFilter,
                                                                                     bool issuesOnly,
                                                                                     std::string_view query) const {
  std::vector<RunRow> kept;
  for (size_t i : filteredRunIndices(statusFilter, issuesOnly, query)) kept.push_back(runs[i]);
  return kept;
}

std::vector<size_t> EvalLinearWorkspaceState::filteredRunIndices(EvalLinearRunStatusFilter statusFilter, bool issuesOnly,
                                                                 std::string_view query) const {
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
  s.evalSets = {
      {"release", "Release Gate", "96 production traces", S::failed, 18, 3, 0.82},
      {"safety", "Safety Regression", "Hosted evaluator", S::running, 7, 1, 0.91},
      {"tool", "Tool Use Accuracy", "Replay candidate v42", S::passed, 12, 0, 0.96},
      {"grounding", "Grounding", "Pinned traces", S::queued, 4, 0, 0.88},
      {"latency", "Latency Budget", "OpenClaw gateway", S::failed, 21, 5, 0.74},
  };
  auto run = [](std::string id, std::string evaluator, std::string suite, S status, double score, std::string latency,
                std::string runtime, std::string model, std::string started, int issues) {
    RunRow r{std::move(id), evaluator, suite, status, score, std::move(latency), std::move(runtime), std::move(model),
             std::move(started), issues, {}, {}, {}};
    r.searchableText = {std::move(evaluator), std::move(suite)};
    return r;
  };
  s.runs = {
      run("run-8241", "Grounding", "Release Gate", S::failed, 0.71, "1.42s", "OpenClaw", "gpt-4.1-mini", "2m ago", 6),
      run("run-8240", "Safety", "Safety Regression", S::running, 0.89, "912ms", "Core ML", "llama-3.2", "4m ago", 1),
      run("run-8239", "Tool Use", "Tool Use Accuracy", S::passed, 0.96, "684ms", "MLX", "qwen2.5", "18m ago", 0),
      run("run-8238", "Citation", "Release Gate", S::failed, 0.78, "1.08s", "Ollama", "mistral", "24m ago", 4),
      run("run-8237", "Latency", "Latency Budget", S::queued, 0.74, "pending", "Gateway", "auto", "queued", 2),
      run("run-8236", "Instruction Fit", "Release Gate", S::passed, 0.93, "732ms", "Core ML", "gemma-3", "41m ago", 0),
  };
  s.gates = {
      {"score", "Minimum quality score", "Release gate requires 0.86 or higher", S::failed, "0.82"},
      {"safety", "No high safety issues", "High severity count must stay at zero", S::passed, "0"},
      {"latency", "P95 eval latency", "Evaluator runtime budget below 1.20s", S::failed, "1.42s"},
      {"drift", "Drift warnings", "Critical evaluator drift is blocked", S::queued, "3"},
  };
  s.evidence = {
      {"ev-1", std::nullopt, std::nullopt, "Grounding mismatch",
       "Response cites a stale workspace limit while the trace context contains the updated Starter quota.", S::failed},
      {"ev-2", std::nullopt, std::nullopt, "Diff summary",
       "Candidate improved tool-call ordering but regressed source attribution on 6 of 96 cases.", S::queued},
      {"ev-3", std::nullopt, std::nullopt, "Replay note",
       "Replay run rr_41 compared baseline evaluator v39 against candidate v42.", S::passed},
  };
  s.activity = {
      {"act-1", "Replay run completed", "candidate v42 vs baseline v39", "1m", EvaluationStyle::violet},
      {"act-2", "Release gate failed", "3 gates need attention", "2m", EvaluationStyle::red},
      {"act-3", "Safety evaluator passed", "0 high severity issues", "8m", EvaluationStyle::green},
      {"act-4", "New eval set promoted", "from incident inc_2781", "19m", EvaluationStyle::blue},
  };
  s.trendSeries = {0.64, 0.70, 0.68, 0.74, 0.79, 0.77, 0.84, 0.81, 0.87, 0.82, 0.89, 0.86};
  s.qualityScore = 0.82;
  s.queueCount = 1;
  s.snapshotCount = 1;
  s.actionAvailability = {true, true, false, true, true, false, "Preview composer"};
  return s;
}

}  // namespace skorvel
