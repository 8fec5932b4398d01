#pragma once
// The inbox mock: ten evaluation notifications under "TODAY" and "EARLIER" beside the detail of the
// selected one (status, AI summary, evidence, linked runs, a reply look-alike). A click selects a
// row; the filter pills only move their highlight and the buttons do nothing.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"

namespace skorvel {

enum class InboxFilter { unread, all, snoozed };
inline constexpr InboxFilter kInboxFilters[] = {InboxFilter::unread, InboxFilter::all, InboxFilter::snoozed};
std::string_view rawValue(InboxFilter filter);     // "unread"
std::string_view displayText(InboxFilter filter);  // "Unread"

enum class InboxSection { today, earlier };
std::string_view rawValue(InboxSection section);  // "TODAY"

enum class InboxTone { success, danger, warning, info, neutral };

struct InboxItem {
  std::string id;
  std::string title;
  std::string body;
  std::string suite;
  std::string evaluator;
  std::string runID;
  std::string runtime;
  std::string model;
  std::string when;
  InboxTone tone = InboxTone::neutral;
  std::string toneLabel;
  std::string trailingIcon;
  std::string summary;
  std::vector<EvaluationEvidencePreview> evidence;
  std::vector<EvaluationRunPreview> runs;
  InboxSection section = InboxSection::today;

  // The ten sample notifications. Four titles are activity titles looked up by id ("act-1" to
  // "act-4"); an activity missing from `activity` leaves the sample's own text.
  static std::vector<InboxItem> makeAll(const std::vector<EvaluationActivityPreview>& activity);
  static std::vector<InboxItem> makeAll() { return makeAll(EvaluationPreviewData::activity()); }
};

// " ago" follows an age only (digits, then s, m, h or d): "2m ago", but "queued".
std::string inboxAgeText(std::string_view when);
// The linked runs the detail shows: the first two.
std::vector<EvaluationRunPreview> inboxShownRuns(const std::vector<EvaluationRunPreview>& runs);
// The linked run's bar: score in 0...1 times 60; 60 when not a number.
double inboxScoreFill(double score);
// The score as a whole percentage, truncated toward zero.
std::string inboxScoreText(double score);

struct EvalLinearInboxVariant {
  struct State {
    std::string selectedID;
    InboxFilter filter = InboxFilter::unread;
  };
  std::vector<InboxItem> items = InboxItem::makeAll();

  State makeState() const { return {.selectedID = items.empty() ? std::string() : items.front().id}; }
  // The item with that id, else the first item; none when there are no items.
  static const InboxItem* selectedItem(const std::vector<InboxItem>& items, std::string_view selectedID);

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

struct InboxDetailPane {
  InboxItem item;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
