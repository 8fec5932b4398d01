#pragma once
// The card under an expanded step of the agent trace graph: error line, enrichment insight,
// metric chips, metadata rows and payload previews of the step's disclosure model.
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "Platform/UI/Component.h"
#include "Platform/UI/Font.h"
#include "Skorvel/Models/AgentTrace/AgentTraceNodeDisclosureModel.h"
#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

struct AgentTraceNodeDetail {
  std::shared_ptr<const FlowGraphNode> node;
  zolva::tracekit::Trace trace;

  // A trace of more spans than this gathers what its cards share on a worker, the card showing
  // a progress line meanwhile; a smaller one's take less than a frame.
  static constexpr std::size_t factsOnWorkerSpanCount = 2000;

  struct State {
    std::set<PayloadSection::Kind> expandedSections;
    bool factsArrived = false;  // set when the worker is done; the body re-checks the cache
    // The last model and what it was made from: the card is evaluated again whenever the graph
    // around it changes (a selection, another card), and a tool step's model reads every tool
    // call of the trace.
    struct Made {
      std::shared_ptr<const FlowGraphNode> node;  // held, so a later node never takes its address
      FlowNodeStatus status = FlowNodeStatus::pending;
      std::string traceKey;
      std::optional<std::string> why;
      AgentTraceNodeDisclosureModel model;
    };
    std::optional<Made> made;
  };

  static platform::ui::Color toneColor(AgentTraceDisclosureChip::Tone tone);
  // The fonts of the card's texts.
  static std::span<const platform::ui::Font> textFonts();
  // What the first card over a trace of this many spans would otherwise make in the frame it
  // opens in: its fonts, readied, and the threads its details are gathered on.
  static void prepareFirstOpening(std::size_t spanCount);
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
