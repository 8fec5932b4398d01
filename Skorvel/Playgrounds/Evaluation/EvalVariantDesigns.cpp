#include "Skorvel/Playgrounds/Evaluation/EvalVariantDesigns.h"

#include <memory>
#include <string>

#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/EvalLinearWorkspaceVariant.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceActions.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundView.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearProjectVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearRoadmapVariant.h"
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
    case EvalVariant::project: return ui::View(EvalLinearProjectVariant{});
    case EvalVariant::roadmap: return ui::View(EvalLinearRoadmapVariant{});
    case EvalVariant::refined:
    case EvalVariant::changes:
    case EvalVariant::list:
    case EvalVariant::triage:
    case EvalVariant::board:
    case EvalVariant::cycle:
    case EvalVariant::insights:
    case EvalVariant::inbox: return evalDesignPlaceholder(variant);
  }
  return evalDesignPlaceholder(variant);
}

}  // namespace skorvel
