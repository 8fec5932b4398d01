#pragma once
// A tiny glowing tag naming the kind of an agent-workflow step.
#include <string_view>

#include "Platform/UI/Component.h"
#include "Skorvel/Theme/NodeTypeColor.h"

namespace skorvel {

struct NodeTypeBadge {
  NodeTypeColor nodeType = NodeTypeColor::generic;
  static std::string_view label(NodeTypeColor type);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
