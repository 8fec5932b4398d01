// The session detail screen in a harness over the real application state: preparation of the
// render model (and dropping a stale one), the copy confirmation, the help card, the follow-up
// star, the attribute count, tool spans, the time axis and related sessions.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Platform/UI/ViewHost.h"
#include "Platform/UI/ViewNode.h"
#include "Skorvel/Models/MissionControl/FollowUp/SessionFollowUpStore.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/VitalsSessionDetailView.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"
#include "tests/Skorvel/SessionDetail/AgentRunFixture.h"
#include "tests/Skorvel/Services/GenAIMessageFixtures.h"
#include "tests/Skorvel/Shell/ShellFixture.h"

namespace ui = platform::ui;
using namespace skorvel;
using namespace skorvel::testing;
using ui::test::Harness;
using namespace std::chrono_literals;

namespace {

const ui::Size kPage{1440, 900};
constexpr double T0 = 1000;

SessionSummary sessionOf(zolva::tracekit::Trace trace, std::string device = "Lab Mac") {
  SessionSummary s{trace};
  s.deviceName = std::move(device);
  s.runtime = TraceRuntimeFilter::ollama;
  s.spanCount = std::int64_t(trace.spanCount());
  s.timestamp = trace.startTime();
  return s;
}

zolva::tracekit::Trace simpleTrace(const std::string& label = "s", double seconds = 0.8627) {
  return makeTrace(label, {SpanBuilder(1, 1).name("agent.run").time(T0, T0 + seconds).attr("gen_ai.prompt", str("hello"))});
}

struct Fixture : shelltest::Fixture {
  platform::services::UserDefaults marksDefaults{std::make_unique<platform::services::InMemoryDefaultsStore>()};
  SessionFollowUpStore store{marksDefaults};
  int selected = 0;
  std::optional<std::string> selectedID;

