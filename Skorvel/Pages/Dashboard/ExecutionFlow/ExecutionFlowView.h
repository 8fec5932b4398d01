#pragma once
// The dashboard's execution flow: one card per top-level span of a trace, its direct children as
// step rows; one step of the whole flow opens in place into the inline step detail.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Dashboard/ExecutionFlow/ExecutionFlowModel.h"
#include "Skorvel/Services/TraceSpanDetailViewModel.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

using SpanSelection = std::function<void(const zolva::tracekit::TelemetrySpan&)>;

struct ExecutionFlowView {
  zolva::tracekit::Trace trace;
  SpanSelection onSelectSpan;
  platform::ui::Binding<std::optional<std::string>> expandedStepSpanId;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct AgentFlowCard {
  AgentGroup group;
  zolva::tracekit::Trace trace;  // keeps the group's spans alive
  platform::ui::Binding<std::optional<std::string>> expandedStepSpanId;
  SpanSelection onSelectSpan;
  static platform::ui::Color accentColor(const FlowNodeKind& kind);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// One step: badge, title, duration, status dot and chevron, an optional metrics line and, while
// expanded, the inline step detail. Expanding a step reports its span.
struct ExecutionStepRow {
  zolva::tracekit::TelemetrySpan span;
  bool isExpanded = false;
  std::function<void()> onTap;
  SpanSelection onSelectSpan;
  struct State {
    bool isHovered = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

// A span's detail in four tabs: Overview, Attributes, Events and JSON.
struct InlineStepDetail {
  zolva::tracekit::TelemetrySpan span;
  enum class DetailTab { overview, attributes, events, json };
  struct State {
    DetailTab selectedTab = DetailTab::overview;
    std::shared_ptr<TraceSpanDetailViewModel> viewModel = std::make_shared<TraceSpanDetailViewModel>();
    bool revealsValues = false;
    std::uint64_t prepared = 0;  // bumped when the view model's lists arrive
  };
  static const char* title(DetailTab tab);
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
