#pragma once
// The kinds of agent-workflow step that badges and graph nodes colour.
#include "Platform/UI/Color.h"

namespace skorvel {

enum class NodeTypeColor { agent, inference, tool, safety, embedding, stage, generic };

platform::ui::Color color(NodeTypeColor type);
platform::ui::Color background(NodeTypeColor type);  // the colour at opacity 0.15

}  // namespace skorvel
