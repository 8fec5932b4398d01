/*
 * Drives the agent trace toolbar, and the empty states of the view, through a UI harness that lays
 * them out at a given size. Each toolbar test builds it from a Bound, renders it 44 high and looks
 * parts up by visible text or by label. Presses then go through the harness, and the tests read
 * the result from the bound values or from counters.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceToolbar.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceView.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using ui::test::Harness;

// Holds the values that the toolbar's bindings write to, so it must outlive the harness; the tests
// declare it first for that reason.
struct Bound {
  AgentTraceDisplayMode mode = AgentTraceDisplayMode::graph;
  TraceRuntimeFilter filter = TraceRuntimeFilter::foundationModels;
  double speed = 1;
  AgentTraceToolbar toolbar(bool live, bool replay, bool toggle) {
    return {ui::Binding<AgentTraceDisplayMode>::of(mode), ui::Binding<TraceRuntimeFilter>::of(filter), ui::Binding<double>::of(speed),
            live, replay, toggle, {}, {}};
  }
};

TEST(AgentTraceToolbar, PartsByFlagsAndWidth) {
  struct Case {
    bool live, replay, toggle;
    double width;
    bool livePill, speed, labeled, compact;
  };
  // The first row sets both live and replay: the live pill wins and no speed is shown. The last
  // keeps the toggle at 240 wide, where the "Graph" title goes but the button's label must remain.
  const Case cases[] = {
      {true, true, true, 900, true, false, true, false},
      {false, true, true, 900, false, true, true, false},
      {false, false, false, 900, false, false, false, false},
      {false, false, true, 240, false, false, false, true},
  };
  for (const auto& c : cases) {
    Bound b;
    Harness h(ui::View(b.toolbar(c.live, c.replay, c.toggle)), {c.width, 44});
    EXPECT_TRUE(h.findText("AGENT TRACE").exists());
    EXPECT_TRUE(h.findText("FM").exists());  // the short name of the bound source
    EXPECT_EQ(h.findText("Live").exists(), c.livePill);
    EXPECT_EQ(h.findText("1.0x").exists(), c.speed);
    EXPECT_EQ(h.findText("Graph").exists(), c.labeled) << c.width;
    EXPECT_EQ(h.findLabel("Show Agent Trace table view").exists(), c.labeled || c.compact) << c.width;
    if (c.compact) {
      // The mode starts as graph, so reading table afterwards proves the press wrote through the
      // binding.
      EXPECT_TRUE(h.press("Show Agent Trace table view"));
      EXPECT_EQ(b.mode, AgentTraceDisplayMode::table);
    }
  }
  EXPECT_EQ(AgentTraceToolbar::speedText(4), "4.0x");
}

// Both actions in a narrow strip (the session detail's spans column): the titles give way to the
// symbols as a whole, the eyebrow stays one line, and the actions still press by their labels.
TEST(AgentTraceToolbar, NarrowStripShowsTheActionsBySymbol) {
  for (double width : {900.0, 420.0}) {
    Bound b;
    int evalSets = 0, trees = 0;
    AgentTraceToolbar toolbar = b.toolbar(false, false, true);
    toolbar.onCreateEvalSet = [&] { ++evalSets; };
    toolbar.onOpenTree = [&] { ++trees; };
    Harness h(ui::View(toolbar), {width, 44});
    // 800 merely separates the two widths tried; it doesn't pin where the toolbar switches.
    const bool wide = width > 800;
    EXPECT_EQ(h.findText("Create Eval Set").exists(), wide) << width;
    EXPECT_EQ(h.findText("Source:").exists(), wide) << width;
    ASSERT_TRUE(h.findText("AGENT TRACE").exists());
    EXPECT_LT(h.findText("AGENT TRACE").frame().height, 20) << width;
    EXPECT_LE(h.findText("FM").frame().maxX(), width) << width;
    EXPECT_TRUE(h.press("Create eval set from this trace"));
    EXPECT_TRUE(h.press("Open full Traces Tree view"));
    // The counters restart for each width, so exactly one call per press is expected.
    EXPECT_EQ(evalSets, 1);
    EXPECT_EQ(trees, 1);
  }
}

TEST(AgentTraceView, EmptyStatesByReceiver) {
  Harness live(AgentTraceView::emptyState(true), {700, 400});
  EXPECT_TRUE(live.findText("Waiting for spans").exists());
  Harness idle(AgentTraceView::emptyState(false), {700, 400});
  EXPECT_TRUE(idle.findText("Select a trace").exists());
  EXPECT_TRUE(idle.findText("Choose a trace from the workspace list to inspect its agent execution graph.").exists());
}

}  // namespace
}  // namespace skorvel
