#include "Skorvel/Playgrounds/Evaluation/EvalVariantDesigns.h"

#include <memory>
#include <string>

#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/EvalLinearWorkspaceVariant.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceActions.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Playgrounds/Evaluation/EvalRefinedClassicVariant.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundView.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalChangesSinceLastCycleVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearCycleVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearProjectVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearRoadmapVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearBoardVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearInboxVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearInsightsVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearListVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearTriageVariant.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View evalDesignPlaceholder(EvalVariant variant) {
  return ui::Text(std::string(title(variant)))
      .font(ui::Font::system(15, ui::FontWeight::semibold))
      .foreground(LinearPalette::textFaint)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

// A new design is registered here: its case returns the design's view (built with no arguments
// unless the table says otherwise), and its library joins this folder's CMakeLists DEPS.
ui::View evalDesignView(EvalVariant variant) {
  switch (variant) {
    case EvalVariant::linearWorkspace:
      return ui::View(EvalLinearWorkspaceVariant{
          .snapshot = std::make_shared<const EvalLinearWorkspaceState>(EvalLinearWorkspaceState::preview()),
          .actions = EvalLinearWorkspaceActions::preview(),
          .includesGlobalSidebar = true});
    case EvalVariant::classic: return ui::View(EvaluationPlaygroundView{.includesGlobalSidebar = true});
    case EvalVariant::refined: return ui::View(EvalRefinedClassicVariant{});
    case EvalVariant::project: return ui::View(EvalLinearProjectVariant{});
    case EvalVariant::roadmap: return ui::View(EvalLinearRoadmapVariant{});
    case EvalVariant::list: return ui::View(EvalLinearListVariant{});
    case EvalVariant::board: return ui::View(EvalLinearBoardVariant{});
    case EvalVariant::triage: return ui::View(EvalLinearTriageVariant{});
    case EvalVariant::inbox: return ui::View(EvalLinearInboxVariant{});
    case EvalVariant::insights: return ui::View(EvalLinearInsightsVariant{});
    case EvalVariant::changes: return ui::View(EvalChangesSinceLastCycleVariant{});
    case EvalVariant::cycle: return ui::View(EvalLinearCycleVariant{});
  }
  return evalDesignPlaceholder(variant);
}

ui::View evalDesignBackdrop(EvalVariant variant) {
  switch (variant) {
    case EvalVariant::classic:
    case EvalVariant::refined: return ui::Color_(EvaluationStyle::bg);
    case EvalVariant::linearWorkspace: return ui::Color_(LinearPalette::canvas);
    default: return LinearCanvas{};
  }
}

}  // namespace skorvel
