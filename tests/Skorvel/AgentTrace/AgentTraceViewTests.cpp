// The agent trace screen over a small agent run: preparation, selection, keys, draw-in, empty and
// loading states, driven by a manual executor.
#include <gtest/gtest.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/AgentTrace/AgentTraceView.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
namespace cc = platform::concurrency;
namespace ui = platform::ui;
using ui::test::Harness;
using namespace std::chrono_literals;

const TelemetryAttributes kAgent{{"gen_ai.operation.name", text("invoke_agent")}, {"gen_ai.agent.name", text("planner")}};
const TelemetryAttributes kTool{{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("search")}};
const TelemetryAttributes kLLM{{"gen_ai.operation.name", text("chat")},
                               {"gen_ai.request.model", text("llama-3.1-8b")},
                               {"gen_ai.usage.input_tokens", integer(120)},
                               {"gen_ai.usage.output_tokens", integer(48)}};

// root(1){ llm(2), tool(3){ leaf(5) }, tool(4) }
Trace fixture(std::string file = "1000-run") {
  return trace({span({.id = 1, .name = "agent", .attributes = kAgent, .start = 0, .end = 4}),
                span({.id = 2, .name = "chat", .attributes = kLLM, .start = 0.1, .end = 1.35, .parent = 1}),
                span({.id = 3, .name = "tool", .attributes = kTool, .start = 1.5, .end = 2, .parent = 1}),
                span({.id = 5, .name = "inner", .start = 1.6, .end = 1.7, .parent = 3}),
                span({.id = 4, .name = "tool", .attributes = kTool, .start = 2.5, .end = 3, .parent = 1})},
               std::move(file));
}

struct Recorder {
  std::vector<std::string> selected;
  std::function<void(const TelemetrySpan&)> callback() {
    return [this](const TelemetrySpan& s) { selected.push_back(s.spanId.text()); };
  }
};

class AgentTraceViewTest : public ::testing::Test {
 protected:
  void SetUp() override { cc::setMainExecutor(&executor); }
  void TearDown() override {
    executor.runUntilIdle();
    cc::setMainExecutor(nullptr);
  }
  // Builds on the calling thread, so the manual executor alone decides when results land.
  static AgentTracePreparer inline_() {
    return [](Trace t, std::set<std::string> expanded) -> cc::Task<AgentTracePrepared> {
      co_return AgentTracePrepared{std::make_shared<const AgentTraceRenderModel>(AgentTraceRenderModel::make(t, expanded)),
                                   std::make_shared<const AgentTraceTableRows>(AgentTraceTableRows::make(t))};
    };
  }
  void settle(Harness& h) {
    for (int i = 0; i < 5; ++i) {
      executor.runUntilIdle();
      h.settle();
    }
  }
  void advance(Harness& h, std::chrono::milliseconds ms) {
    executor.advanceBy(ms);
    h.advance(ms);
    settle(h);
  }
  AgentTraceView view(Trace t, Recorder& r, AgentTracePerformanceMode mode = AgentTracePerformanceMode::embeddedSession) {
    return AgentTraceView{.trace = std::move(t), .onSelectSpan = r.callback(), .allowsDisplayModeToggle = true,
                          .performanceMode = mode, .prepare = inline_()};
  }
  cc::ManualExecutor executor;
};

std::string sel(const std::vector<std::string>& v) {
  std::string out;
  for (auto& s : v) out += (out.empty() ? "" : " ") + std::to_string(std::stoull(s, nullptr, 16));
  return out;
}

TEST_F(AgentTraceViewTest, LoadingThenGraphWithTheFirstRootSelectedSilently) {
  Recorder r;
  Harness h(view(fixture(), r), {900, 600});
  EXPECT_TRUE(h.findText("Building trace graph\u2026").exists());
  settle(h);
  EXPECT_FALSE(h.findText("Building trace graph\u2026").exists());
  EXPECT_TRUE(h.findText("AGENT TRACE").exists());
  EXPECT_TRUE(h.findText("planner").exists());
  EXPECT_TRUE(h.findText("llama-3.1-8b").exists());
  EXPECT_TRUE(h.findText("1.25s").exists());
  EXPECT_TRUE(r.selected.empty());  // the default selection is not reported
  h.writePng("agent-trace-graph.png");
}

TEST_F(AgentTraceViewTest, KeysMoveSelectExpandAndClose) {
  Recorder r;
  Harness h(view(fixture(), r), {900, 700});
  settle(h);
  h.click(h.findText("planner").frame().origin() + ui::Point{2, 2});
  settle(h);
  EXPECT_TRUE(r.selected.empty());  // the root was already selected
  struct Step {
    ui::KeyEquivalent key;
    const char* reported;  // selections reported so far
    bool detailOpen;       // a detail card is shown
  };
  const Step steps[] = {
      {ui::KeyEquivalent::upArrow, "1", false},          // first node: selects it again
      {ui::KeyEquivalent::downArrow, "1 2", false},      // the llm step
      {ui::KeyEquivalent::rightArrow, "1 2", false},     // no children: nothing
      {ui::KeyEquivalent::returnKey, "1 2", true},       // opens its card anyway
      {ui::KeyEquivalent::returnKey, "1 2", false},
      {ui::KeyEquivalent::downArrow, "1 2 3", false},    // tool 3 has a child
      {ui::KeyEquivalent::rightArrow, "1 2 3", true},    // expands it
      {ui::KeyEquivalent::rightArrow, "1 2 3 5", true},  // expanded: descends to its child
      {ui::KeyEquivalent::leftArrow, "1 2 3 5 3", true}, // ascends to the parent
      {ui::KeyEquivalent::leftArrow, "1 2 3 5 3", false},// collapses it
      {ui::KeyEquivalent::escape, "1 2 3 5 3", false},
  };
  for (const auto& s : steps) {
    EXPECT_TRUE(h.key(s.key));
    settle(h);
    EXPECT_EQ(sel(r.selected), s.reported);
    // Only a detail card shows a "Duration" chip.
    EXPECT_EQ(h.findText("Duration").exists(), s.detailOpen) << sel(r.selected);
  }
}

}  // namespace
}  // namespace skorvel
