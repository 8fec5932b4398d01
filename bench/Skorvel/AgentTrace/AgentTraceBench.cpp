// The agent trace screen at scale: render model builds of 10,000 and 100,000 spans (100 and 1,000
// agents of 99 tool and LLM steps, all visible), an expansion toggle, the span tree of both (the
// larger part of a model build), the table rows, a 10,000-deep chain, a graph frame scrolled by a
// page at 1200x800 with 10,000 against 100 visible steps, an animated-layer tick with 20 running
// connectors in view, and a tool step's card in a trace of 1,000 tool spans.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/ViewHost.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceGraphCanvas.h"
#include "Skorvel/Models/AgentTrace/AgentTraceNodeDisclosureModel.h"
#include "Skorvel/Models/AgentTrace/AgentTraceRenderModel.h"
#include "Skorvel/Models/AgentTrace/AgentTraceTableRows.h"

namespace {

using namespace skorvel;
namespace tk = zolva::tracekit;
namespace ui = platform::ui;

tk::TelemetryAttributeValue text(std::string s) { return tk::TelemetryAttributeValue::makeString(std::move(s)); }

// Every span gets the same trace id, so the spans of one call to Trace::make belong together; the
// caller has to keep the span ids distinct and non-zero. An unfinished span still carries an end
// time, and hasEnded alone tells it apart.
tk::TelemetrySpan makeSpan(std::uint64_t id, std::optional<std::uint64_t> parent, double start, double end,
                           tk::TelemetryAttributes attributes, bool ended = true) {
  tk::TelemetrySpan s;
  s.traceId = {7, 9};
  s.spanId = {id};
  if (parent) s.parentSpanId = tk::TelemetrySpanId{*parent};
  s.name = "step";
  s.startTime = start;
  s.endTime = end;
  s.hasEnded = ended;
  s.attributes = std::move(attributes);
  return s;
}

// `agents` agent roots, each with 99 children alternating tool and LLM steps.
tk::Trace agentRun(int agents, int runningPerAgent = 0) {
  std::vector<tk::TelemetrySpan> spans;
  // Ids count up from 1 across all agents: agent a has the root id 100 * a + 1 and its children
  // take the next 99.
  std::uint64_t id = 1;
  for (int a = 0; a < agents; ++a) {
    const std::uint64_t root = id++;
    // The agents follow one another in time. Agent 2 covers 200 to 299, and its child c runs from
    // 200 + c for half a unit, so siblings do not overlap.
    const double t0 = a * 100.0;
    spans.push_back(makeSpan(root, std::nullopt, t0, t0 + 99,
                             {{"gen_ai.operation.name", text("invoke_agent")}, {"gen_ai.agent.name", text("agent " + std::to_string(a))}}));
    for (int c = 0; c < 99; ++c) {
      tk::TelemetryAttributes attrs;
      // Odd steps are chats and even ones tools, which makes 49 chats and 50 tool calls per agent.
      if (c % 2) {
        attrs = {{"gen_ai.operation.name", text("chat")},
                 {"gen_ai.request.model", text("llama-3.1-8b")},
                 {"gen_ai.usage.input_tokens", tk::TelemetryAttributeValue::makeInt(120)},
                 {"gen_ai.usage.output_tokens", tk::TelemetryAttributeValue::makeInt(48)}};
      } else {
        attrs = {{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("tool " + std::to_string(c % 7))}};
      }
      // The first runningPerAgent children are left unfinished: with 20, those are c = 0 to 19.
      spans.push_back(makeSpan(id++, root, t0 + c, t0 + c + 0.5, std::move(attrs), c >= runningPerAgent));
    }
  }
  // Dereferenced at once, so the spans built above must be a set that make accepts.
  return *tk::Trace::make("1000-bench", std::move(spans));
}

// Span i is the child of span i - 1, so n spans nest n deep, and each lies within its parent's
// time. For n = 3 they run from 1 to 4, 2 to 4 and 3 to 4.
tk::Trace chain(int n) {
  std::vector<tk::TelemetrySpan> spans;
  for (int i = 1; i <= n; ++i)
    spans.push_back(makeSpan(std::uint64_t(i), i > 1 ? std::optional<std::uint64_t>(i - 1) : std::nullopt, i, n + 1.0, {}));
  return *tk::Trace::make("1000-chain", std::move(spans));
}

void BM_Make(benchmark::State& state) {
  // Built once, outside the loop. The argument counts agents, so 100 means 10,000 spans.
  const auto trace = agentRun(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(AgentTraceRenderModel::make(trace, {}));
  state.SetLabel(std::to_string(trace.spanCount()) + " spans");
}
BENCHMARK(BM_Make)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ExpansionToggle(benchmark::State& state) {
  // The source is built once and shared by all iterations, so they time only what a changed set of
  // expanded steps costs.
  auto source = std::make_shared<AgentTraceGraphSource>(agentRun(100));
  // This model is needed just to learn the id of the step at index 5, which the loop then expands.
  auto first = AgentTraceRenderModel::make(source, {});
  const std::set<std::string> expanded{first.id(5)};
  for (auto _ : state) benchmark::DoNotOptimize(AgentTraceRenderModel::make(source, expanded));
}
BENCHMARK(BM_ExpansionToggle)->Unit(benchmark::kMillisecond);

void BM_BuildTree(benchmark::State& state) {
  const auto trace = agentRun(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SpanTree::build(trace.spans()));
  state.SetLabel(std::to_string(trace.spanCount()) + " spans");
}
BENCHMARK(BM_BuildTree)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_TableRows(benchmark::State& state) {
  const auto trace = agentRun(1000);
  for (auto _ : state) benchmark::DoNotOptimize(AgentTraceTableRows::make(trace));
}
BENCHMARK(BM_TableRows)->Unit(benchmark::kMillisecond);

void BM_DeepChain(benchmark::State& state) {
  // One child per level makes the depth equal to the span count, the opposite of agentRun's two
  // flat levels.
  const auto trace = chain(10000);
  for (auto _ : state) benchmark::DoNotOptimize(SpanTree::build(trace.spans()));
}
BENCHMARK(BM_DeepChain)->Unit(benchmark::kMillisecond);

ui::View graph(const std::shared_ptr<const AgentTraceRenderModel>& model, AgentTracePerformanceMode mode) {
  AgentTraceGraphInputs in;
  in.model = model;
  in.expanded = std::make_shared<const std::set<std::string>>();
  // With the entrance complete and the edges at full progress, the frames show the settled graph
  // and not its opening animation.
  in.entranceComplete = true;
  in.edgeProgress.set(1.0, std::nullopt, 0);
  // A plain pointer into the model's source, so the source must live as long as the view uses it.
  // Both callers declare the model before the host, so the host is destroyed first.
  in.trace = &model->source->trace();
  in.performanceMode = mode;
  return agentTraceTreeContent(in);
}

// One frame after scrolling a page: layout of the steps that come into view and paint.
void BM_GraphFrame(benchmark::State& state) {
  ui::test::ensureApplication();
  const int agents = int(state.range(0));
  auto model = std::make_shared<const AgentTraceRenderModel>(AgentTraceRenderModel::make(agentRun(agents), {}));
  const ui::Size window{1200, 800};
  ui::ViewHost host(graph(model, AgentTracePerformanceMode::embeddedSession), window);
  QImage target(1200, 800, QImage::Format_ARGB32_Premultiplied);
  // Back and forth within the content, so every frame scrolls a full page.
  const int pages = std::max(1, int(model->contentSize.height / 800) - 1);
  // Counts the scrolled pages of 800, the window's height. A content 8,000 high lets it go up to
  // 10 - 1 = 9.
  int page = 0;
  double direction = 1;
  for (auto _ : state) {
    // Turns round before a step would leave the range 0 to pages: with pages = 3, page goes 1, 2,
    // 3, 2, 1, 0, 1.
    if (page + direction < 0 || page + direction > pages) direction = -direction;
    page += int(direction);
    host.scrollWheel({600, 400}, 0, 800 * direction);
    QPainter q(&target);
    host.paint(q, ui::Rect(0, 0, 1200, 800));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
  state.SetLabel(std::to_string(model->visibleCount()) + " visible steps");
}
BENCHMARK(BM_GraphFrame)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// A tick of the animated layer: 20 running connectors in view redrawn with the glow.
void BM_ActiveLayerTick(benchmark::State& state) {
  ui::test::ensureApplication();
  // The unfinished steps are the first of each agent, so the first agent's 20 lie near the top,
  // and this host is never scrolled.
  auto model = std::make_shared<const AgentTraceRenderModel>(AgentTraceRenderModel::make(agentRun(100, 20), {}));
  const ui::Size window{1200, 800};
  ui::ViewHost host(graph(model, AgentTracePerformanceMode::full), window);
  QImage target(1200, 800, QImage::Format_ARGB32_Premultiplied);
  double t = 0;
  for (auto _ : state) {
    // The clock moves by a thirtieth of a second per iteration however long the paint takes, so
    // the animation goes through the same steps in every run.
    t += 1.0 / 30;
    host.advanceFrame(t);
    QPainter q(&target);
    host.paint(q, ui::Rect(0, 0, 1200, 800));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(BM_ActiveLayerTick)->Unit(benchmark::kMillisecond);

void BM_ToolCard(benchmark::State& state) {
  // The root has id 1 and the tool calls 2 to 1001. They share 13 tool names, so each name recurs
  // 76 or 77 times, while the call ids are all different.
  std::vector<tk::TelemetrySpan> spans{makeSpan(1, std::nullopt, 0, 2000, {{"gen_ai.operation.name", text("invoke_agent")}})};
  for (int i = 0; i < 1000; ++i)
    spans.push_back(makeSpan(std::uint64_t(i + 2), 1, i, i + 0.5,
                             {{"gen_ai.operation.name", text("execute_tool")},
                              {"gen_ai.tool.name", text("tool " + std::to_string(i % 13))},
                              {"gen_ai.tool.call.id", text("call-" + std::to_string(i))}}));
  const auto trace = *tk::Trace::make("1000-tools", std::move(spans));
  // Span 500 comes from i = 498, so its card is that of "tool 4" and "call-498", about halfway
  // through the trace.
  FlowGraphNode node(*trace.span(tk::TelemetrySpanId{500}));
  // Made once before the loop, so that one-time work of the first call stays out of the time per
  // card.
  benchmark::DoNotOptimize(AgentTraceNodeDisclosureModel::make(node, trace, std::nullopt));  // first evaluation
  for (auto _ : state) benchmark::DoNotOptimize(AgentTraceNodeDisclosureModel::make(node, trace, std::nullopt));
}
BENCHMARK(BM_ToolCard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
