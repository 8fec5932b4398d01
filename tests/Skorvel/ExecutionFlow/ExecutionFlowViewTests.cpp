// The execution flow over a small run: cards, one expanded step, the inline detail's tabs and its
// copies (read back from the host pasteboard), and the attribute and event tables.
#include <gtest/gtest.h>

#include <thread>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Host/Pasteboard.h"
#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Pages/Dashboard/ExecutionFlow/ExecutionFlowView.h"
#include "Skorvel/Pages/SpanInspector/SpanAttributesTable.h"
#include "Skorvel/Pages/SpanInspector/SpanEventsTable.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
namespace cc = platform::concurrency;
namespace ui = platform::ui;
using platform::host::Pasteboard;
using ui::test::Harness;

class ExecutionFlowViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::ensureApplication();
    cc::setMainExecutor(&executor);
  }
  void TearDown() override {
    executor.runUntilIdle();
    cc::setMainExecutor(nullptr);
  }
  void settle(Harness& h) {
    for (int i = 0; i < 20; ++i) {
      executor.runUntilIdle();
      h.settle();
      if (i > 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));  // span-detail lists come from a worker
    }
  }
  cc::ManualExecutor executor;
  platform::services::UserDefaults defaults{std::make_unique<platform::services::InMemoryDefaultsStore>()};
  ZolvaThemeManager theme{defaults};
};

Trace run() {
  auto llm = span({.id = 2,
                   .name = "chat",
                   .attributes = {{"gen_ai.operation.name", text("chat")},
                                  {"gen_ai.request.model", text("llama-3.1-8b")},
                                  {"gen_ai.usage.input_tokens", integer(120)},
                                  {"gen_ai.usage.output_tokens", integer(48)},
                                  {"zolva.stream.tokens_per_second", number(42.46)},
                                  {"zolva.latency.ttft_ms", number(180.4)},
                                  {"http.authorization", text("Bearer sk-live-123")}},
                   .start = 1,
                   .end = 2,
                   .parent = 1});
  for (int i = 0; i < 3; ++i) llm = withEvent(llm, "tick", {{"i", integer(i)}}, 1.1 + i * 0.1);
  return trace({span({.id = 1, .name = "agent", .attributes = {{"gen_ai.operation.name", text("invoke_agent")}, {"gen_ai.agent.name", text("planner")}}, .start = 0, .end = 4}),
                llm,
                span({.id = 3, .name = "tool", .attributes = {{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("search")}}, .start = 2.5, .end = 3, .parent = 1}),
                span({.id = 9, .name = "other root", .start = 5, .end = 5.5})});
}

// The dashboard's part: it owns the expanded step's id.
struct FlowHost {
  Trace trace;
  std::vector<std::string>* selected;
  struct State {
    std::optional<std::string> expanded;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    auto log = selected;
    return ui::View(ExecutionFlowView{trace, [log](const TelemetrySpan& sp) { log->push_back(sp.name); },
                                      ctx.binding(s, &State::expanded)});
  }
};

TEST_F(ExecutionFlowViewTest, ExpandingAStepOpensItsDetailAndReportsItsSpan) {
  std::vector<std::string> selected;
  Harness h(ui::View(FlowHost{run(), &selected}).environment(theme), {700, 1000});
  settle(h);
  EXPECT_TRUE(h.findText("planner").exists());
  EXPECT_TRUE(h.findText("span").exists());  // the generic second root
  EXPECT_TRUE(h.findText("120\u219248 tok \u00B7 42.5 t/s \u00B7 TTFT 180ms").exists());
  h.click(h.findText("llama-3.1-8b").frame().origin() + ui::Point{2, 2});
  settle(h);
  EXPECT_EQ(selected, std::vector<std::string>{"chat"});
  EXPECT_TRUE(h.findText("Overview").exists());
  EXPECT_TRUE(h.findText("INPUT TOKENS").exists());
  EXPECT_TRUE(h.findText("3").exists());  // the Events badge, once the lists arrived
  h.advance(std::chrono::milliseconds(600));
  h.writePng("execution-flow-expanded.png");

  EXPECT_TRUE(h.press("JSON"));
  settle(h);
  h.advance(std::chrono::milliseconds(600));
  h.writePng("execution-flow-json.png");
  EXPECT_TRUE(h.press("Copy JSON"));
  auto copied = Pasteboard::string();
  ASSERT_TRUE(copied);
  EXPECT_NE(copied->find("\"name\": \"chat\""), std::string::npos);
  EXPECT_EQ(copied->find("sk-live-123"), std::string::npos);  // masked until revealed
  EXPECT_TRUE(h.press("Reveal values"));
  settle(h);
  EXPECT_TRUE(h.press("Copy JSON"));
  EXPECT_NE(Pasteboard::string()->find("sk-live-123"), std::string::npos);

  // Opening another step closes the first.
  h.click(h.findText("search").frame().origin() + ui::Point{2, 2});
  settle(h);
  EXPECT_EQ(selected, (std::vector<std::string>{"chat", "tool"}));
  EXPECT_FALSE(h.findText("INPUT TOKENS").exists());
}

