// The graph's connectors over a band of a long run: what is stroked and what shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <set>
#include <string>
#include <vector>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceGraphCanvas.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
namespace ui = platform::ui;

constexpr int kChildren = 400;

// An agent with kChildren tool calls, each a row of the graph below it.
AgentTraceRenderModel wideRun() {
  const TelemetryAttributes agent{{"gen_ai.operation.name", text("invoke_agent")}, {"gen_ai.agent.name", text("planner")}};
  const TelemetryAttributes tool{{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("search")}};
  std::vector<TelemetrySpan> spans{span({.id = 1, .name = "agent", .attributes = agent, .start = 0, .end = 1000})};
  for (int i = 0; i < kChildren; ++i) {
    spans.push_back(span({.id = std::uint64_t(2 + i), .name = "tool", .attributes = tool, .start = 1.0 + i,
                          .end = 1.5 + i, .parent = 1}));
  }
  return AgentTraceRenderModel::make(trace(std::move(spans)), {});
}

bool painted(const QImage& image, int x, int y) { return image.pixel(x, y) != qRgb(0, 0, 0); }

// Far below the agent, the children past the band all show the same stretch of its run: that is
// one stroke, beside the children whose bends are in the band, and it is still drawn whole.
TEST(AgentTraceConnectors, SiblingsPastTheBandShareOneStrokeOfTheirParentsRun) {
  ui::test::ensureApplication();
  const AgentTraceRenderModel model = wideRun();
  ASSERT_EQ(model.visibleCount(), std::size_t(kChildren + 1));
  const double top = model.frame(200).y;
  const double bottom = model.frame(210).y;  // ten rows high
  const std::size_t strokes = connectorsMeeting(model, top, bottom, LineDrawMode::base);
  EXPECT_GE(strokes, 10u);
  EXPECT_LE(strokes, 13u);  // the rows in the band, their neighbours' ends, and the shared run

  const int width = int(model.contentSize.width), height = int(bottom - top);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  {
    QPainter q(&image);
    q.translate(0, -top);
    ui::GraphicsContext g(q, model.contentSize, ui::Rect(0, top, width, bottom - top), ui::Color::white(), 0);
    drawConnectingLines(g, model, 0, LineDrawMode::base, {});
  }
  const int runX = int(model.frame(0).x + 20);
  for (int y : {1, height / 2, height - 2}) EXPECT_TRUE(painted(image, runX, y)) << "the run at " << y;
  // The bend of a child in the band reaches its row.
  const ui::Rect child = model.frame(205);
  EXPECT_TRUE(painted(image, int(child.x + 19), int(child.y + 20 - top)));
  EXPECT_FALSE(painted(image, runX + 3, int(child.y - top)));  // between rows, only the run
}

// Three levels of agents, steps and calls, with running and failed calls scattered among them.
Trace nestedRun() {
  std::vector<TelemetrySpan> spans;
  std::uint64_t id = 1;
  for (int a = 0; a < 3; ++a) {
    const std::uint64_t agent = id++;
    spans.push_back(span({.id = agent, .name = "agent", .start = a * 100.0, .end = a * 100.0 + 99}));
    for (int s = 0; s < 12; ++s) {
      const std::uint64_t step = id++;
      const double t = a * 100.0 + s * 8;
      spans.push_back(span({.id = step, .name = "step", .start = t, .end = t + 7, .parent = agent}));
      for (int c = 0; c < 4; ++c) {
        const std::uint64_t call = id++;
        const bool running = call % 7 == 0;
        spans.push_back(span({.id = call, .name = "call", .start = t + c, .end = running ? t + c : t + c + 0.5,
                              .parent = step, .error = call % 5 == 0, .ended = !running}));
      }
    }
  }
  return trace(std::move(spans));
}

// Once drawn in, a band looks only at the lines near it: the strokes are those a walk over
// every line makes, for bands anywhere on the canvas, short and tall, with cards open or not.
TEST(AgentTraceConnectors, TheLinesNearABandGiveTheStrokesOfEveryLine) {
  const Trace t = nestedRun();
  const auto collapsedModel = AgentTraceRenderModel::make(t, {});
  const std::set<std::string> someOpen{collapsedModel.id(0), collapsedModel.id(3), collapsedModel.id(40),
                                       collapsedModel.id(collapsedModel.visibleCount() - 1)};
  struct Case {
    const char* name;
    AgentTraceRenderModel model;
  };
  const std::vector<Case> cases{{"wide", wideRun()}, {"nested", collapsedModel},
                                {"cards open", AgentTraceRenderModel::make(t, someOpen)},
                                {"collapsed below depth 1", AgentTraceRenderModel::make(t, {}, 200, 1)}};
  ASSERT_GT(collapsedModel.activeLines.size(), 10u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double height = c.model.contentSize.height;
    for (double band : {4.0, 30.0, 200.0, 800.0})
      for (double top = -50; top < height + 50; top += 37) {
        SCOPED_TRACE(top);
        for (auto mode : {LineDrawMode::base, LineDrawMode::active})
          ASSERT_EQ(connectorStrokes(c.model, top, top + band, mode, false), connectorStrokes(c.model, top, top + band, mode, true));
      }
  }
}

}  // namespace
}  // namespace skorvel
