// The agent trace screen over a small agent run: preparation, selection, keys, draw-in, empty and
// loading states, driven by a manual executor.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/FontWarmUp.h"
#include "Platform/UI/ThreadCache.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Text.h"
#include "Skorvel/FlowGraph/SpanRunReading.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceNodeDetail.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceNodeRow.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceTableView.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceView.h"
#include "Skorvel/Theme/LinearStyle.h"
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

TEST(AgentTraceTableTokens, AReportedZeroReadsZero) {
  struct Case {
    std::int64_t input, output;
    bool reported;
    const char* text;
  };
  for (const Case& c : {Case{0, 0, true, "0"}, Case{0, 0, false, "-"}, Case{100, 28, true, "128"}, Case{5, -9, true, "-"}}) {
    skorvel::AgentTraceTableRowModel row;
    row.inputTokens = c.input;
    row.outputTokens = c.output;
    row.tokensReported = c.reported;
    EXPECT_EQ(skorvel::AgentTraceTableView::tokenText(row), c.text) << c.input << "+" << c.output;
  }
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


// Two calls of one tool, each a leaf whose tool_call event holds its arguments: Return and a
// double click open and close a leaf's card, and each card reads its own call.
TEST_F(AgentTraceViewTest, ReturnAndDoubleClickToggleALeafsCardWithItsOwnArguments) {
  auto call = [](std::uint64_t id, const std::string& city, double start) {
    const TelemetryAttributes a{{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("get_weather")},
                                {"gen_ai.tool.call.id", text("call-" + city)}};
    return withEvent(span({.id = id, .name = "execute_tool get_weather", .attributes = a, .start = start, .end = start + 0.4, .parent = 1}),
                     "tool_call", {{"gen_ai.tool.name", text("get_weather")}, {"gen_ai.tool.call.arguments", text(R"({"city":")" + city + R"("})")}},
                     start + 0.05);
  };
  Recorder r;
  Harness h(view(trace({span({.id = 1, .name = "agent", .attributes = kAgent, .start = 0, .end = 3}), call(2, "Paris", 1.0),
                        call(3, "Rome", 1.2)},
                       "1000-weather"),
                 r),
            {900, 700});
  settle(h);
  const auto rows = h.findAllText("get_weather");
  ASSERT_EQ(rows.size(), 2u);
  const ui::Point paris = rows[0].frame().center(), rome = rows[1].frame().center();
  // Only a tool card shows a "Call ID" chip.
  auto cardOpen = [&] { return h.findText("Call ID").exists(); };
  auto cardReads = [&](const std::string& city) {
    return cardOpen() && h.findText(R"({"city":")" + city + R"("})").exists() && h.findText("call-" + city).exists();
  };

  h.click(rome);
  settle(h);
  EXPECT_EQ(sel(r.selected), "3");
  EXPECT_FALSE(cardOpen());
  EXPECT_TRUE(h.key(ui::KeyEquivalent::returnKey));
  settle(h);
  EXPECT_TRUE(cardReads("Rome"));
  EXPECT_FALSE(h.findText(R"({"city":"Paris"})").exists());
  EXPECT_TRUE(h.key(ui::KeyEquivalent::returnKey));
  settle(h);
  EXPECT_FALSE(cardOpen());

  // A double click: its first click selects, its second opens the card; another one closes it.
  h.click(paris);
  h.click(paris, 2);
  settle(h);
  EXPECT_EQ(sel(r.selected), "3 2");
  EXPECT_TRUE(cardReads("Paris"));
  EXPECT_FALSE(h.findText(R"({"city":"Rome"})").exists());
  h.click(paris);
  h.click(paris, 2);
  settle(h);
  EXPECT_FALSE(cardOpen());
}

// A root with `steps` tool steps under it, "step 1" to "step N".
Trace longRun(int steps) {
  std::vector<TelemetrySpan> spans{span({.id = 1, .name = "agent", .attributes = kAgent, .start = 0, .end = double(steps) + 1})};
  for (int i = 1; i <= steps; ++i)
    spans.push_back(span({.id = std::uint64_t(i) + 1, .name = "step " + std::to_string(i),
                          .attributes = {{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("step " + std::to_string(i))}},
                          .start = double(i), .end = double(i) + 0.5, .parent = 1}));
  return trace(std::move(spans));
}

// On the trace workspace keys reach the view before any click (it takes the focus when it
// appears), the selection they move stays in view, and Home and End select the first and the
// last step.
TEST_F(AgentTraceViewTest, KeysKeepTheSelectedStepInViewFromTheFirstKeyOn) {
  Recorder r;
  const ui::Size size{900, 400};
  Harness h(view(longRun(60), r, AgentTracePerformanceMode::full), size);
  settle(h);
  advance(h, 1000ms);  // the entrance
  auto inView = [&](const char* name) { return h.showsWhole(h.findText(name)); };
  ASSERT_TRUE(inView("planner"));
  EXPECT_TRUE(h.key(ui::KeyEquivalent::end));
  settle(h);
  EXPECT_EQ(sel(r.selected), "61");
  EXPECT_TRUE(inView("step 60"));
  EXPECT_FALSE(inView("planner"));
  EXPECT_TRUE(h.key(ui::KeyEquivalent::home));
  settle(h);
  EXPECT_EQ(sel(r.selected), "61 1");
  EXPECT_TRUE(inView("planner"));
  // Down, a step at a time, past the bottom of the view.
  for (int i = 1; i <= 12; ++i) {
    EXPECT_TRUE(h.key(ui::KeyEquivalent::downArrow));
    settle(h);
    const std::string name = "step " + std::to_string(i);
    EXPECT_TRUE(inView(name.c_str())) << name;
  }
  EXPECT_FALSE(inView("planner"));
  // Up from the top of the view scrolls back one step at a time.
  for (int i = 11; i >= 1; --i) {
    EXPECT_TRUE(h.key(ui::KeyEquivalent::upArrow));
    settle(h);
    const std::string name = "step " + std::to_string(i);
    EXPECT_TRUE(inView(name.c_str())) << name;
  }
}

// In table mode too the keys' selection scrolls its row into view.
TEST_F(AgentTraceViewTest, TheTableKeepsTheKeysSelectionInView) {
  Recorder r;
  const ui::Size size{900, 400};
  Harness h(view(longRun(60), r), size);
  settle(h);
  ASSERT_TRUE(h.press("Show Agent Trace table view"));
  settle(h);
  auto inView = [&](const char* name) { return h.showsWhole(h.findText(name)); };
  ASSERT_TRUE(inView("step 1"));
  h.click(h.findText("step 1").frame().origin() + ui::Point{2, 2});
  settle(h);
  ASSERT_TRUE(h.key(ui::KeyEquivalent::end));
  settle(h);
  EXPECT_EQ(sel(r.selected), "2 61");
  EXPECT_TRUE(inView("step 60"));
  EXPECT_FALSE(inView("step 1"));
  ASSERT_TRUE(h.key(ui::KeyEquivalent::home));
  settle(h);
  EXPECT_TRUE(inView("step 1"));
}

TEST_F(AgentTraceViewTest, TableShowsLoadingUntilItsRowsArrive) {
  Recorder r;
  std::optional<cc::Resolver<AgentTracePrepared>> pending;
  AgentTraceView v = view(fixture(), r);
  v.prepare = [&pending](Trace, std::set<std::string>) -> cc::Task<AgentTracePrepared> {
    co_return co_await cc::awaitCompletion<AgentTracePrepared>([&pending](cc::Resolver<AgentTracePrepared> res) { pending = res; });
  };
  Harness h(v, {900, 600});
  settle(h);
  EXPECT_TRUE(h.findText("Building trace graph\u2026").exists());
  EXPECT_TRUE(h.press("Show Agent Trace table view"));
  settle(h);
  EXPECT_TRUE(h.findText("Building trace graph\u2026").exists());
  ASSERT_TRUE(pending);
  auto t = fixture();
  (*pending)(AgentTracePrepared{std::make_shared<const AgentTraceRenderModel>(AgentTraceRenderModel::make(t, {})),
                                      std::make_shared<const AgentTraceTableRows>(AgentTraceTableRows::make(t))});
  settle(h);
  EXPECT_TRUE(h.findText("SPAN").exists());
  EXPECT_TRUE(h.findText("TOKENS").exists());
  EXPECT_TRUE(h.findText("168").exists());  // 120 + 48 tokens of the llm row
  h.writePng("agent-trace-table.png");
  EXPECT_TRUE(h.press("4, inner, internal, 100ms, - tokens, OK"));
  settle(h);
  EXPECT_EQ(sel(r.selected), "5");
}

TEST_F(AgentTraceViewTest, AnOlderPreparationThatFinishesLateIsDropped) {
  Recorder r;
  std::vector<cc::Resolver<AgentTracePrepared>> pending;
  std::vector<Trace> asked;
  auto preparer = [&](Trace t, std::set<std::string>) -> cc::Task<AgentTracePrepared> {
    asked.push_back(t);
    co_return co_await cc::awaitCompletion<AgentTracePrepared>([&pending](cc::Resolver<AgentTracePrepared> res) { pending.push_back(res); });
  };
  struct Host {
    Trace first;
    AgentTracePreparer prepare;
    Recorder* r;
    struct State {
      bool second = false;
    };
    ui::View body(State& s, ui::Context& ctx) const {
      auto st = ctx.state(s);
      Trace shown = s.second ? testing::trace({span({.id = 40, .name = "second", .start = 0, .end = 1})}, "2000-second") : first;
      return ui::VStack({ui::Button("Next", [st] { st.update([](State& x) { x.second = true; }); }),
                         ui::View(AgentTraceView{.trace = shown, .onSelectSpan = r->callback(),
                                                 .performanceMode = AgentTracePerformanceMode::embeddedSession, .prepare = prepare})});
    }
  };
  Harness h(Host{fixture(), preparer, &r}, {900, 600});
  settle(h);
  h.press("Next");
  settle(h);
  ASSERT_EQ(pending.size(), 2u);
  auto build = [](const Trace& t) {
    return AgentTracePrepared{std::make_shared<const AgentTraceRenderModel>(AgentTraceRenderModel::make(t, {})),
                              std::make_shared<const AgentTraceTableRows>(AgentTraceTableRows::make(t))};
  };
  pending[1](build(asked[1]));
  settle(h);
  EXPECT_TRUE(h.findText("second").exists());
  pending[0](build(asked[0]));  // the first trace's result arrives late
  settle(h);
  EXPECT_TRUE(h.findText("second").exists());
  EXPECT_FALSE(h.findText("planner").exists());
}

TEST_F(AgentTraceViewTest, FullModeDrawsConnectorsInAfterADelay) {
  Recorder r;
  Harness h(view(fixture(), r, AgentTracePerformanceMode::full), {900, 600});
  settle(h);
  auto state = [&] {
    for (auto& f : h.findAll(platform::ui::test::role::any))
      if (auto v = f.accessibilityValue(); v && (*v == "drawn" || *v == "hidden")) return *v;
    return std::string("none");
  };
  EXPECT_EQ(state(), "hidden");
  EXPECT_LT(h.findText("planner").opacity(), 0.5);
  advance(h, 60ms);
  advance(h, 60ms);
  EXPECT_EQ(state(), "drawn");
  advance(h, 1000ms);
  EXPECT_NEAR(h.findText("planner").opacity(), 1.0, 1e-6);
  h.writePng("agent-trace-full.png");
}

TEST_F(AgentTraceViewTest, TheCardsFontsAreReadiedOnceTheStepsHaveComeInNotInTheFrameThatShowsThem) {
  ui::releaseThreadCaches();  // what earlier tests readied is readied again
  const auto fonts = AgentTraceNodeDetail::textFonts();
  auto readied = [&] { return std::count_if(fonts.begin(), fonts.end(), ui::isFontPrepared); };
  Recorder r;
  Harness h(view(fixture(), r, AgentTracePerformanceMode::full), {900, 600});
  settle(h);
  ASSERT_TRUE(h.findText("planner").exists());
  EXPECT_EQ(readied(), 0);
  advance(h, 60ms);
  advance(h, 60ms);  // the entrance and the draw-in have started
  EXPECT_EQ(readied(), std::ptrdiff_t(fonts.size()));
  // A card that opens now finds nothing left to ready.
  h.click(h.findText("planner").frame().origin() + ui::Point{2, 2});
  EXPECT_TRUE(h.key(ui::KeyEquivalent::returnKey));
  settle(h);
  EXPECT_TRUE(h.findText("Duration").exists());  // only a card shows a "Duration" chip
  EXPECT_EQ(ui::prepareFonts(fonts), 0u);
}

TEST_F(AgentTraceViewTest, TenThousandSpansMakeOnlyTheRowsOnShow) {
  std::vector<TelemetrySpan> spans;
  std::uint64_t id = 1;
  for (int a = 0; a < 100; ++a) {
    const std::uint64_t root = id++;
    spans.push_back(span({.id = root, .name = "agent", .attributes = {{"gen_ai.operation.name", text("invoke_agent")},
                                                                       {"gen_ai.agent.name", text("agent " + std::to_string(a))}},
                          .start = a * 100.0, .end = a * 100.0 + 99}));
    for (int c = 0; c < 99; ++c)
      spans.push_back(span({.id = id++, .name = "step",
                            .attributes = c % 2 ? kLLM : kTool, .start = a * 100.0 + c, .end = a * 100.0 + c + 0.25,
                            .parent = root, .ended = !(a == 0 && c < 3)}));
  }
  Recorder r;
  Harness h(view(trace(std::move(spans)), r), {1200, 800});
  settle(h);
  std::size_t rows = 0;
  h.host().rootElement()->visit([&](ui::Element& e) {
    if (e.node->text() == "search" || e.node->text() == "llama-3.1-8b") ++rows;
  });
  EXPECT_GT(rows, 5u);
  EXPECT_LT(rows, 40u);
  h.writePng("agent-trace-10k.png");
  h.scroll({600, 400}, 0, 48 * 5000);
  settle(h);
  EXPECT_TRUE(h.findText("agent 50").exists() || h.findText("agent 49").exists() || h.findText("agent 51").exists());
  h.writePng("agent-trace-10k-scrolled.png");
}

// A tenth of a second of frames, painted as a window paints them: the rows' kept pictures are
// made on the frame after they were first painted, and laid over each row whole on the next.
void warmUp(Harness& h, QImage& shown, double& clock) {
  for (int tick = 0; tick < 6; ++tick) {
    clock += 1.0 / 60;
    if (!h.host().needsFrame() || h.host().nextFrameTime() > clock + 1e-9) continue;
    h.host().advanceFrame(clock);
    h.host().paintDirty(shown);
  }
}

// How many pixels of `shown` (a window painted frame by frame) differ from painting the window
// whole now, and by how many levels at most.
std::pair<int, int> differenceFromWhole(Harness& h, const QImage& shown) {
  QImage whole(shown.size(), QImage::Format_ARGB32_Premultiplied);
  {
    QPainter q(&whole);
    h.host().paint(q, ui::Rect(0, 0, h.host().size().width, h.host().size().height));
  }
  int differing = 0, largest = 0;
  for (int y = 0; y < whole.height(); ++y)
    for (int x = 0; x < whole.width(); ++x) {
      const QRgb a = whole.pixel(x, y), b = shown.pixel(x, y);
      if (a == b) continue;
      ++differing;
      largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }
  return {differing, largest};
}

// A large run with failed tool calls, left alone for a second. The failed connectors' glow stands
// still: with nothing running, or with the running step far below the viewport, no frame is asked
// for. With a step running in view its connector's dashes march: each frame paints around that
// connector alone (not every glowing line, not the graph), moves none of the rows, and leaves the
// window as painting it whole shows it.
TEST_F(AgentTraceViewTest, AGlowingRunLeftAlonePaintsOnlyWhatMoves) {
  struct Case {
    const char* what;
    int runningAgent;  // the agent whose fourth step still runs; -1 for none
    bool moves;
  };
  for (const Case& c : {Case{"failed, nothing running", -1, false}, Case{"a step running in view", 0, true},
                        Case{"a step running far below", 99, false}}) {
    SCOPED_TRACE(c.what);
    std::vector<TelemetrySpan> spans;
    std::uint64_t id = 1;
    for (int a = 0; a < 100; ++a) {
      const std::uint64_t root = id++;
      spans.push_back(span({.id = root, .name = "agent", .attributes = kAgent, .start = a * 100.0, .end = a * 100.0 + 99}));
      for (int s = 0; s < 99; ++s)
        spans.push_back(span({.id = id++, .name = "step", .attributes = s % 2 ? kLLM : kTool, .start = a * 100.0 + s,
                              .end = a * 100.0 + s + 0.25, .parent = root, .error = s % 10 == 4,
                              .ended = !(a == c.runningAgent && s == 3)}));
    }
    Recorder r;
    const ui::Size window{1200, 800};
    Harness h(view(trace(std::move(spans)), r, AgentTracePerformanceMode::full), window);
    settle(h);
    advance(h, 60ms);
    advance(h, 60ms);
    advance(h, 1500ms);  // the entrance and the draw-in are over
    ASSERT_TRUE(h.findText("planner").exists());
    std::vector<ui::Rect> rows;
    h.host().rootElement()->visit([&](ui::Element& e) {
      if (e.node->text() == "search") rows.push_back(e.frame);
    });
    ASSERT_GT(rows.size(), 3u);
    QImage shown(int(window.width), int(window.height), QImage::Format_ARGB32_Premultiplied);
    h.host().paintDirty(shown);  // the window as it stands, painted as a window paints
    double clock = h.host().now(), widest = 0;
    warmUp(h, shown, clock);
    int frames = 0;
    double paintedFrom = window.width;
    for (int tick = 0; tick < 60; ++tick) {
      clock += 1.0 / 60;
      if (!h.host().needsFrame() || h.host().nextFrameTime() > clock + 1e-9) continue;
      h.host().advanceFrame(clock);
      ++frames;
      for (const ui::Rect& d : h.host().dirtyRegion()) {
        widest = std::max(widest, d.width);
        paintedFrom = std::min(paintedFrom, d.x);
      }
      h.host().paintDirty(shown);
    }
    if (!c.moves) {
      EXPECT_EQ(frames, 0);
      continue;
    }
    EXPECT_GE(frames, 20);  // the dashes march at up to 30 frames a second
    // The running connector runs from the first agent's icon (20 into its row, 36 with the graph's
    // margin) to its fourth step's, 32 points further right; the glow reaches 20 around it, and
    // the step's pulsing dot sits at the end of its row.
    EXPECT_LT(widest, 0.25 * window.width);
    EXPECT_GE(paintedFrom, 36 - 20 - 5.0);
    // What the frames left is what painting the window whole shows, pixel for pixel: a row laid
    // from its kept picture is laid so all over, never beside pixels it painted itself.
    const auto [differing, largest] = differenceFromWhole(h, shown);
    EXPECT_EQ(differing, 0) << "up to " << largest << " levels apart";
    std::size_t seen = 0;
    h.host().rootElement()->visit([&](ui::Element& e) {
      if (e.node->text() == "search" && seen < rows.size()) EXPECT_EQ(e.frame, rows[seen++]);
    });
    EXPECT_EQ(seen, rows.size());
  }
}

// A live run left alone with running steps in view: three calls of one step, or three steps
// directly under the running root. Their dashes march, and each frame paints them where they are:
// down their parent's run and round each bend, not the box around those connectors (whose inside,
// between one running child's bend and the next, draws nothing that moves), whatever stands under
// them. The window ends as painting it whole shows it.
TEST_F(AgentTraceViewTest, MarchingDashesPaintOnlyAlongTheirConnectors) {
  struct Case {
    const char* what;
    std::vector<std::string> running;  // the steps still running, besides the root
    std::string parent;                // the row whose connectors to them march
  };
  for (const Case& c : {Case{"three calls of a step", {"call-1-0", "call-1-1", "call-1-2"}, "step-1"},
                        Case{"three steps under the root", {"step-0", "step-1", "step-2"}, "planner"}}) {
    SCOPED_TRACE(c.what);
    auto runs = [&](const std::string& name) { return std::find(c.running.begin(), c.running.end(), name) != c.running.end(); };
    std::vector<TelemetrySpan> spans;
    spans.push_back(span({.id = 1, .name = "agent", .attributes = kAgent, .start = 0, .end = 100, .ended = false}));
    std::uint64_t id = 2;
    for (int k = 0; k < 30; ++k) {
      const std::uint64_t step = id++;
      const std::string name = "step-" + std::to_string(k);
      spans.push_back(span({.id = step, .name = name, .start = k * 3.0, .end = k * 3.0 + 2, .parent = 1, .ended = !runs(name)}));
      for (int j = 0; j < 4; ++j) {
        const std::string call = "call-" + std::to_string(k) + "-" + std::to_string(j);
        // Failed calls further down give the graph its glowing layer.
        spans.push_back(span({.id = id++, .name = call, .start = k * 3.0 + j * 0.4, .end = k * 3.0 + j * 0.4 + 0.3,
                              .parent = step, .error = k >= 6 && j == 2, .ended = !runs(call)}));
      }
    }
    Recorder r;
    const ui::Size window{1000, 900};
    Harness h(view(trace(std::move(spans)), r, AgentTracePerformanceMode::full), window);
    settle(h);
    advance(h, 60ms);
    advance(h, 60ms);
    advance(h, 1500ms);  // the entrance and the draw-in are over
    // A step's row (40 high) in window coordinates, found from its name.
    auto row = [&](const std::string& name) {
      std::optional<ui::Rect> out;
      h.host().rootElement()->visit([&](ui::Element& e) {
        if (out || e.node->text() != name) return;
        for (ui::Element* up = e.parent; up; up = up->parent)
          if (up->frame.height == 40 && up->frame.width > 100) {
            const QRectF f = up->shown.toRoot.mapRect(QRectF(up->frame.x, up->frame.y, up->frame.width, up->frame.height));
            out = ui::Rect(f.x(), f.y(), f.width(), f.height());
            return;
          }
      });
      return out;
    };
    const auto parent = row(c.parent);
    ASSERT_TRUE(parent.has_value());
    // Inside the box: right of the parent's run (its icon is 20 into its row), halfway between
    // one running child's bend and the next.
    std::vector<ui::Point> inside;
    for (std::size_t i = 0; i + 1 < c.running.size(); ++i) {
      const auto a = row(c.running[i]), b = row(c.running[i + 1]);
      ASSERT_TRUE(a && b) << c.running[i];
      inside.push_back({parent->x + 20 + 16, (a->y + b->y) / 2 + 20});
    }
    QImage shown(int(window.width), int(window.height), QImage::Format_ARGB32_Premultiplied);
    h.host().paintDirty(shown);  // the window as it stands, painted as a window paints
    double clock = h.host().now();
    warmUp(h, shown, clock);
    int frames = 0;
    for (int tick = 0; tick < 60; ++tick) {
      clock += 1.0 / 60;
      if (!h.host().needsFrame() || h.host().nextFrameTime() > clock + 1e-9) continue;
      h.host().advanceFrame(clock);
      ++frames;
      for (const ui::Rect& d : h.host().dirtyRegion())
        for (const ui::Point& p : inside) EXPECT_FALSE(d.contains(p)) << "frame " << frames << " painted " << d.x << "," << d.y << " " << d.width << "x" << d.height;
      h.host().paintDirty(shown);
    }
    EXPECT_GE(frames, 20);  // the dashes march at up to 30 frames a second
    const auto [differing, largest] = differenceFromWhole(h, shown);
    EXPECT_EQ(differing, 0) << "up to " << largest << " levels apart";
  }
}

// The width a duration figure takes whole, in the row's font, from a host of its own.
double wholeWidth(const std::string& figure) {
  Harness alone(ui::Text(figure).font(LinearType::monoSm).fixedSize(), {400, 100});
  return alone.findText(figure).frame().width;
}

// A root whose agent name is longer than its row: the name gives way and the duration reads whole.
TEST_F(AgentTraceViewTest, ALongRootNameLeavesItsDurationWhole) {
  const TelemetryAttributes agent{{"gen_ai.operation.name", text("invoke_agent")},
                                  {"gen_ai.agent.name", text("TravelAgent-prototype-with-a-much-longer-name-than-the-row-has-room-for")}};
  Recorder r;
  Harness h(view(trace({span({.id = 1, .name = "agent", .attributes = agent, .start = 0, .end = 3}),
                        span({.id = 2, .name = "chat", .attributes = kLLM, .start = 0.1, .end = 0.9, .parent = 1})},
                       "1000-long-name"),
                 r),
            {900, 600});
  settle(h);
  const std::string figure = AgentTraceNodeRow::formatDuration(3);
  const auto shown = h.findAllText(figure);
  ASSERT_FALSE(shown.empty());
  EXPECT_GE(shown.front().frame().width + 0.5, wholeWidth(figure));
}

// The steps still running read their time so far in their duration pills, counting with the
// clock; an ended step keeps its length.
TEST_F(AgentTraceViewTest, RunningStepsReadTheirTimeSoFar) {
  FixedSpanRunClock clock(12.4);
  Recorder r;
  Harness h(view(trace({span({.id = 1, .name = "agent", .attributes = kAgent, .start = 0, .end = 0, .ended = false}),
                        span({.id = 2, .name = "chat", .attributes = kLLM, .start = 0.1, .end = 1.35, .parent = 1}),
                        span({.id = 3, .name = "tool", .attributes = kTool, .start = 2.5, .end = 2.5, .parent = 1, .ended = false})},
                       "1000-live"),
                 r),
            {900, 600});
  settle(h);
  EXPECT_TRUE(h.findText("12s\u2026").exists()) << h.dump();
  EXPECT_TRUE(h.findText("9s\u2026").exists()) << h.dump();
  EXPECT_TRUE(h.findText("1.25s").exists());
  EXPECT_TRUE(h.findLabel("search, running").exists()) << h.dump();
  SpanRunClock::fix(13.4);
  advance(h, 1000ms);
  EXPECT_TRUE(h.findText("13s\u2026").exists()) << h.dump();
  EXPECT_TRUE(h.findText("10s\u2026").exists()) << h.dump();
}

// A running model call's live counter: absent until a streaming update counted output or measured
// a rate (the render model's steps are never updated, so "0..." would be a count no span gave),
// then whole beside a name too long for the row.
// Screen readers hear a step that has not ended as running, with no length; an ended one with its own.
TEST(AgentTraceNodeRowLabel, ARunningStepReadsRunningAndAnEndedOneItsLength) {
  const TelemetryAttributes tool{{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("search")}};
  auto running = std::make_shared<FlowGraphNode>(span({.id = 3, .attributes = tool, .start = 1, .end = 1, .ended = false}));
  auto ended = std::make_shared<FlowGraphNode>(span({.id = 4, .attributes = tool, .start = 1, .end = 1.25}));
  Harness h(ui::VStack({ui::View(AgentTraceNodeRow{.node = running}).frame(260, 40), ui::View(AgentTraceNodeRow{.node = ended}).frame(260, 40)}),
            {260, 80});
  EXPECT_TRUE(h.findLabel("search, running").exists()) << h.dump();
  EXPECT_TRUE(h.findLabel("search, " + AgentTraceNodeRow::formatDuration(0.25) + ", completed").exists()) << h.dump();
}

TEST(AgentTraceNodeRowLiveCounter, ShowsOnlyWhatWasCountedAndStaysWhole) {
  struct Case {
    const char* name;
    std::int64_t tokens;
    std::optional<double> tps;
    const char* shown;  // nothing: no counter
  };
  const Case cases[] = {
      {"nothing streamed yet", 0, std::nullopt, nullptr},
      {"a count", 128, std::nullopt, "128..."},
      {"a rate before any count", 0, 42.3, "0..."},
  };
  const TelemetryAttributes chat{{"gen_ai.operation.name", text("chat")},
                                 {"gen_ai.request.model", text("llama-3.1-8b-instruct-with-a-name-longer-than-its-row")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto node = std::make_shared<FlowGraphNode>(span({.id = 2, .name = "chat", .attributes = chat, .start = 1, .end = 1, .ended = false}));
    ASSERT_EQ(node->status.get(), FlowNodeStatus::running);
    node->liveOutputTokens.set(c.tokens);
    node->liveTPS.set(c.tps);
    Harness h(ui::View(AgentTraceNodeRow{.node = node}).frame(260, 40), {260, 40});
    if (!c.shown) {
      EXPECT_FALSE(h.findTextContaining("...").exists()) << h.dump();
      continue;
    }
    const auto counter = h.findText(c.shown);
    ASSERT_TRUE(counter.exists()) << h.dump();
    EXPECT_EQ(counter.element()->node->drawnCutText(*counter.element()), std::nullopt);
    EXPECT_GE(counter.frame().width + 0.5, wholeWidth(c.shown));
  }
}

}  // namespace
}  // namespace skorvel
