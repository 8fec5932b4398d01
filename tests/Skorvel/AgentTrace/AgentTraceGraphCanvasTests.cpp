// The graph's connectors over a band of a long run: what is stroked and what shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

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

}  // namespace
}  // namespace skorvel
