#include <algorithm>
#include <cctype>
#include <cmath>

#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearInboxVariant.h"

namespace skorvel {

namespace {

std::string inboxActivityTitle(const std::vector<EvaluationActivityPreview>& activity, std::string_view id, std::string fallback) {
  for (const auto& entry : activity)
    if (entry.id == id) return entry.title;
  return fallback;
}

std::vector<EvaluationRunPreview> inboxRunsByID(std::initializer_list<std::string_view> ids) {
  std::vector<EvaluationRunPreview> found;
  for (const auto id : ids)
    for (const auto& run : EvaluationPreviewData::runs())
      if (run.id == id) found.push_back(run);
  return found;
}

}  // namespace

std::string_view rawValue(InboxFilter filter) {
  switch (filter) {
    case InboxFilter::unread: return "unread";
    case InboxFilter::all: return "all";
    case InboxFilter::snoozed: return "snoozed";
  }
  return "unread";
}

std::string_view displayText(InboxFilter filter) {
  switch (filter) {
    case InboxFilter::unread: return "Unread";
    case InboxFilter::all: return "All";
    case InboxFilter::snoozed: return "Snoozed";
  }
  return "Unread";
}

std::string_view rawValue(InboxSection section) { return section == InboxSection::today ? "TODAY" : "EARLIER"; }

std::vector<InboxItem> InboxItem::makeAll(const std::vector<EvaluationActivityPreview>& activity) {
  const auto& evidence = EvaluationPreviewData::evidence();
  using T = InboxTone;
  using S = InboxSection;
  auto item = [&](std::string id, S section, T tone, std::string toneLabel, std::string icon, std::string when, std::string title,
                  std::string body, std::string suite, std::string evaluator, std::string runID, std::string runtime, std::string model,
                  std::vector<EvaluationRunPreview> runs, std::string summary) {
    return InboxItem{.id = std::move(id),
                     .title = std::move(title),
                     .body = std::move(body),
                     .suite = std::move(suite),
                     .evaluator = std::move(evaluator),
                     .runID = std::move(runID),
                     .runtime = std::move(runtime),
                     .model = std::move(model),
                     .when = std::move(when),
                     .tone = tone,
                     .toneLabel = std::move(toneLabel),
                     .trailingIcon = std::move(icon),
                     .summary = std::move(summary),
                     .evidence = evidence,
                     .runs = std::move(runs),
                     .section = section};
  };
  return {
      item("in-1", S::today, T::danger, "Failed", "bell", "2m", inboxActivityTitle(activity, "act-2", "Release gate failed"),
           "3 gates need attention \u00b7 run-8241", "Release Gate", "Grounding", "run-8241", "OpenClaw", "gpt-4.1-mini",
           inboxRunsByID({"run-8241", "run-8238"}),
           "Release Gate failed because the Grounding evaluator regressed by 0.04 against the last green run, and P95 latency is 220 ms "
           "above the configured budget. Drift on the citation evaluator is now warning on three of four shards."),
      item("in-2", S::today, T::info, "Replay", "arrow.triangle.2.circlepath", "1m",
           inboxActivityTitle(activity, "act-1", "Replay run completed"), "candidate v42 vs baseline v39 \u00b7 6 regressions", "Replay",
           "Replay", "rr-41", "MLX", "qwen2.5", inboxRunsByID({"run-8239", "run-8238"}),
           "Replay rr-41 finished in 7m12s. Candidate v42 improved tool-call ordering on 12 cases but regressed source attribution on 6 "
           "of 96, which is what is dragging the gate score below 0.86."),
      item("in-3", S::today, T::warning, "Drift", "waveform.path.ecg", "12m", "Grounding evaluator drifting",
           "3rd warning in 24h \u00b7 run-8241", "Release Gate", "Grounding", "run-8241", "OpenClaw", "gpt-4.1-mini",
           inboxRunsByID({"run-8241"}),
           "Drift signal on the grounding evaluator crossed the warning threshold for the third time in 24 hours. Score variance on "
           "the held-out shard is now 2.1\u00d7 the trailing average."),
      item("in-4", S::today, T::info, "Running", "play.circle", "4m", "Safety evaluator running",
           "Safety Regression \u00b7 1 issue surfaced so far", "Safety Regression", "Safety", "run-8240", "Core ML", "llama-3.2",
           inboxRunsByID({"run-8240"}),
           "Safety regression evaluator is mid-run on 24 of 96 production traces. One borderline case has been flagged for manual "
           "triage; no high-severity issues have been recorded."),
      item("in-5", S::today, T::neutral, "Queued", "clock", "queued", "Latency evaluator queued",
           "Latency Budget \u00b7 OpenClaw gateway \u00b7 pending", "Latency Budget", "Latency", "run-8237", "Gateway", "auto",
           inboxRunsByID({"run-8237"}),
           "Latency Budget evaluator is waiting on a free OpenClaw worker. Two prior runs already exceeded the budget, so this one is "
           "marked at-risk before it starts."),
      item("in-6", S::today, T::success, "Passed", "checkmark.seal", "8m", inboxActivityTitle(activity, "act-3", "Safety evaluator passed"),
           "0 high-severity issues \u00b7 run-8240", "Safety Regression", "Safety", "run-8240", "Core ML", "llama-3.2",
           inboxRunsByID({"run-8240", "run-8236"}),
           "Safety evaluator passed across all 96 traces with zero high-severity findings. Two medium-severity regressions remain open "
           "for follow-up but do not block the release gate."),
      item("in-7", S::earlier, T::danger, "Failed", "bell.slash", "24m", "Citation regressed on Release Gate",
           "Score 0.78 \u00b7 4 issues \u00b7 run-8238", "Release Gate", "Citation", "run-8238", "Ollama", "mistral",
           inboxRunsByID({"run-8238", "run-8241"}),
           "Citation evaluator dropped to 0.78 on the Release Gate suite. Source attribution failures are concentrated in long-context "
           "cases (>3.5k tokens)."),
      item("in-8", S::earlier, T::success, "Passed", "checkmark.seal", "41m", "Instruction Fit gate passed",
           "Score 0.93 \u00b7 0 issues \u00b7 run-8236", "Release Gate", "Instruction Fit", "run-8236", "Core ML", "gemma-3",
           inboxRunsByID({"run-8236"}),
           "Instruction Fit evaluator passed at 0.93 \u2014 the highest score recorded against this suite this week. No regressions "
           "worth investigating."),
      item("in-9", S::earlier, T::info, "Promoted", "tray.full", "19m", inboxActivityTitle(activity, "act-4", "New eval set promoted"),
           "from incident inc_2781 \u00b7 4 traces", "Grounding", "Grounding", "set-grounding", "\u2014", "auto",
           inboxRunsByID({"run-8239"}),
           "A new eval set was promoted directly from incident inc_2781. Four pinned traces are now part of the Grounding suite and "
           "will run on every release candidate."),
      item("in-10", S::earlier, T::success, "Passed", "archivebox", "1h", "Tool Use evaluator passed",
           "Score 0.96 \u00b7 0 issues \u00b7 run-8239", "Tool Use Accuracy", "Tool Use", "run-8239", "MLX", "qwen2.5",
           inboxRunsByID({"run-8239"}),
           "Tool Use Accuracy evaluator passed cleanly on the replay candidate. The new tool selection heuristic appears to be holding "
           "up."),
  };
}

std::string inboxAgeText(std::string_view when) {
  std::size_t digits = 0;
  while (digits < when.size() && std::isdigit(static_cast<unsigned char>(when[digits]))) ++digits;
  const bool isAge = digits > 0 && digits + 1 == when.size() && std::string_view("smhd").find(when.back()) != std::string_view::npos;
  return isAge ? std::string(when) + " ago" : std::string(when);
}

std::vector<EvaluationRunPreview> inboxShownRuns(const std::vector<EvaluationRunPreview>& runs) {
  return {runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(runs.size(), 2))};
}

double inboxScoreFill(double score) {
  if (std::isnan(score)) return 60;
  return std::clamp(score, 0.0, 1.0) * 60;
}

std::string inboxScoreText(double score) {
  if (!std::isfinite(score)) return "0";
  return std::to_string(static_cast<long long>(std::clamp(score * 100, -1e15, 1e15)));
}

const InboxItem* EvalLinearInboxVariant::selectedItem(const std::vector<InboxItem>& items, std::string_view selectedID) {
  for (const auto& item : items)
    if (item.id == selectedID) return &item;
  return items.empty() ? nullptr : &items.front();
}

}  // namespace skorvel
