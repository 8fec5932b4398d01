#pragma once
// The playground's window content: the current session in the current design, the chrome bar
// floating at the top centre, and the keys: "1" to "8" pick a design (whatever the modifiers),
// "," and "." step to the previous and next session, wrapping.
#include <cstdint>
#include <memory>
#include <optional>

#include "Platform/UI/Component.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailDesignInputs.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailPlaygroundData.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailVariant.h"

namespace skorvel {

struct SessionDetailPlaygroundRootView {
  // Empty: the demo fleet.
  std::shared_ptr<const SessionDetailPlaygroundFleet> fleet;
  SessionDetailVariant initialVariant = SessionDetailVariant::vitals;

  struct State {
    SessionDetailVariant variant = SessionDetailVariant::vitals;
    std::int64_t sessionIndex = 0;
  };
  State makeState() const { return {.variant = initialVariant, .sessionIndex = 0}; }

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;

  const SessionDetailPlaygroundFleet& data() const;
  // The ordered session at the index (taken modulo the count); none without sessions.
  std::optional<SessionSummary> currentSession(const State& s) const;
  // The position in the ordered sessions of the session with the same id.
  std::optional<std::int64_t> pickSession(const SessionSummary& session) const;
  SessionDetailDesignInputs inputs(const SessionSummary& session, platform::ui::StateHandle<State> st) const;
  platform::ui::View keyboardShortcuts(platform::ui::StateHandle<State> st) const;
};

}  // namespace skorvel
