#pragma once
// The narrow icon column down the left edge of the trace viewer playground: four tiles at the
// top (the first one selected) and a gear at the bottom. A picture: no state, no actions.
#include <string>
#include <vector>

#include "Platform/UI/Component.h"

namespace skorvel {

struct TraceViewerLeftRail {
  struct RailIcon {
    std::string id;  // fresh for every rail value
    std::string symbol;
    bool active = false;
    friend bool operator==(const RailIcon&, const RailIcon&) = default;
  };
  TraceViewerLeftRail();
  std::vector<RailIcon> topIcons;
  platform::ui::View body(platform::ui::Context& ctx) const;
  // Nothing it shows depends on the ids, so two rails always draw alike.
  bool operator==(const TraceViewerLeftRail&) const { return true; }
};

}  // namespace skorvel
