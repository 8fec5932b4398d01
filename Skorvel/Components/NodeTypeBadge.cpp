/*
 * Turns a node type into a fixed tag of four or five capitals and draws it as small text, with one
 * colour per type feeding the letters, their glow and the border.
 */
#include "Skorvel/Components/NodeTypeBadge.h"

#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"

namespace skorvel {

namespace ui = platform::ui;

std::string_view NodeTypeBadge::label(NodeTypeColor type) {
  switch (type) {
    case NodeTypeColor::agent: return "AGENT";
    case NodeTypeColor::inference: return "INFER";
    case NodeTypeColor::tool: return "TOOL";
    case NodeTypeColor::safety: return "SAFE";
    case NodeTypeColor::embedding: return "EMBED";
    case NodeTypeColor::stage: return "STAGE";
    case NodeTypeColor::generic: return "SPAN";
  }
  // Reached only by a value outside the enumerators, which then reads like generic.
  return "SPAN";
}

ui::View NodeTypeBadge::body(ui::Context&) const {
  const ui::Color c = color(nodeType);
  // Padding comes before the background so that the fill covers it too; the border goes on after
  // the clip, with the same radius of 3.
  return ui::Text(std::string(label(nodeType)))
      .font(ui::Font::monospaced(7, ui::FontWeight::bold))
      .tracking(0.3)
      .foreground(c)
      .shadow(c.opacity(0.5), 3)
      .padding(4, 1.5)
      .background(background(nodeType))
      .clipShape(ui::RoundedRectangle(3))
      .overlay(ui::RoundedRectangle(3).strokeBorder(c.opacity(0.2), 0.5));
}

}  // namespace skorvel
