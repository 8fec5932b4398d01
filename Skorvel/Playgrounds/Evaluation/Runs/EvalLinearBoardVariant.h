#pragma once
// The run board mock: "Runs by status" over display-only tabs and icon buttons, and the preview
// runs as cards in four status columns that scroll sideways in a narrow window. A click selects a
// card (one on the whole board); the tabs only move their highlight.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"

namespace skorvel {

enum class BoardTab { status, suite, runtime };
inline constexpr BoardTab kBoardTabs[] = {BoardTab::status, BoardTab::suite, BoardTab::runtime};
std::string_view rawValue(BoardTab tab);     // "status"
std::string_view displayText(BoardTab tab);  // "Status"

struct BoardColumn {
  EvaluationRunStatus status;
  platform::ui::Color accent;
};

struct EvalLinearBoardVariant {
  struct State {
    std::optional<std::string> hoveredCardID;
    std::optional<std::string> selectedCardID;
    BoardTab activeTab = BoardTab::status;
  };
  std::vector<BoardColumn> columns = defaultColumns();

  // Running, queued, passed, failed, each in its accent.
  static std::vector<BoardColumn> defaultColumns();
  // The preview runs of that status, in table order.
  static std::vector<EvaluationRunPreview> runs(EvaluationRunStatus status);
  // Leaving a card clears the hover only when that card still holds it.
  static void pointerLeftCard(State& s, std::string_view runID);

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

// One status column: header with count, then its cards or the dashed placeholder.
struct BoardColumnView {
  BoardColumn column;
  std::vector<EvaluationRunPreview> runs;
  platform::ui::Binding<std::optional<std::string>> hoveredCardID;
  platform::ui::Binding<std::optional<std::string>> selectedCardID;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct BoardCardView {
  EvaluationRunPreview run;
  platform::ui::Color accent;
  bool isHovered = false;
  bool isSelected = false;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
