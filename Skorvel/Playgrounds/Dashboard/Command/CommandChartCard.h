#pragma once
// A Command chart card: title and unit, a trailing pill and an area-and-line chart of a 48-point
// series with a dashed hover rule, a hovered point and a read-out. The hovered index is the card's
// own state, so moving the pointer repaints this card alone.
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardModel.h"

namespace skorvel::command {

struct CommandChartCard {
  std::string title, subtitle, unit, trailing;
  platform::ui::Color accent;
  std::vector<CmdPoint> series;
  struct State {
    std::optional<int> hoverIndex;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
  bool operator==(const CommandChartCard&) const = default;
};

}  // namespace skorvel::command
