// The layout check over a live run whose texts grow as it goes on, on every surface of the trace
// workspace with the span detail open: each time so far is laid out again when it grows, never
// drawn in the room its shorter text had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UI/TextDump.h"
#include "Skorvel/FlowGraph/SpanRunReading.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceRouteView.h"
#include "tests/Skorvel/TraceWorkspace/Views/WorkspaceFixture.h"
#include "tools/snapshot/SnapshotLayoutCheck.h"

namespace {

using namespace workspacetest;
using namespace skorvel;
namespace ui = platform::ui;

// The root, a tool call and a model call not ended (both from 4 s on), a first model call ended.
Trace liveRun() {
  auto root = span(1, 0, 0, "agent.run");
  root.hasEnded = false;
  auto tool = span(3, 4, 4, "tool.search", 1);
  tool.hasEnded = false;
  auto chat = span(4, 4, 4, "chat gpt-4o", 1);
  chat.hasEnded = false;
  chat.attributes["gen_ai.operation.name"] = TelemetryAttributeValue::makeString("chat");
  chat.attributes["gen_ai.request.model"] = TelemetryAttributeValue::makeString("gpt-4o");
  return trace({root, span(2, 0.5, 3, "llm.chat", 1), tool, chat});
}

std::vector<std::string> findings(ui::test::Harness& h) {
  std::vector<std::string> out;
  for (const auto& f : snapshot::layoutFindings(ui::laidOutWindow(h.host()), h.host().size())) out.push_back(snapshot::describe(f));
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST(LiveRunLayout, TimesSoFarThatGrowAreLaidOutWholeOnEverySurface) {
  // The clock just after each text grows (seconds after the root's start): the root past 10 s,
  // the tool past 10 s, the root past 1 m and 10 m (and a second on, when the seconds come back),
  // and the run silent past 15 minutes after the tool's start ("No end recorded").
  const double steps[] = {10.4, 14.4, 60.4, 61.4, 600.4, 601.4, 904.5};
  const SpanRun root{kStart, kStart + 4};
  struct Surface {
    const char* name;
    TraceWorkspaceSurface surface;
    bool counts;  // whether it shows the time so far (the diagnostics do not)
  };
  const Surface surfaces[] = {{"tree", TraceWorkspaceSurface::tree, true},
                              {"timeline", TraceWorkspaceSurface::timeline, true},
                              {"events", TraceWorkspaceSurface::events, true},
                              {"agent trace", TraceWorkspaceSurface::agentTrace, true},
                              {"diagnostics", TraceWorkspaceSurface::diagnostics, false}};
  // The root's detail, and the running model call's with its Inference card.
  const char* opened[] = {"0000000000000001", "0000000000000004"};
  for (const auto& [name, surface, counts] : surfaces) {
    for (const char* spanId : opened) {
      SCOPED_TRACE(std::string(name) + " " + spanId);
      FixedSpanRunClock clock(kStart + 9.4);
      Workspace w;
      w.app.setTraces({liveRun()});
      w.app.traceWorkspaceSurface = surface;
      auto& h = w.show(TraceWorkspaceRouteView{w.viewer, {}});
      w.viewer->openSpan(spanId);
      // The agent trace builds its steps on a worker.
      EXPECT_TRUE(w.scope.manual.runUntil([&, counts = counts] {
        h.settle();
        return !h.findText("Building trace graph\u2026").exists() && (!counts || h.findText("9s\u2026").exists());
      }));
      h.advanceSeconds(1);  // the steps' entrance
      EXPECT_EQ(joined(findings(h)), "");
      for (const double at : steps) {
        SpanRunClock::fix(kStart + at);
        // The next whole second on the window's clock: the time so far is read again.
        h.advanceSeconds(1);
        const std::string reads = runDurationText(root, kStart + at);
        if (counts) {
          EXPECT_TRUE(h.findText(reads).exists()) << reads;
        }
        EXPECT_EQ(joined(findings(h)), "") << reads;
      }
    }
  }
}

}  // namespace
