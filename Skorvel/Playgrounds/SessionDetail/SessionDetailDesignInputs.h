#pragma once
// The six inputs every session-detail design is built from, in the order the root hands them over.
#include <functional>
#include <memory>
#include <vector>

#include "Platform/UI/View.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailVariant.h"

namespace skorvel {

struct SessionDetailDesignInputs {
  SessionSummary session;
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<NotableSession>> notable;
  // The fleet's order, not the playground's stepping order.
  std::shared_ptr<const std::vector<SessionSummary>> allSessions;
  std::function<void()> onClose;
  std::function<void(const SessionSummary&)> onSelectSession;
};

// The design of `variant` over the inputs, from its own initial state. One case per design, so a
// design joins the playground by replacing its line here.
platform::ui::View sessionDetailDesign(SessionDetailVariant variant, const SessionDetailDesignInputs& inputs);

// What lies behind a design, the band under the switcher included: the Linear canvas of the
// designs drawn on it, else nothing (the black of the modal shell and the window).
platform::ui::View sessionDetailDesignBackdrop(SessionDetailVariant variant);

// A design that is not built yet: its title in the middle of the area.
platform::ui::View sessionDetailPlaceholder(SessionDetailVariant variant);

}  // namespace skorvel
