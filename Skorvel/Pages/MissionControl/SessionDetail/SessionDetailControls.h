#pragma once
// Small views every session-detail design shares: the status pill of a session, the modal shell
// a detail is presented in, and the close button (Escape presses it).
#include <functional>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

struct SessionDetailStatusPill {
  SessionSummary session;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// Fills the space offered with the content over the black, lightly grained canvas. It has no
// dismissal of its own: the host decides when it shows.
struct SessionDetailModalShell {
  platform::ui::View content;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct SessionDetailCloseButton {
  std::function<void()> action;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
