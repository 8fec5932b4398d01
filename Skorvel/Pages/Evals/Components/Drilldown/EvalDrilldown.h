#pragma once
// The drill-down of one evaluated item: its issues (gate violations, request and response quality
// issues) most severe first, the selected issue with the evidence lines highlighted in the text it
// points into, its output's diff against a baseline, and the item detail that switches between
// evidence and diff. The caller owns the selected issue.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Evals/EvalModels.h"

namespace skorvel {

struct EvalIssueRow {
  struct IssueItem {
    std::string id;
    std::string title;
    EvalViolationSeverity severity = EvalViolationSeverity::low;
    std::string source;  // "gate", "request" or "response"
    int evidenceCount = 0;
  };
  IssueItem issue;
  bool isSelected = false;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct EvalIssueListView {
  std::vector<EvalIssueRow::IssueItem> issues;
  std::optional<std::string> selectedIssueID;
  std::function<void(std::optional<std::string>)> onSelect;
  // Most severe first, then gate, request, response, anything else; ties keep their order.
  static std::vector<EvalIssueRow::IssueItem> sortedIssues(std::vector<EvalIssueRow::IssueItem> issues);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// Numbered lines of a text, the lines in `highlightRanges` (0-based, half-open) tinted.
struct EvalEvidenceTextView {
  std::string text;
  std::vector<std::pair<std::int64_t, std::int64_t>> highlightRanges;
  std::string title;
  // The text split at every line feed only.
  static std::vector<std::string_view> lines(std::string_view text);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct EvalEvidencePanel {
  EvalRunItemResult itemResult;
  platform::ui::Binding<std::optional<std::string>> selectedIssueID;

  struct SelectedIssueDetail {
    std::string title, detail, recommendation;
    std::optional<std::string> evidenceText;
    std::vector<std::pair<std::int64_t, std::int64_t>> highlightRanges;
  };
  static std::vector<EvalIssueRow::IssueItem> issues(const EvalRunItemResult& item);
  static std::optional<SelectedIssueDetail> selectedIssue(const EvalRunItemResult& item, const std::optional<std::string>& id);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct EvalDiffBlockRow {
  EvalItemDiffBlock block;
  // "L3-7" for the half-open range [2, 7); nothing for an empty range.
  static std::optional<std::string> rangeText(const std::optional<EvalLineRange>& range);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct EvalDiffPanel {
  std::optional<EvalItemDiffSummary> diffSummary;
  static std::string formatDelta(std::optional<double> percent);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct EvalRunItemDetailView {
  enum class DetailMode { evidence, diff };
  EvalRunItemResult item;
  std::optional<EvalItemDiffSummary> diffSummary;
  platform::ui::Binding<std::optional<std::string>> selectedIssueID;

  struct State {
    DetailMode detailMode = DetailMode::evidence;
  };
  // "—" without a value; "%.0fms" below 1000 ms, else "%.1fs".
  static std::string formatDuration(std::optional<double> milliseconds);
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