  VitalsSessionDetailView view(SessionSummary session, std::shared_ptr<MissionControlMetrics> metrics = std::make_shared<MissionControlMetrics>()) {
    VitalsSessionDetailView v{.session = std::move(session)};
    v.metrics = metrics;
    v.notable = std::make_shared<const std::vector<NotableSession>>(metrics->notableSessions);
    v.allSessions = std::make_shared<const std::vector<SessionSummary>>(metrics->allSessions);
    v.onSelectSession = [this](const SessionSummary& other) {
      ++selected;
      selectedID = other.id();
    };
    return v;
  }
  ui::View wrapped(VitalsSessionDetailView v) { return wrap(ui::View(std::move(v))).environment(store); }
  void link(Harness& h) {
    h.onAdvance = [this, last = 0.0](double now) mutable {
      scope.manual.advanceBy(std::chrono::microseconds(static_cast<long long>((now - last) * 1e6)));
      last = now;
    };
  }
  // Runs the main executor until the preparing card is gone (builds finish on worker threads).
  bool prepared(Harness& h) {
    const bool done = scope.manual.runUntil(
        [&] {
          h.settle();
          return !h.findText("Preparing session\u2026").exists();
        },
        20s);
    h.settle();
    return done;
  }
};

TEST(VitalsSessionDetail, PreparesThenSelectsTheRootSpan) {
  Fixture f;
  std::atomic<bool> release{false};
  auto v = f.view(sessionOf(simpleTrace()));
  v.build = [&](const SessionSummary& s, const MissionControlMetrics& m, const std::vector<NotableSession>& n, const std::vector<SessionSummary>& a) {
    for (int i = 0; i < 2000 && !release.load(); ++i) std::this_thread::sleep_for(5ms);
    return SessionDetailRenderModel::make(s, m, n, a);
  };
  Harness h(f.wrapped(v), kPage);
  EXPECT_TRUE(h.findText("Preparing session\u2026").exists());
  EXPECT_FALSE(h.findText("SELECTED").exists());
  EXPECT_TRUE(h.findText("NEEDS ATTENTION").exists());  // the placeholder's hardware verdict
  release = true;
  ASSERT_TRUE(f.prepared(h));
  EXPECT_TRUE(h.findText("SELECTED").exists());
  EXPECT_TRUE(h.findText("0000000000000001").exists());
  EXPECT_TRUE(h.findText("hello").exists());
}

TEST(VitalsSessionDetail, AKeyChangeMidBuildDropsTheStaleBuild) {
  Fixture f;
  std::atomic<int> started{0};
  std::atomic<bool> releaseFirst{false};
  const auto session = sessionOf(simpleTrace());
  auto withBuild = [&](VitalsSessionDetailView v) {
    v.build = [&](const SessionSummary& s, const MissionControlMetrics& m, const std::vector<NotableSession>& n,
                  const std::vector<SessionSummary>& a) {
      if (started.fetch_add(1) == 0)
        for (int i = 0; i < 2000 && !releaseFirst.load(); ++i) std::this_thread::sleep_for(5ms);
      return SessionDetailRenderModel::make(s, m, n, a);
    };
    return v;
  };
  Harness h(f.wrapped(withBuild(f.view(session))), kPage);
  ASSERT_TRUE(f.scope.manual.runUntil([&] { return started.load() >= 1; }, 20s));
  // New metrics with a runtime entry: another key.
  auto metrics = std::make_shared<MissionControlMetrics>();
  metrics->runtimeBreakdown = {RuntimeStats{TraceRuntimeFilter::ollama, 40, 0.2125, 1.5, 0.025}};
  h.host().setRoot(f.wrapped(withBuild(f.view(session, metrics))));
  h.settle();
  ASSERT_TRUE(f.scope.manual.runUntil([&] { return started.load() >= 2; }, 20s));
  ASSERT_TRUE(f.prepared(h));
  EXPECT_TRUE(h.findText("213 ms").exists());
  releaseFirst = true;
  // The first build lands late and changes nothing.
  std::this_thread::sleep_for(50ms);
  f.scope.manual.runUntilIdle();
  h.settle();
  EXPECT_TRUE(h.findText("213 ms").exists());
  EXPECT_TRUE(h.findText("2.5%").exists());
  EXPECT_FALSE(h.findText("Preparing session\u2026").exists());
}

TEST(VitalsSessionDetail, CopyPutsTheWholeIdOnThePasteboardForOnePointFourSeconds) {
  Fixture f;
  TelemetrySpan span = SpanBuilder(1, 1).time(T0, T0 + 1);
  span.traceId = agentrun::kTraceId;
  const auto trace = makeTrace("ab-12-cd34ef56", {span});
  ASSERT_EQ(trace.id(), "1700000000000-ab-12-cd34ef56");
  Harness h(f.wrapped(f.view(sessionOf(trace))), kPage);
  f.link(h);
  ASSERT_TRUE(f.prepared(h));
  // The id the spans were sent with, not the file's: its first 8 hex digits, all 32 copied.
  EXPECT_TRUE(h.findText("4bf92f35").exists());
  EXPECT_TRUE(h.findText("trace 0x4bf92f35").exists());
  EXPECT_FALSE(h.findText("17000000").exists());
  ASSERT_TRUE(h.press("Copy trace ID"));
  EXPECT_EQ(h.host().pasteboard(), "4bf92f3577b34da6a3ce929d0e0e4736");
  EXPECT_TRUE(h.findText("Copied trace ID").exists());
  h.advance(1000ms);
  ASSERT_TRUE(h.press("Copy trace ID"));  // a second copy does not prolong the first
  h.advance(300ms);
  EXPECT_TRUE(h.findText("Copied trace ID").exists());
  h.advance(200ms);
  EXPECT_FALSE(h.findText("Copied trace ID").exists());
}

// The room the detail has in the least window (960 x 600): the header and the errors hero keep
// their words on one line, wider than tall, and the tiles keep room to read.
TEST(VitalsSessionDetail, TheLeastWindowKeepsTheHeaderAndVitalsOnOneLine) {
  Fixture f;
  Harness h(f.wrapped(f.view(sessionOf(simpleTrace()))), ui::Size{705, 530});
  ASSERT_TRUE(f.prepared(h));
  for (const char* text : {"Session", "HEALTHY", "all spans returned ok", "TTFT", "ERRORS"}) {
    const auto found = h.findAllText(text);
    ASSERT_FALSE(found.empty()) << text;
    for (const auto& each : found) {
      const auto frame = each.frame();
      EXPECT_GT(frame.width, frame.height) << text << " is laid out " << frame.width << " wide, " << frame.height << " high";
    }
  }
}

TEST(VitalsSessionDetail, QuestionMarkTogglesTheHelpCard) {
  Fixture f;
  Harness h(f.wrapped(f.view(sessionOf(simpleTrace()))), kPage);
  ASSERT_TRUE(f.prepared(h));
  EXPECT_FALSE(h.findText("KEYBOARD").exists());
  EXPECT_TRUE(h.key(ui::KeyEquivalent('?'), ui::EventModifiers::shift, "?"));
  h.advance(300ms);
  ASSERT_TRUE(h.findText("KEYBOARD").exists());
  EXPECT_EQ(h.findAllText("Close detail").size(), 2u);
  for (const char* row : {"Esc", "Ctrl+W", ", / .", "Ctrl+1\u20138", "Previous / next session", "Switch variant", "Show / hide this sheet",
                          "click row", "Inspect span attributes", "status pill", "Jump to first failure", "hover wave", "Concurrency at this time"})
    EXPECT_TRUE(h.findText(row).exists()) << row;
  EXPECT_TRUE(h.key(ui::KeyEquivalent('/'), ui::EventModifiers::none, "/"));
  EXPECT_TRUE(h.key(ui::KeyEquivalent('?'), ui::EventModifiers::shift, "?"));
  h.advance(300ms);
  EXPECT_FALSE(h.findText("KEYBOARD").exists());
}

TEST(VitalsSessionDetail, StarFlagsAndUnflags) {
  Fixture f;
  const auto session = sessionOf(simpleTrace());
  Harness h(f.wrapped(f.view(session)), kPage);
  ASSERT_TRUE(f.prepared(h));
  EXPECT_FALSE(h.findText("FLAGGED").exists());
  ASSERT_TRUE(h.press("Mark for follow-up"));
  EXPECT_TRUE(h.findText("FLAGGED").exists());
  EXPECT_TRUE(f.store.isMarked(session.id()));
  EXPECT_EQ(f.marksDefaults.stringArrayForKey(std::string(SessionFollowUpStore::defaultsKey)), (std::vector<std::string>{session.id()}));
  ASSERT_TRUE(h.press("FLAGGED"));
  EXPECT_FALSE(h.findText("FLAGGED").exists());
  EXPECT_FALSE(f.store.isMarked(session.id()));
}

TEST(VitalsSessionDetail, FifteenAttributesShowFourteenOfFifteen) {
  Fixture f;
  SpanBuilder root(1, 1);
  root.time(T0, T0 + 1);
  for (int i = 0; i < 15; ++i) root.attr(fmt::format("k.{:02}", i), integer(i));
  Harness h(f.wrapped(f.view(sessionOf(makeTrace("a", {root})))), kPage);
  ASSERT_TRUE(f.prepared(h));
  ASSERT_TRUE(h.findText("14 of 15").exists());
  ASSERT_TRUE(h.press("ATTRIBUTES"));
  EXPECT_TRUE(h.findText("k.13").exists());
  EXPECT_FALSE(h.findText("k.14").exists());
  ASSERT_TRUE(h.press("Show all 15"));
  EXPECT_TRUE(h.findText("15 keys").exists());
  EXPECT_TRUE(h.findText("k.14").exists());
}

TEST(VitalsSessionDetail, AToolSpanInFocusShowsToolBlocks) {
  Fixture f;
  const auto trace = makeTrace("t", {SpanBuilder(1, 1).name("weather_lookup").time(T0, T0 + 1).attr("gen_ai.operation.name", str("execute_tool"))
                                         .attr("tool.arguments", str("{\"city\":\"%s\"}"))});
  Harness h(f.wrapped(f.view(sessionOf(trace))), kPage);
  ASSERT_TRUE(f.prepared(h));
  EXPECT_TRUE(h.findText("TOOL").exists());
  EXPECT_TRUE(h.findText("INPUT").exists());
  EXPECT_FALSE(h.findText("\u2014 prompt not captured \u2014").exists());
  EXPECT_TRUE(h.findText("{\"city\":\"%s\"}").exists());  // shown as captured, never as a format
  EXPECT_TRUE(h.findText("\u2014 output not captured \u2014").exists());
}

TEST(VitalsSessionDetail, CurrentMessageAttributesShowDecodedPromptAndOutput) {
  Fixture f;
  SpanBuilder b(1, 1);
  b.name("chat gpt-4o").time(T0, T0 + 1);
  for (const auto& [key, value] : test::genai::messageAttributes()) b.attr(key, value);
  Harness h(f.wrapped(f.view(sessionOf(makeTrace("g", {b})))), kPage);
  ASSERT_TRUE(f.prepared(h));
  EXPECT_TRUE(h.findText(test::genai::kUserText).exists());
  EXPECT_TRUE(h.findText(test::genai::kOutputText).exists());
  EXPECT_FALSE(h.findText("\u2014 prompt not captured \u2014").exists());
  EXPECT_FALSE(h.findText("\u2014 output not captured \u2014").exists());
}

// An agent run's root holds only system instructions: in focus, it shows the run's question and
// its final answer; a chat span in focus shows its own turn.
TEST(VitalsSessionDetail, TheRootOfAnAgentRunShowsTheRunsQuestionAndAnswer) {
  Fixture f;
  const auto trace = makeTrace("run", agentrun::spans(T0));
  Harness h(f.wrapped(f.view(sessionOf(trace))), kPage);
  ASSERT_TRUE(f.prepared(h));
  EXPECT_TRUE(h.findText(agentrun::kQuestion).exists());
  EXPECT_TRUE(h.findText(agentrun::kAnswer).exists());
  EXPECT_FALSE(h.findText(agentrun::kSystem).exists());
  EXPECT_FALSE(h.findText("\u2014 prompt not captured \u2014").exists());
  EXPECT_FALSE(h.findText("\u2014 output not captured \u2014").exists());

  const auto model = SessionDetailRenderModel::make(sessionOf(trace), {}, {}, {});
  const auto first = VitalsSessionDetailView::contextTexts(model, trace.span(zolva::tracekit::TelemetrySpanId{2}));
  EXPECT_EQ(first.prompt, agentrun::kQuestion);
  EXPECT_EQ(first.output, "get_weather({\"city\":\"Paris\"})");
}

// A tool span of the GenAI conventions in focus shows its arguments and result as the tool's
// input and output; the tool keys read before them still come first.
TEST(VitalsSessionDetail, ToolSpansShowTheirCallArgumentsAndResult) {
  const auto trace = makeTrace("tools", {SpanBuilder(1, 1).name("invoke_agent travel-agent").time(T0, T0 + 2),
                                         SpanBuilder(1, 2).parent(1).name("execute_tool get_weather").time(T0 + 0.5, T0 + 1)
                                             .attr("gen_ai.operation.name", str("execute_tool"))
                                             .attr("gen_ai.tool.name", str("get_weather"))
                                             .attr("gen_ai.tool.call.arguments", str(R"({"city":"Paris"})"))
                                             .attr("gen_ai.tool.call.result", str(R"({"temp_c":18,"sky":"cloudy"})")),
                                         SpanBuilder(1, 3).parent(1).name("execute_tool lookup").time(T0 + 1, T0 + 1.5)
                                             .attr("gen_ai.operation.name", str("execute_tool"))
                                             .attr("tool.input", str("q=x"))
                                             .attr("gen_ai.tool.call.arguments", str(R"({"q":"x"})"))});
  const auto model = SessionDetailRenderModel::make(sessionOf(trace), {}, {}, {});
  const auto weather = VitalsSessionDetailView::contextTexts(model, trace.span(zolva::tracekit::TelemetrySpanId{2}));
  EXPECT_EQ(weather.toolName, "get_weather");
  EXPECT_EQ(weather.toolInput, R"({"city":"Paris"})");
  EXPECT_EQ(weather.toolOutput, R"({"temp_c":18,"sky":"cloudy"})");
  const auto lookup = VitalsSessionDetailView::contextTexts(model, trace.span(zolva::tracekit::TelemetrySpanId{3}));
  EXPECT_EQ(lookup.toolInput, "q=x");
  EXPECT_FALSE(lookup.toolOutput);
}

TEST(VitalsSessionDetail, TheSelectionChipSitsBelowTheAgentTraceNotOverItsRows) {
  Fixture f;
  for (const ui::Size size : {ui::Size{1200, 800}, kPage}) {
    Harness h(f.wrapped(f.view(sessionOf(simpleTrace()))), size);
    ASSERT_TRUE(f.prepared(h));
    const ui::Rect trace = h.findLabel("Session Agent Trace").frame();
    const ui::Rect chip = h.findText("SELECTED").frame();
    ASSERT_FALSE(trace.isEmpty());
    EXPECT_GE(chip.y, trace.maxY()) << size.width << "x" << size.height;
  }
}

// Quarters are rounded to whole milliseconds, never cut: 2,400 ms ticks at 600, not 599.
TEST(VitalsSessionDetail, TimeAxisReadsQuartersOfTheTrace) {
  struct Case {
    double seconds;
    std::vector<const char*> labels;
  };
  const Case cases[] = {{0.8627, {"0 ms", "216 ms", "431 ms", "647 ms", "863 ms"}}, {2.4, {"0 ms", "600 ms", "1200 ms", "1800 ms", "2400 ms"}}};
  for (const auto& c : cases) {
    Fixture f;
    Harness h(f.wrapped(f.view(sessionOf(simpleTrace("s", c.seconds)))), kPage);
    ASSERT_TRUE(f.prepared(h));
    for (const char* label : c.labels) EXPECT_TRUE(h.findText(label).exists()) << c.seconds << ": " << label;
    EXPECT_TRUE(h.findText("1 span").exists());
  }
}

// An SDK session reports no time to first token: the band draws no TTFT or decode phase, as the
// figures under it show none.
TEST(VitalsSessionDetail, WithoutATimeToFirstTokenTheBandDrawsNoDecodePhase) {
  Fixture f;
  Harness h(f.wrapped(f.view(sessionOf(simpleTrace("sdk", 2.4)))), kPage);
  ASSERT_TRUE(f.prepared(h));
  // The ribbon lies between the band's title and its wave, 76 points above the time axis.
  const double top = h.findText("TRACE LIFELINE").frame().maxY(), bottom = h.findText("0 ms").frame().y - 76;
  ASSERT_LT(top, bottom);
  for (const char* phase : {"PROMPT", "TTFT", "DECODE", "POSTPROC"})
    for (const auto& found : h.findAllText(phase)) {
      const ui::Rect r = found.frame();
      EXPECT_FALSE(r.y >= top && r.maxY() <= bottom) << phase << " drawn in the phase ribbon";
    }
  EXPECT_TRUE(h.findText("DECODE").exists());  // the figure, "DECODE —"
}

// Short phases still show their whole labels where the band has room for them.
TEST(VitalsSessionDetail, PhaseLabelsAreWholeWhereTheBandHasRoom) {
  Fixture f;
  auto session = sessionOf(simpleTrace("t", 2));
  session.ttft = 0.05;
  Harness h(f.wrapped(f.view(session)), kPage);
  ASSERT_TRUE(f.prepared(h));
  for (const char* label : {"PROMPT", "50 ms", "TTFT", "0 ms", "1950 ms", "POSTPROC"}) {
    bool seen = false;
    for (const auto& found : h.findAllText(label)) {
      seen = true;
      EXPECT_EQ(found.element()->node->drawnCutText(*found.element()), std::nullopt) << label;
    }
    EXPECT_TRUE(seen) << label;
  }
  EXPECT_EQ(h.findAllText("DECODE").size(), 2u);  // the phase and the figure
}

TEST(VitalsSessionDetail, ARelatedRowSelectsThatSessionOnce) {
  Fixture f;
  auto metrics = std::make_shared<MissionControlMetrics>();
  const auto own = sessionOf(simpleTrace("own"));
  const auto other = sessionOf(makeTrace("other", {SpanBuilder(2, 1).time(T0 + 5, T0 + 6)}), "Desk Mac");
  metrics->allSessions = {own, other};
  Harness h(f.wrapped(f.view(own, metrics)), kPage);
  ASSERT_TRUE(f.prepared(h));
  EXPECT_TRUE(h.findText("RELATED \u00B7 1").exists());
  ASSERT_TRUE(h.press("Related session: Desk Mac, Ollama"));
  EXPECT_EQ(f.selected, 1);
  EXPECT_EQ(f.selectedID, other.id());
}

TEST(VitalsSessionDetail, ErrorsWithoutAFailingSpanNeverClaimAllOk) {
  Fixture f;
  auto session = sessionOf(simpleTrace());
  session.errorCount = 2;  // counted by the fleet, but no span of the trace carries the error status
  Harness h(f.wrapped(f.view(session)), kPage);
  ASSERT_TRUE(f.prepared(h));
  EXPECT_FALSE(h.findText("all spans returned ok").exists());
  EXPECT_TRUE(h.findText("first failure").exists());
  EXPECT_TRUE(h.findText("2 ERRORS").exists());
}

TEST(VitalsSessionDetail, OnlyTheRootFailedSaysSo) {
  Fixture f;
  auto session = sessionOf(makeTrace("r", {SpanBuilder(1, 1).time(T0, T0 + 1).error(), SpanBuilder(1, 2).parent(1).time(T0, T0 + 0.5)}));
  session.errorCount = 1;
  Harness h(f.wrapped(f.view(session)), kPage);
  ASSERT_TRUE(f.prepared(h));
  EXPECT_TRUE(h.findText("only the root span failed").exists());
  EXPECT_FALSE(h.findText("no failures").exists());
  EXPECT_TRUE(h.findText("1 ERROR").exists());
}

TEST(VitalsSessionDetail, TheRenderModelIsBuiltOncePerChangeOfItsInputs) {
  Fixture f;
  std::atomic<int> builds{0};
  const auto session = sessionOf(simpleTrace());
  auto counted = [&](VitalsSessionDetailView v) {
    v.build = [&](const SessionSummary& s, const MissionControlMetrics& m, const std::vector<NotableSession>& n,
                  const std::vector<SessionSummary>& a) {
      ++builds;
      return SessionDetailRenderModel::make(s, m, n, a);
    };
    return v;
  };
  auto metrics = std::make_shared<MissionControlMetrics>();
  Harness h(f.wrapped(counted(f.view(session, metrics))), kPage);
  f.link(h);
  ASSERT_TRUE(f.prepared(h));
  EXPECT_EQ(builds.load(), 1);
  // The host hands over the same inputs anew on every frame: the model stays.
  for (int i = 0; i < 5; ++i) {
    h.host().setRoot(f.wrapped(counted(f.view(session, metrics))));
    h.advance(100ms);
  }
  f.scope.manual.runUntilIdle();
  EXPECT_EQ(builds.load(), 1);
  EXPECT_TRUE(h.findText("SELECTED").exists());
  // A runtime entry changes the key: one more build, then none while it stays.
  auto withRuntime = std::make_shared<MissionControlMetrics>();
  withRuntime->runtimeBreakdown = {RuntimeStats{TraceRuntimeFilter::ollama, 40, 0.2125, 1.5, 0.025}};
  h.host().setRoot(f.wrapped(counted(f.view(session, withRuntime))));
  ASSERT_TRUE(f.prepared(h));
  for (int i = 0; i < 3; ++i) {
    h.host().setRoot(f.wrapped(counted(f.view(session, withRuntime))));
    h.advance(100ms);
  }
  f.scope.manual.runUntilIdle();
  EXPECT_EQ(builds.load(), 2);
  EXPECT_TRUE(h.findText("213 ms").exists());
}

TEST(VitalsSessionDetail, TheErrorPatternShowsWindowsAndKindsOfFailedChildSpans) {
  Fixture f;
  auto session = sessionOf(makeTrace("p", {SpanBuilder(1, 1).time(T0, T0 + 6),
                                           SpanBuilder(1, 2).parent(1).time(T0 + 0.5, T0 + 0.6).error().attr("error.kind", str("oom")),
                                           SpanBuilder(1, 3).parent(1).time(T0 + 4.5, T0 + 4.6).error().attr("error.kind", str("oom")),
                                           SpanBuilder(1, 4).parent(1).time(T0 + 5.5, T0 + 5.6).error()}));
  session.errorCount = 3;
  Harness h(f.wrapped(f.view(session)), kPage);
  ASSERT_TRUE(f.prepared(h));
  EXPECT_TRUE(h.findText("ERROR PATTERN").exists());
  EXPECT_TRUE(h.findText("failures grouped in 3 windows").exists());
  EXPECT_TRUE(h.findText("\u00D72").exists());
  EXPECT_TRUE(h.findText("unknown").exists());
}

}  // namespace

