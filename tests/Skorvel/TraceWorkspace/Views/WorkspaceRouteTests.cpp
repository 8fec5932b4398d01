#include <gtest/gtest.h>

#include "Platform/Host/Alert.h"
#include "Skorvel/Pages/TraceWorkspace/TraceViewerSelectionSync.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceRouteView.h"
#include "tests/Skorvel/TraceWorkspace/Views/WorkspaceFixture.h"
#include "tests/support/LoopbackClient.h"

namespace {

using namespace workspacetest;
using skorvel::TraceWorkspaceRouteView;
using skorvel::TraceWorkspaceSurface;

// One JSON POST to the receiver on loopback; the status line of the reply.
std::string postJson(std::uint16_t port, const std::string& body) {
  const int fd = skorvel::test::connectLoopback(port, std::chrono::seconds(10));
  if (fd < 0) return {};
  const std::string request = "POST /v1/traces HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nConnection: close\r\n"
                              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply;
  char buf[4096];
  for (int i = 0; i < 1000; ++i) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    reply.append(buf, std::size_t(n));
  }
  ::close(fd);
  return reply.substr(0, reply.find("\r\n"));
}

class RecordingAlerts : public platform::host::AlertPresenter {
 public:
  std::vector<platform::host::Alert> shown;
  int answer = 0;
  void present(const platform::host::Alert& a, platform::host::Window*, platform::host::AlertCompletion done) override {
    shown.push_back(a);
    done(answer);
  }
};

TEST(WorkspaceRoute, HeaderCountsTheListedTracesAndNamesTheSurface) {
  Workspace w;
  w.app.setTraces({agentTrace(3, "2000-a.json", 7), agentTrace(2, "3000-b.json", 8)});
  auto& h = w.show(TraceWorkspaceRouteView{w.viewer, {}});
  EXPECT_TRUE(h.findText("Traces").exists());
  EXPECT_TRUE(h.findText("Agent Trace").exists());  // a fresh state opens on the agent trace
  EXPECT_TRUE(h.findLabel("Mode: Agent Trace").exists());
  EXPECT_TRUE(h.findLabel("Traces: 2").exists());
  w.png("workspace-agent-trace.png");

  w.app.searchQuery = std::string("nothing matches this");
  h.settle();
  EXPECT_TRUE(h.findLabel("Traces: 0").exists());
  EXPECT_EQ(w.app.traces().size(), 2u);
}

TEST(WorkspaceRoute, SwitcherChangesOnlyTheSurfaceAndKeepsTheSelectedSpan) {
  Workspace w;
  Trace t = agentTrace(3);
  w.app.setTraces({t});
  auto& h = w.show(TraceWorkspaceRouteView{w.viewer, {}});
  w.viewer->selectSpan(t.orderedSpans()[2].spanId.text());
  for (auto [button, surface] : {std::pair{"Tree", TraceWorkspaceSurface::tree}, std::pair{"Timeline", TraceWorkspaceSurface::timeline},
                                 std::pair{"Events", TraceWorkspaceSurface::events}, std::pair{"Diagnostics", TraceWorkspaceSurface::diagnostics},
                                 std::pair{"Agent Trace", TraceWorkspaceSurface::agentTrace}}) {
    ASSERT_TRUE(h.press(button)) << button;
    h.settle();
    EXPECT_EQ(w.app.traceWorkspaceSurface.peek(), surface);
    EXPECT_EQ(w.viewer->selectedSpanId(), t.orderedSpans()[2].spanId.text());
    EXPECT_EQ(h.findLabel(button).accessibilityHint(), "Current trace workspace mode");
  }
  // Choosing a page never changes the surface.
  w.app.activePage = skorvel::AppPage::timeline;
  h.settle();
  EXPECT_EQ(w.app.traceWorkspaceSurface.peek(), TraceWorkspaceSurface::agentTrace);
  ASSERT_TRUE(h.press("Diagnostics"));
  h.settle();
  EXPECT_TRUE(h.findText("Trace Integrity").exists());
  EXPECT_TRUE(h.findText("Traces").exists());  // under the page header
}

// Ctrl+F focuses the trace search, and the span search while the span tree has focus: typed
// keys land in the one it focused.
TEST(WorkspaceRoute, CommandFFocusesTheTraceSearchOrTheSpanSearch) {
  Workspace w;
  Trace t = agentTrace(3);
  w.app.setTraces({t});
  w.app.traceWorkspaceSurface = TraceWorkspaceSurface::tree;
  auto& h = w.show(TraceWorkspaceRouteView{w.viewer, {}});
  ASSERT_TRUE(h.key(platform::ui::KeyEquivalent('f'), platform::ui::EventModifiers::command));
  h.settle();
  h.type("q");
  h.settle();
  EXPECT_EQ(w.app.searchQuery.peek(), "q");
  EXPECT_EQ(w.viewer->spanSearchText.peek(), "");
  w.app.searchQuery = std::string();
  h.settle();
  // A click on a span row gives the tree focus.
  const auto row = h.findLabel("Select span " + t.orderedSpans()[1].name);
  ASSERT_TRUE(row.exists());
  h.click(row.frame().center());
  h.settle();
  ASSERT_TRUE(h.key(platform::ui::KeyEquivalent('f'), platform::ui::EventModifiers::command));
  h.settle();
  h.type("s");
  h.settle();
  EXPECT_EQ(w.viewer->spanSearchText.peek(), "s");
  EXPECT_EQ(w.app.searchQuery.peek(), "");
}

