#pragma once
// The atlas design's bands, built by its body from one frame of inputs, state and nodes.
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Playgrounds/SessionDetail/AtlasSessionDetailView.h"

namespace skorvel::atlas {

namespace ui = platform::ui;

struct Frame {
  const AtlasSessionDetailView& view;
  const AtlasSessionDetailView::State& s;
  ui::StateHandle<AtlasSessionDetailView::State> st;
  bool reduceMotion = false;
  std::vector<AtlasNode> nodes;
};

ui::View atlasCanvas(const Frame& f);
ui::View panelsRow(const Frame& f);

}  // namespace skorvel::atlas