// Opened once the screen has stood still, the card slides down into place and stays there: the
// window shows it 80 points under its top, not above it where the slide starts.
TEST(VitalsSessionDetail, TheHelpCardSlidesIntoViewOnAStillScreen) {
  const std::function<bool(Harness&)> opens[] = {
      [](Harness& h) { return h.key(ui::KeyEquivalent('?'), ui::EventModifiers::shift, "?"); },
      [](Harness& h) { return h.press("Keyboard shortcuts (?)"); },
  };
  for (std::size_t i = 0; i < std::size(opens); ++i) {
    SCOPED_TRACE(i);
    Fixture f;
    Harness h(f.wrapped(f.view(sessionOf(simpleTrace()))), kPage);
    f.link(h);
    ASSERT_TRUE(f.prepared(h));
    h.advance(2000ms);
    ASSERT_FALSE(h.host().needsFrame());
    ASSERT_TRUE(opens[i](h));
    h.advance(300ms);
    const auto card = h.findLabel("Keyboard help");
    ASSERT_TRUE(card.exists());
    EXPECT_DOUBLE_EQ(card.frame().y, 80);
    const auto shown = ui::visibleTexts(h.host());
    EXPECT_TRUE(std::ranges::any_of(shown, [](const ui::VisibleText& t) { return t.text == "Keyboard help"; }));
  }
}

