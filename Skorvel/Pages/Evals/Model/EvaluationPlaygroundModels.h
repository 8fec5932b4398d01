#pragma once
// The fixed sample content every evaluation design shows (the design playground's and the Evals
// page's preview): sets, runs, gates, evidence notes, the global navigation and the replay
// activity. Built once, never changed, never loaded or saved.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Color.h"

namespace skorvel {

// The state of a set, run or gate; the raw value is the label the designs show.
enum class EvaluationRunStatus { passed, failed, queued, running };

std::string_view rawValue(EvaluationRunStatus status);
// "Passed" gives passed; any other text (even "passed") gives none.
std::optional<EvaluationRunStatus> evaluationRunStatus(std::string_view raw);

// The workspace tabs; the raw value is the tab's label.
enum class EvaluationPreviewTab { runs, definitions, replay, gates, trends };

inline constexpr std::array kEvaluationPreviewTabs{EvaluationPreviewTab::runs, EvaluationPreviewTab::definitions,
                                                   EvaluationPreviewTab::replay, EvaluationPreviewTab::gates,
                                                   EvaluationPreviewTab::trends};
std::string_view rawValue(EvaluationPreviewTab tab);
std::optional<EvaluationPreviewTab> evaluationPreviewTab(std::string_view raw);

struct EvaluationNavItem {
  std::string id;
  std::string title;
  std::string icon;  // a symbol name
  friend bool operator==(const EvaluationNavItem&, const EvaluationNavItem&) = default;
};

struct EvaluationSetPreview {
  std::string id;
  std::string name;
  std::string detail;  // where its traces come from
  EvaluationRunStatus status;
  int runs;
  int drift;     // drift warnings
  double score;  // 0.82 is 82 %
  friend bool operator==(const EvaluationSetPreview&, const EvaluationSetPreview&) = default;
};

struct EvaluationRunPreview {
  std::string id;
  std::string evaluator;
  std::string suite;  // the name of the set it ran in
  EvaluationRunStatus status;
  double score;
  std::string latency;  // display text: "1.42s", "pending"
  std::string runtime;
  std::string model;
  std::string started;  // display text: "2m ago", "queued"
  int issues;
  friend bool operator==(const EvaluationRunPreview&, const EvaluationRunPreview&) = default;
};

struct EvaluationGatePreview {
  std::string id;
  std::string title;
  std::string detail;  // the rule
  EvaluationRunStatus status;
  std::string value;  // the observed value as display text
  friend bool operator==(const EvaluationGatePreview&, const EvaluationGatePreview&) = default;
};

struct EvaluationEvidencePreview {
  std::string id;
  std::string title;
  std::string body;
  EvaluationRunStatus tone;  // whose colour the note takes
  friend bool operator==(const EvaluationEvidencePreview&, const EvaluationEvidencePreview&) = default;
};

struct EvaluationActivityPreview {
  std::string id;
  std::string title;
  std::string detail;
  std::string time;  // display text of its age: "1m"
  platform::ui::Color tint;
  friend bool operator==(const EvaluationActivityPreview&, const EvaluationActivityPreview&) = default;
};

// The tables in display order. Each is built once, on first use (safe from any thread).
namespace EvaluationPreviewData {
const std::vector<EvaluationSetPreview>& evalSets();
const std::vector<EvaluationRunPreview>& runs();
const std::vector<EvaluationGatePreview>& gates();
const std::vector<EvaluationEvidencePreview>& evidence();
const std::vector<EvaluationNavItem>& nav();
const std::vector<EvaluationActivityPreview>& activity();
}  // namespace EvaluationPreviewData

}  // namespace skorvel
