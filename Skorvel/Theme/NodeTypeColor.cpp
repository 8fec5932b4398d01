/*
 * Maps each node kind to a fixed Zolva colour and derives the background from that same mapping,
 * so a changed colour reaches both.
 */
#include "Skorvel/Theme/NodeTypeColor.h"

#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

platform::ui::Color color(NodeTypeColor type) {
  switch (type) {
    case NodeTypeColor::agent: return Zolva::Color::nodeAgent;
    case NodeTypeColor::inference: return Zolva::Color::nodeInference;
    case NodeTypeColor::tool: return Zolva::Color::nodeTool;
    case NodeTypeColor::safety: return Zolva::Color::nodeSafety;
    case NodeTypeColor::embedding: return Zolva::Color::nodeEmbedding;
    // A stage reads as a plain step, like a generic span.
    case NodeTypeColor::stage:
    case NodeTypeColor::generic: return Zolva::Color::textFaint;
  }
  // Reached only by a value outside the enumerators, since the switch returns for each of them.
  return Zolva::Color::textFaint;
}

platform::ui::Color background(NodeTypeColor type) { return color(type).opacity(0.15); }

}  // namespace skorvel