// In the page a 1100-point window leaves, the agent trace column holds a step's model name whole
// beside its duration and status (the context and hardware columns narrow for it).
TEST(VitalsSessionDetail, TheAgentTraceReadsItsStepNamesWholeInAnElevenHundredPointWindow) {
  Fixture f;
  const auto trace = makeTrace("steps", {SpanBuilder(1, 1).name("zolva.session").time(T0, T0 + 10),
                                         SpanBuilder(1, 2).name("llama-3.2-3b-coreml").parent(1).time(T0 + 1, T0 + 1.118),
                                         SpanBuilder(1, 3).name("retrieve_context").parent(1).time(T0 + 2, T0 + 2.132)});
  Harness h(f.wrapped(f.view(sessionOf(trace))), {848, 716});
  ASSERT_TRUE(f.prepared(h));
  ASSERT_TRUE(f.scope.manual.runUntil(
      [&] {
        h.settle();
        return !h.findTextContaining("Building trace graph").exists();
      },
      20s));
  h.settle();
  for (const char* name : {"zolva.session", "llama-3.2-3b-coreml", "retrieve_context"}) {
    bool seen = false;
    for (const auto& found : h.findAllText(name)) {
      if (found.frame().isEmpty() || found.frame().y < h.findLabel("Session Agent Trace").frame().y) continue;
      seen = true;
      EXPECT_EQ(found.element()->node->drawnCutText(*found.element()), std::nullopt) << name;
    }
    EXPECT_TRUE(seen) << name;
  }
}
