#pragma once
// The report of what changed since the last release-gate cycle: an app bar with the two cycles,
// four headline cards, the story, the evaluator score deltas (sortable, rows light under the
// pointer), the eval sets that flipped, what is new, what was resolved and a full-diff link.
// Every figure is fixed; only the sort order and the hover highlights change.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"

namespace skorvel {

namespace CycleDiffData {

struct HeadlineKPI {
  std::string id;
  std::string eyebrow;
  std::string prev;
  std::string curr;
  double deltaValue = 0;
  std::string deltaFormat;
  bool good = true;
  std::vector<double> trend;
};
const std::vector<HeadlineKPI>& headline();

struct EvaluatorDelta {
  std::string id;
  std::string name;
  std::string suite;
  double prev = 0;
  double curr = 0;
};
const std::vector<EvaluatorDelta>& evaluators();

enum class StoryTone { good, bad, watch };
struct StoryBullet {
  std::string id;
  StoryTone tone = StoryTone::good;
  std::string headline;
  std::string body;
};
const std::vector<StoryBullet>& story();

enum class FlipKind { passingToFailing, failingToPassing };
struct StatusFlip {
  std::string id;
  std::string name;
  double prevScore = 0;
  double currScore = 0;
  FlipKind kind = FlipKind::passingToFailing;
  std::string note;
};
const std::vector<StatusFlip>& flips();

struct NewItem {
  std::string id;
  std::string icon;
  std::string title;
  std::string detail;
};
const std::vector<NewItem>& newItems();

struct ResolvedItem {
  std::string id;
  std::string title;
  std::string mono;
  std::string detail;
};
const std::vector<ResolvedItem>& resolved();

}  // namespace CycleDiffData

enum class ChangesSortMode { largestDelta, alphabetical, worstFirst };
inline constexpr ChangesSortMode kChangesSortModes[] = {ChangesSortMode::largestDelta, ChangesSortMode::alphabetical,
                                                        ChangesSortMode::worstFirst};
// "Largest delta", "A–Z", "Worst first": the chip's and the menu's text.
std::string_view rawValue(ChangesSortMode mode);
// Exactly the three texts; anything else gives nothing.
std::optional<ChangesSortMode> changesSortMode(std::string_view raw);

namespace changes {
// The rows in the mode's order, stable (equal rows keep their table order).
std::vector<CycleDiffData::EvaluatorDelta> sorted(std::vector<CycleDiffData::EvaluatorDelta> rows, ChangesSortMode mode);
bool improved(const CycleDiffData::EvaluatorDelta& row);  // strictly higher now
int improvedCount(const std::vector<CycleDiffData::EvaluatorDelta>& rows);
// The others, an unchanged score included.
int regressedCount(const std::vector<CycleDiffData::EvaluatorDelta>& rows);
std::optional<CycleDiffData::EvaluatorDelta> biggestWin(const std::vector<CycleDiffData::EvaluatorDelta>& rows);
std::optional<CycleDiffData::EvaluatorDelta> biggestLoss(const std::vector<CycleDiffData::EvaluatorDelta>& rows);
// "+0.05", "−0.13" (a minus sign), "+0.00".
std::string formatDelta(double change);

// Where the score bar puts its parts in a bar `width` wide (centres along the bar).
struct DiffBarLayout {
  double prevX = 0, currX = 0;     // the two markers, each fraction first kept to 0...1
  double spanCenter = 0, spanWidth = 0;  // the width never below 2, the centre on the true span
};
DiffBarLayout diffBarLayout(double prev, double curr, double width);
}  // namespace changes

struct EvalChangesSinceLastCycleVariant {
  struct State {
    int fromCycle = 41;
    int toCycle = 42;
    ChangesSortMode sortMode = ChangesSortMode::largestDelta;
    std::optional<std::string> hoveredRow;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

// The left column's evaluator deltas; both pieces of state belong to the page.
struct EvaluatorDeltasPanel {
  platform::ui::Binding<ChangesSortMode> sortMode;
  platform::ui::Binding<std::optional<std::string>> hoveredRow;
  std::vector<CycleDiffData::EvaluatorDelta> rows = CycleDiffData::evaluators();
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct StoryPanel {
  std::vector<CycleDiffData::StoryBullet> bullets = CycleDiffData::story();
  platform::ui::View body(platform::ui::Context& ctx) const;
};
struct StatusFlipsPanel {
  std::vector<CycleDiffData::StatusFlip> rows = CycleDiffData::flips();
  platform::ui::View body(platform::ui::Context& ctx) const;
};
struct NewThisCyclePanel {
  std::vector<CycleDiffData::NewItem> rows = CycleDiffData::newItems();
  platform::ui::View body(platform::ui::Context& ctx) const;
};
struct ResolvedPanel {
  std::vector<CycleDiffData::ResolvedItem> rows = CycleDiffData::resolved();
  platform::ui::View body(platform::ui::Context& ctx) const;
};
struct FullDiffFooter {
  struct State {
    bool hovered = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