TEST(WorkspaceRoute, SearchFieldWritesTheQueryAndClears) {
  Workspace w;
  w.app.setTraces({agentTrace(2)});
  auto& h = w.show(TraceWorkspaceRouteView{w.viewer, {}});
  EXPECT_FALSE(h.findLabel("Clear trace search").exists());
  w.app.searchQuery = std::string("   ");
  h.settle();
  ASSERT_TRUE(h.findLabel("Clear trace search").exists());
  ASSERT_TRUE(h.press("Clear trace search"));
  h.settle();
  EXPECT_EQ(w.app.searchQuery.peek(), "");
  EXPECT_FALSE(h.findLabel("Clear trace search").exists());
}

TEST(WorkspaceRoute, ReceiverPillFollowsTheReceiverAndTheLiveWindow) {
  Workspace w;
  double offset = 0;
  auto& h = w.show(TraceWorkspaceRouteView{w.viewer, [&] { return platform::foundation::currentDate() + offset; }});
  EXPECT_TRUE(h.findLabel("Offline").exists());
  EXPECT_TRUE(h.findLabel("Start OTLP receiver").exists());
  const std::uint16_t port = std::uint16_t(skorvel::test::freeLoopbackPort());
  w.scope.defaults.set(skorvel::SettingsKey::otlpReceiverPort, port);
  w.scope.defaults.set(skorvel::SettingsKey::otlpReceiverBindAll, false);
  ASSERT_TRUE(h.press("Start OTLP receiver"));
  ASSERT_TRUE(w.scope.manual.runUntil([&] { return w.app.isReceiverRunning(); }));
  h.settle();
  EXPECT_TRUE(h.findLabel("Listening").exists());
  EXPECT_TRUE(h.findLabel("Stop OTLP receiver").exists());

  auto reply = postJson(port, R"({"resourceSpans":[{"scopeSpans":[{"spans":[{"traceId":"0000000000000000000000000000000a","spanId":"000000000000000b","name":"posted","startTimeUnixNano":"1700000000000000000","endTimeUnixNano":"1700000001000000000"}]}]}]})");
  ASSERT_NE(reply.find("200"), std::string::npos) << reply;
  ASSERT_TRUE(w.scope.manual.runUntil([&] { return w.app.lastTraceArrivalAt().has_value(); }));
  h.settle();
  EXPECT_TRUE(h.findLabel("Live").exists());
  offset = 5.2;  // the live window has ended; the header wakes by itself
  h.advance(std::chrono::milliseconds(5300));
  h.settle();
  EXPECT_TRUE(h.findLabel("Listening").exists());

  ASSERT_TRUE(h.press("Stop OTLP receiver"));
  h.settle();
  EXPECT_TRUE(skorvel::AppSettings::isOTLPReceiverStoppedByUser());
  EXPECT_TRUE(h.findLabel("Offline").exists());
}

TEST(WorkspaceRoute, QuickSetupAsksFirstAndDemoReloadLoadsNothing) {
  Workspace w;
  auto alerts = std::make_shared<RecordingAlerts>();
  platform::host::setAlertPresenter(alerts);
  auto& h = w.show(TraceWorkspaceRouteView{w.viewer, {}});
  alerts->answer = 0;  // Cancel, the default
  ASSERT_TRUE(h.press("Configure OpenClaw diagnostics and start live tracing"));
  ASSERT_EQ(alerts->shown.size(), 1u);
  EXPECT_EQ(alerts->shown[0].buttons, (std::vector<std::string>{"Cancel", "Set Up"}));
  EXPECT_NE(alerts->shown[0].informativeText.find("OTLP receiver"), std::string::npos);
  EXPECT_FALSE(w.app.otlpReceiver());
  platform::host::setAlertPresenter(nullptr);

  w.applyDemoData();
  h.settle();
  const auto generation = w.app.tracesGeneration();
  ASSERT_TRUE(h.press("Reload traces"));
  w.settle();
  EXPECT_EQ(w.app.tracesGeneration(), generation);
  EXPECT_FALSE(w.app.traceReloadCoordinator().isRunning());
}

TEST(WorkspaceSelectionSync, CopiesTheApplicationSelectionIntoTheViewer) {
  Workspace w;
  Trace a = agentTrace(2, "2000-a.json", 7), b = agentTrace(2, "3000-b.json", 8);
  w.app.setTraces({a, b});
  w.app.selectTrace(b);
  w.app.selectSpan(b.orderedSpans()[1]);
  skorvel::syncTraceViewerSelection(w.app, *w.viewer);
  EXPECT_EQ(w.viewer->selectedTraceId.peek(), b.id());
  EXPECT_EQ(w.viewer->selectedSpanId.peek(), b.orderedSpans()[1].spanId.text());
  w.app.selectTrace(a);
  skorvel::syncTraceViewerSelection(w.app, *w.viewer);
  EXPECT_EQ(w.viewer->selectedTraceId.peek(), a.id());
  const std::string root = a.orderedSpans()[0].spanId.text();
  EXPECT_EQ(w.viewer->selectedSpanId.peek(), root);

  // A span of another trace (a session's agent trace selects its own) with an id the selected
  // trace also has is not that trace's span.
  w.app.selectSpan(b.orderedSpans()[1]);
  ASSERT_NE(a.span(b.orderedSpans()[1].spanId), nullptr);
  skorvel::syncTraceViewerSelection(w.app, *w.viewer);
  EXPECT_EQ(w.viewer->selectedTraceId.peek(), a.id());
  EXPECT_EQ(w.viewer->selectedSpanId.peek(), root);
}

}  // namespace
