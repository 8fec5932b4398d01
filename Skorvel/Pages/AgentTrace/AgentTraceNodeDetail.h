#pragma once
// The card under an expanded step of the agent trace graph: error line, enrichment insight,
// metric chips, metadata rows and payload previews of the step's disclosure model.
#include <memory>
#include <set>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/AgentTrace/AgentTraceNodeDisclosureModel.h"
#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

struct AgentTraceNodeDetail {
  std::shared_ptr<const FlowGraphNode> node;
  zolva::tracekit::Trace trace;

  struct State {
    std::set<PayloadSection::Kind> expandedSections;
  };

  static platform::ui::Color toneColor(AgentTraceDisclosureChip::Tone tone);
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
