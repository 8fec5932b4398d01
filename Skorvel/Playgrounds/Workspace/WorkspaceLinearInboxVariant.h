#pragma once
// The workspaces laid out like a mail inbox: grouped under headings by how long ago each was
// created, with a fixed inspector of the selected one beside the list. A click selects a row; the
// pointer over a row highlights it; the tabs only move their highlight.
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"

namespace skorvel {

struct InboxGroup {
  std::string day;
  std::vector<WorkspacePreview> items;
};

// "Recently created" (a "d" in the age), "This year" ("mo"), "Earlier" ("yr"): each group takes
// every workspace whose age holds its marker, in list order; empty groups are left out.
std::vector<InboxGroup> inboxGroups(const std::vector<WorkspacePreview>& workspaces);

enum class InboxTab { all, pinned, archived };

struct WorkspaceLinearInboxVariant {
  // The selection a fresh view starts on.
  std::string initialSelectedID = "ws-dava-ios";

  struct State {
    std::string selectedID;
    std::optional<std::string> hoveredID;
    InboxTab filterTab = InboxTab::all;
  };
  State makeState() const { return {.selectedID = initialSelectedID, .hoveredID = std::nullopt, .filterTab = InboxTab::all}; }
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
