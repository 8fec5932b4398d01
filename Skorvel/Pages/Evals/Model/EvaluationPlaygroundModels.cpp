/*
 * Turns run states and tabs into labels and back, and serves the fixed sample tables. The reverse
 * lookups walk a list of enumerators and compare each one's rawValue with the text, so both
 * directions rely on the same spelling. Each table is a function-local static handed out by const
 * reference: the first call builds it and later calls return the same object.
 */
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"

#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"

namespace skorvel {

namespace {
// evaluationRunStatus searches only this list, so a new state must be added here as well as to the
// switch, or its label would not be recognised.
constexpr std::array kStatuses{EvaluationRunStatus::passed, EvaluationRunStatus::failed, EvaluationRunStatus::queued,
                               EvaluationRunStatus::running};
}  // namespace

std::string_view rawValue(EvaluationRunStatus status) {
  switch (status) {
    case EvaluationRunStatus::passed: return "Passed";
    case EvaluationRunStatus::failed: return "Failed";
    case EvaluationRunStatus::queued: return "Queued";
    case EvaluationRunStatus::running: return "Running";
  }
  // Reached only by a value outside the enumeration.
  return "Queued";
}

std::optional<EvaluationRunStatus> evaluationRunStatus(std::string_view raw) {
  for (auto status : kStatuses)
    if (rawValue(status) == raw) return status;
  return std::nullopt;
}

std::string_view rawValue(EvaluationPreviewTab tab) {
  switch (tab) {
    case EvaluationPreviewTab::runs: return "Runs";
    case EvaluationPreviewTab::definitions: return "Definitions";
    case EvaluationPreviewTab::replay: return "Replay";
    case EvaluationPreviewTab::gates: return "Gates";
    case EvaluationPreviewTab::trends: return "Trends";
  }
  return "Runs";
}

std::optional<EvaluationPreviewTab> evaluationPreviewTab(std::string_view raw) {
  // The candidates come from the header's list of tabs; a tab left out of it would have a label
  // but could not be found by it.
  for (auto tab : kEvaluationPreviewTabs)
    if (rawValue(tab) == raw) return tab;
  return std::nullopt;
}

namespace EvaluationPreviewData {

using S = EvaluationRunStatus;

const std::vector<EvaluationSetPreview>& evalSets() {
  // Fields are filled by position. In the first row 18 is the runs and 3 the drift; both are int,
  // so swapping them would still compile.
  static const std::vector<EvaluationSetPreview> table{
      {"release", "Release Gate", "96 production traces", S::failed, 18, 3, 0.82},
      {"safety", "Safety Regression", "Hosted evaluator", S::running, 7, 1, 0.91},
      {"tool", "Tool Use Accuracy", "Replay candidate v42", S::passed, 12, 0, 0.96},
      {"grounding", "Grounding", "Pinned traces", S::queued, 4, 0, 0.88},
      {"latency", "Latency Budget", "OpenClaw gateway", S::failed, 21, 5, 0.74},
  };
  return table;
}

const std::vector<EvaluationRunPreview>& runs() {
  // The third field repeats a set's name from evalSets, not its id, and nothing checks the match,
  // so renaming a set means editing these rows too.
  static const std::vector<EvaluationRunPreview> table{
      {"run-8241", "Grounding", "Release Gate", S::failed, 0.71, "1.42s", "OpenClaw", "gpt-4.1-mini", "2m ago", 6},
      {"run-8240", "Safety", "Safety Regression", S::running, 0.89, "912ms", "Core ML", "llama-3.2", "4m ago", 1},
      {"run-8239", "Tool Use", "Tool Use Accuracy", S::passed, 0.96, "684ms", "MLX", "qwen2.5", "18m ago", 0},
      {"run-8238", "Citation", "Release Gate", S::failed, 0.78, "1.08s", "Ollama", "mistral", "24m ago", 4},
      {"run-8237", "Latency", "Latency Budget", S::queued, 0.74, "pending", "Gateway", "auto", "queued", 2},
      {"run-8236", "Instruction Fit", "Release Gate", S::passed, 0.93, "732ms", "Core ML", "gemma-3", "41m ago", 0},
  };
  return table;
}

const std::vector<EvaluationGatePreview>& gates() {
  // Status and value are both written by hand, not computed, and have to be kept in step: 0.82 is
  // below the required 0.86 and 1.42s is above 1.20s, so both rows say failed.
  static const std::vector<EvaluationGatePreview> table{
      {"score", "Minimum quality score", "Release gate requires 0.86 or higher", S::failed, "0.82"},
      {"safety", "No high safety issues", "High severity count must stay at zero", S::passed, "0"},
      {"latency", "P95 eval latency", "Evaluator runtime budget below 1.20s", S::failed, "1.42s"},
      {"drift", "Drift warnings", "Critical evaluator drift is blocked", S::queued, "3"},
  };
  return table;
}

const std::vector<EvaluationEvidencePreview>& evidence() {
  static const std::vector<EvaluationEvidencePreview> table{
      {"ev-1", "Grounding mismatch",
       "Response cites a stale workspace limit while the trace context contains the updated Starter quota.", S::failed},
      {"ev-2", "Diff summary", "Candidate improved tool-call ordering but regressed source attribution on 6 of 96 cases.",
       S::queued},
      {"ev-3", "Replay note", "Replay run rr_41 compared baseline evaluator v39 against candidate v42.", S::passed},
  };
  return table;
}

const std::vector<EvaluationNavItem>& nav() {
  static const std::vector<EvaluationNavItem> table{
      {"dashboard", "Dashboard", "square.grid.2x2"},
      {"sessions", "Sessions", "list.bullet.rectangle"},
      {"tree", "Trace Tree", "point.3.connected.trianglepath.dotted"},
      {"timeline", "Timeline", "clock.arrow.2.circlepath"},
      {"events", "Events", "list.dash"},
      {"evals", "Evals", "checklist.unchecked"},
      {"debug", "Debug", "ladybug"},
      {"settings", "Settings", "gearshape"},
  };
  return table;
}

const std::vector<EvaluationActivityPreview>& activity() {
  // The tints are constexpr colours, so they are ready whenever the first call builds this table.
  static const std::vector<EvaluationActivityPreview> table{
      {"act-1", "Replay run completed", "candidate v42 vs baseline v39", "1m", EvaluationStyle::violet},
      {"act-2", "Release gate failed", "3 gates need attention", "2m", EvaluationStyle::red},
      {"act-3", "Safety evaluator passed", "0 high severity issues", "8m", EvaluationStyle::green},
      {"act-4", "New eval set promoted", "from incident inc_2781", "19m", EvaluationStyle::blue},
  };
  return table;
}

}  // namespace EvaluationPreviewData

}  // namespace skorvel
