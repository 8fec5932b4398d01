#pragma once
// The twelve designs of the evaluation playground in switcher order: the order stepping cycles
// through, and the raw values `--variant` takes.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "Skorvel/Playgrounds/PlaygroundVariants.h"

namespace skorvel {

enum class EvalVariant {
  classic,
  refined,
  linearWorkspace,
  changes,
  list,
  triage,
  board,
  cycle,
  insights,
  roadmap,
  project,
  inbox,
};

inline constexpr std::array kEvalVariants{EvalVariant::classic,  EvalVariant::refined, EvalVariant::linearWorkspace,
                                          EvalVariant::changes,  EvalVariant::list,    EvalVariant::triage,
                                          EvalVariant::board,    EvalVariant::cycle,   EvalVariant::insights,
                                          EvalVariant::roadmap,  EvalVariant::project, EvalVariant::inbox};

// The case name: "linearWorkspace".
std::string_view rawValue(EvalVariant variant);
// Exact case names only.
std::optional<EvalVariant> evalVariant(std::string_view raw);
std::string_view title(EvalVariant variant);       // "Eval · Classic"
std::string_view shortTitle(EvalVariant variant);  // "Classic"
std::string_view glyph(EvalVariant variant);       // "□"
std::size_t indexOf(EvalVariant variant);

// The designs as the shared switcher and the snapshot tool know them.
std::vector<playgrounds::PlaygroundVariantInfo> evalVariantInfos();

}  // namespace skorvel
