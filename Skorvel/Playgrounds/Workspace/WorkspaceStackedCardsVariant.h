#pragma once
// The workspaces as a deck seen from the front: the front card is the current workspace in full,
// the cards behind step back, shrink and fade by depth, and an index strip names the front one.
// Clicking a card or a chip brings that workspace to the front; the deck springs into order.
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"

namespace skorvel {

// Where a card sits at `depth` (0 is the front): moved down 14 per step, scaled about its top
// centre, faded, and drawn behind the shallower ones.
struct DeckTransform {
  double translation = 0, scale = 1, opacity = 1, zIndex = 0;
};
DeckTransform deckTransform(int depth, std::size_t cardCount = 6);

// `ids` with `id` moved to the front, the others in their order; unchanged when `id` is absent
// or already in front.
std::vector<std::string> bringToFront(const std::vector<std::string>& ids, const std::string& id);

// "Owner" (free; the home workspace on pro), "Admin" (pro), "Member · Dava Org" (enterprise).
std::string deckRoleText(const WorkspacePreview& workspace);

struct WorkspaceStackedCardsVariant {
  struct State {
    std::vector<std::string> orderedIDs;
  };
  State makeState() const;
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