// The card's header, its step rows and the open step's DURATION cell read each span's length in
// the shared duration form, as the span tree does.
TEST_F(ExecutionFlowViewTest, HeaderStepsAndDetailReadSpanLengthsAsEverySurface) {
  auto tool = [](std::uint64_t id, const char* name, double start, double end) {
    return span({.id = id,
                 .name = name,
                 .attributes = {{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text(name)}},
                 .start = start,
                 .end = end,
                 .parent = 1});
  };
  const Trace t = trace({span({.id = 1,
                               .name = "agent",
                               .attributes = {{"gen_ai.operation.name", text("invoke_agent")}, {"gen_ai.agent.name", text("planner")}},
                               .start = 0,
                               .end = 79279}),
                         tool(2, "search", 0.01, 75.51), tool(3, "fetch", 0.1, 0.35)});
  std::vector<std::string> selected;
  Harness h(ui::View(FlowHost{t, &selected}).environment(theme), {700, 900});
  settle(h);
  EXPECT_EQ(h.findAllText("22h 1m").size(), 1u);  // the card's header: 22 h 1 m 19 s
  EXPECT_EQ(h.findAllText("1m 16s").size(), 1u);
  EXPECT_EQ(h.findAllText("250ms").size(), 1u);
  h.click(h.findText("search").frame().origin() + ui::Point{2, 2});
  settle(h);
  h.advance(std::chrono::milliseconds(600));
  ASSERT_TRUE(h.findText("DURATION").exists());
  EXPECT_EQ(h.findAllText("1m 16s").size(), 2u);  // the row and its DURATION cell
  for (const char* own : {"1321m 19s", "75.50s", "1m 15s"}) EXPECT_FALSE(h.findText(own).exists()) << own;
  h.writePng("execution-flow-durations.png");
}

TEST_F(ExecutionFlowViewTest, EventsTableLimitsRowsAndCopiesAll) {
  std::vector<TraceEventItem> items;
  for (int i = 0; i < 51; ++i) items.push_back(TraceEventItem::make("e" + std::to_string(i), 10.0 + i, {{"k", "v"}}));
  Harness h(ui::View(SpanEventsTable{items, 50}), {700, 500});
  settle(h);
  EXPECT_TRUE(h.findText("Showing 50 of 51 events").exists());
  EXPECT_TRUE(h.press("Show all"));
  settle(h);
  EXPECT_TRUE(h.findText("Showing 51 of 51 events").exists());
  EXPECT_TRUE(h.findText("Show fewer").exists());
  EXPECT_TRUE(h.press("Copy events JSON"));
  auto copied = Pasteboard::string();
  ASSERT_TRUE(copied);
  EXPECT_NE(copied->find("\"e50\""), std::string::npos);

  Harness none(ui::View(SpanEventsTable{{}, 50}), {400, 300});
  EXPECT_TRUE(none.findText("No Events").exists());
}

TEST_F(ExecutionFlowViewTest, AttributeTableFiltersAndCopies) {
  std::vector<TraceAttributeItem> items = {{"gen_ai.request.model", "llama"}, {"api_key", "sk-1"}, {"b", "2"}};
  Harness h(ui::View(SpanAttributesTable{items}), {600, 400});
  settle(h);
  EXPECT_TRUE(h.findText("\u2022\u2022\u2022\u2022\u2022\u2022").exists());
  EXPECT_FALSE(h.findText("sk-1").exists());
  EXPECT_TRUE(h.press("Copy all attributes"));
  EXPECT_EQ(Pasteboard::string(), "gen_ai.request.model=llama\napi_key=\u2022\u2022\u2022\u2022\u2022\u2022\nb=2");
  h.click(h.find(ui::test::role::textField).frame().origin() + ui::Point{5, 5});
  h.type("MODEL");
  settle(h);
  EXPECT_TRUE(h.findText("1 of 3").exists());
  EXPECT_FALSE(h.findText("b").exists());
  h.writePng("attributes-table.png");

  Harness none(ui::View(SpanAttributesTable{{}}), {400, 300});
  EXPECT_TRUE(none.findText("No Attributes").exists());
}

}  // namespace
}  // namespace skorvel
