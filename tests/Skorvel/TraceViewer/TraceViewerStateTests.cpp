// The trace viewer state over a real application state: caches and their counters, selection
// in both places and its repair after reloads, the status chips and the status line.
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

#include <limits>

#include "Skorvel/Pages/TraceViewer/Model/TraceViewerText.h"
#include "tests/Skorvel/AppState/AppStateTestSupport.h"
#include "tests/Skorvel/TraceViewer/TraceViewerTestSupport.h"
#include "tests/support/FreeLoopbackPort.h"

namespace skorvel {
namespace {

using Filter = TraceViewerPlaygroundState::Filter;
using Tab = TraceViewerPlaygroundState::DetailTab;
using Counts = TraceViewerPlaygroundState::LiveCacheBuildCounts;

class TraceViewerStateTest : public test::AppStateFixture {
 protected:
  AppState& app() {
    if (!state) {
      make();
      settle();
    }
    return *state;
  }
  // Three traces: "alpha" (two spans), "beta" with an error, "gamma".
  void load() {
    app().setTraces({test::makeTrace({{.id = 0x11, .name = "alpha", .start = 100, .end = 101},
                                      {.id = 0x12, .parent = 0x11, .name = "alpha.qualify", .start = 100.2, .end = 100.6}},
                                     "700000000001-alpha", 1),
                     test::makeTrace({{.id = 0x21, .name = "beta", .start = 200, .end = 200.4, .error = true}}, "700000000002-beta", 2),
                     test::makeTrace({{.id = 0x31, .name = "gamma", .start = 300, .end = 302}}, "700000000003-gamma", 3)});
  }
  std::unique_ptr<TraceViewerPlaygroundState> viewer(double* clock = nullptr) {
    TraceViewerPlaygroundState::Environment env{.timeZone = "UTC"};
    if (clock) env.now = [clock] { return *clock; };
    return std::make_unique<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::live(app()), env);
  }
  static std::vector<std::string> titles(TraceViewerPlaygroundState& v) {
    std::vector<std::string> out;
    for (const auto& t : v.traceItems()) out.push_back(t.title);
    return out;
  }
};

TEST_F(TraceViewerStateTest, ReadsBuildOncePerChangeOfTheirInputs) {
  load();
  app().traceSortOrder = TraceSortOrder::oldestFirst;
  auto v = viewer();
  v->traceItems();
  v->traceItems();
  EXPECT_EQ(v->liveCacheBuildCounts(), (Counts{1, 0, 0}));
  v->selectedDetail();
  v->visibleSpans();
  v->spanGuides();
  v->selectedDetail();
  EXPECT_EQ(v->liveCacheBuildCounts(), (Counts{1, 1, 1}));

  app().setTraces(app().traces());  // a new generation
  v->selectedDetail();
  // The detail reads the span's trace, not the tree's rows: those are made again when read.
  EXPECT_EQ(v->liveCacheBuildCounts(), (Counts{2, 1, 2}));
  v->visibleSpans();
  EXPECT_EQ(v->liveCacheBuildCounts(), (Counts{2, 2, 2}));

  // Blanks and letter case of the span search change nothing; the trace search is taken as typed.
  v->spanSearchText = std::string("  QUAL ");
  v->visibleSpans();
  v->spanSearchText = std::string("qual");
  v->visibleSpans();
  EXPECT_EQ(v->liveCacheBuildCounts().spanTree, 3);
  app().searchQuery = std::string(" ");
  v->traceItems();
  EXPECT_EQ(v->liveCacheBuildCounts().traceList, 3);

  // Another span rebuilds the detail only.
  const Counts before = v->liveCacheBuildCounts();
  v->spanSearchText = std::string();
  v->visibleSpans();
  const Counts afterSearch = v->liveCacheBuildCounts();
  EXPECT_EQ(afterSearch.spanTree, before.spanTree + 1);
  v->selectSpan(v->visibleSpans().back().id);
  v->selectedDetail();
  EXPECT_EQ(v->liveCacheBuildCounts(), (Counts{afterSearch.traceList, afterSearch.spanTree, afterSearch.detail + 1}));
}

TEST_F(TraceViewerStateTest, RowsTextsAndTheAgentBlock) {
  load();
  double clock = 1000;  // the traces' own day
  auto v = viewer(&clock);
  app().traceSortOrder = TraceSortOrder::oldestFirst;
  ASSERT_EQ(v->traceItems().size(), 3u);
  const auto& beta = v->traceItems()[1];
  EXPECT_EQ(beta.title, "beta");
  EXPECT_EQ(beta.duration, "400ms");
  EXPECT_EQ(beta.runId, "run_0000000000001234");
  EXPECT_EQ(beta.status, TraceViewerSample::SpanStatus::error);
  EXPECT_EQ(beta.time, "12:03:20 AM");
  // A day later the same row says which day it was.
  clock += 86'400;
  EXPECT_EQ(v->traceItems()[1].time, "Jan 1, 12:03 AM");
  // The first listed trace becomes active and is selected in both places.
  EXPECT_EQ(v->agentTitle(), "alpha");
  EXPECT_EQ(v->agentSubtitle(), (TraceViewerPlaygroundState::AgentSubtitle{"1s", "\u2014 tokens", "2 spans"}));
  ASSERT_TRUE(app().selectedTrace());
  EXPECT_EQ(app().selectedTrace()->id(), "700000000001-alpha");
  EXPECT_EQ(v->selectedSpanId.peek(), "0000000000000011");
  ASSERT_TRUE(app().selectedSpan());
  EXPECT_EQ(app().selectedSpan()->spanId.id, 0x11u);
  // The span count stays the trace's while the search hides rows.
  v->spanSearchText = std::string("QUALIFY");
  EXPECT_EQ(v->visibleSpans().size(), 1u);
  EXPECT_EQ(v->agentSubtitle().spans, "2 spans");
  v->spanSearchText = std::string("nothing matches");
  EXPECT_TRUE(v->visibleSpans().empty());
  EXPECT_EQ(v->spanGuides().size(), 0u);
}

TEST(TraceViewerListTime, TimeOfDayOnlyForToday) {
  struct Case {
    double start, now;
    const char* zone;
    const char* expected;
  };
  constexpr double day = 86'400;
  const Case cases[] = {
      {200, 1000, "UTC", "12:03:20 AM"},                             // today
      {200, day + 5, "UTC", "Jan 1, 12:03 AM"},                      // yesterday
      {0, 364 * day, "UTC", "Jan 1, 12:00 AM"},                      // earlier this year
      {-60, 1000, "UTC", "Dec 31, 2000, 11:59 PM"},                  // another year
      {day - 1, day, "UTC", "Jan 1, 11:59 PM"},                      // the second before midnight
      {200, 1000, "America/New_York", "7:03:20 PM"},                 // the day is the zone's
      {200, 6 * 3600 + 200, "America/New_York", "Dec 31, 2000, 7:03 PM"},
      {std::numeric_limits<double>::quiet_NaN(), 1000, "UTC", "\u2014"},
  };
  for (const Case& c : cases) EXPECT_EQ(traceviewer::listTime(c.start, c.now, c.zone), c.expected) << c.start << " at " << c.now;
}

TEST_F(TraceViewerStateTest, SelectionWritesBothPlaces) {
  load();
  auto v = viewer();
  app().traceSortOrder = TraceSortOrder::oldestFirst;
  v->selectedDetail();
  v->selectedTab = Tab::events;
  v->selectTrace(zolva::tracekit::TelemetryTraceId{0x1234, 3}.text());  // by the hex trace id
  EXPECT_EQ(v->selectedTraceId.peek(), "700000000003-gamma");
  EXPECT_EQ(v->selectedTab.peek(), Tab::input);
  EXPECT_EQ(app().selectedTrace()->id(), "700000000003-gamma");
  EXPECT_EQ(app().selectedSpan()->spanId.id, 0x31u);
  EXPECT_EQ(v->agentTitle(), "gamma");

  v->selectedTab = Tab::metadata;
  v->selectTrace("700000000003-gamma");  // already selected: only the title
  EXPECT_EQ(v->selectedTab.peek(), Tab::metadata);
  v->selectTrace("no such trace");
  EXPECT_EQ(v->selectedTraceId.peek(), "700000000003-gamma");

  v->selectTrace("700000000001-alpha");
  v->selectedTab = Tab::rawJSON;
  v->selectSpan("");
  EXPECT_EQ(v->selectedTab.peek(), Tab::rawJSON);
  v->selectSpan("0000000000000012");
  EXPECT_EQ(v->selectedTab.peek(), Tab::input);
  EXPECT_EQ(app().selectedSpan()->spanId.id, 0x12u);
  EXPECT_EQ(v->selectedDetail().title, "alpha.qualify");
  // The application's span changed elsewhere: the same id selects it again and resets the tab.
  v->selectedTab = Tab::events;
  app().selectSpan(*app().selectedTrace()->span({0x11}));
  v->selectSpan("0000000000000012");
  EXPECT_EQ(v->selectedTab.peek(), Tab::input);
  EXPECT_EQ(app().selectedSpan()->spanId.id, 0x12u);
  // Another span resets "Reveal values".
  v->setRevealsCredentialValues(true);
  v->selectSpan("0000000000000011");
  EXPECT_FALSE(v->revealsCredentialValues.peek());
}

// The arrow keys move the selection and show a detail the user has not closed; after its close
// button only opening a span (a click, Return, a double click) shows it again.
TEST_F(TraceViewerStateTest, OnlyOpeningASpanShowsAClosedDetail) {
  using Visibility = TraceViewerPlaygroundState::DetailVisibility;
  load();
  auto v = viewer();
  v->selectTrace("700000000001-alpha");
  v->selectSpanRow(1);
  EXPECT_EQ(v->detailVisibility.peek(), Visibility::open);
  v->closeDetail();
  v->selectSpanRow(0);
  EXPECT_EQ(v->selectedSpanId.peek(), "0000000000000011");
  EXPECT_EQ(v->detailVisibility.peek(), Visibility::closed);
  v->openSpan("0000000000000012");
  EXPECT_EQ(v->selectedSpanId.peek(), "0000000000000012");
  EXPECT_EQ(v->detailVisibility.peek(), Visibility::open);
  v->closeDetail();
  v->openSpan({});  // Return: the selected span
  EXPECT_EQ(v->detailVisibility.peek(), Visibility::open);
}

TEST_F(TraceViewerStateTest, ReconciliationAfterReloadAndSearch) {
  load();
  auto v = viewer();
  app().traceSortOrder = TraceSortOrder::oldestFirst;
  v->selectTrace("700000000002-beta");
  v->selectedDetail();
  // A reload without beta: the first listed trace takes over, in both places.
  app().setTraces({app().traces()[0], app().traces()[2]});
  v->selectedTraceId = std::string("gone");
  EXPECT_EQ(v->agentTitle(), "alpha");
  EXPECT_EQ(app().selectedTrace()->id(), "700000000001-alpha");
  EXPECT_EQ(app().selectedSpan()->spanId.id, 0x11u);
  // A search that hides everything leaves no trace selected anywhere.
  app().searchQuery = std::string("zzz");
  EXPECT_EQ(v->agentTitle(), "No trace selected");
  EXPECT_EQ(v->agentSubtitle(), (TraceViewerPlaygroundState::AgentSubtitle{"\u2014", "\u2014", "0 spans"}));
  EXPECT_EQ(v->selectedDetail(), SpanDetail::empty());
  EXPECT_EQ(v->selectedTraceId.peek(), "");
  EXPECT_EQ(v->selectedSpanId.peek(), "");
  EXPECT_FALSE(app().selectedTrace());
}

TEST_F(TraceViewerStateTest, ChipsAndTheErrorOnlyFilter) {
  load();
  auto v = viewer();
  app().traceSortOrder = TraceSortOrder::oldestFirst;
  const TraceViewerPlaygroundState::StatusCounts all{3, 2, 0, 1};
  EXPECT_EQ(v->traceStatusCounts(), all);
  v->selectFilter(Filter::warn);
  EXPECT_TRUE(v->traceItems().empty());
  EXPECT_FALSE(app().showOnlyErrors.get());
  EXPECT_EQ(v->traceStatusCounts(), all);
  v->selectFilter(Filter::error);
  EXPECT_TRUE(app().showOnlyErrors.get());
  EXPECT_EQ(titles(*v), std::vector<std::string>{"beta"});
  EXPECT_EQ(v->traceStatusCounts(), all);
  v->selectFilter(Filter::ok);
  EXPECT_FALSE(app().showOnlyErrors.get());
  EXPECT_EQ(titles(*v), (std::vector<std::string>{"alpha", "gamma"}));
  // Switched elsewhere: the rows follow the application's filter.
  app().showOnlyErrors = true;
  EXPECT_TRUE(v->traceItems().empty());
  v->selectFilter(Filter::all);
  app().showOnlyErrors = true;
  EXPECT_EQ(titles(*v), std::vector<std::string>{"beta"});
  v->selectFilter(Filter::error);
  app().showOnlyErrors = false;
  EXPECT_EQ(titles(*v), (std::vector<std::string>{"alpha", "beta", "gamma"}));
}

TEST_F(TraceViewerStateTest, StatusLineInVirtualTime) {
  defaults.set(SettingsKey::otlpReceiverPort, test::freeLoopbackPort());
  double clock = 1000;
  auto v = viewer(&clock);
  EXPECT_EQ(v->connectionStatusText(), "Trace receiver idle");
  EXPECT_FALSE(v->isConnectionActive());
  app().startOTLPReceiver();
  ASSERT_TRUE(manual.runUntil([&] { return app().otlpReceiver() && app().otlpReceiver()->isRunning(); }));
  const std::string address = "localhost:" + std::to_string(app().otlpReceiver()->boundPort());
  EXPECT_EQ(v->connectionStatusText(), "Receiver listening on " + address);
  app().otlpReceiver()->onTracesReceived();
  clock = *app().lastTraceArrivalAt() + 5;
  EXPECT_EQ(v->connectionStatusText(), "Receiver live on " + address);
  EXPECT_TRUE(v->isConnectionActive());
  EXPECT_EQ(v->liveTextExpiry(), *app().lastTraceArrivalAt() + 5);
  clock += 0.01;
  EXPECT_EQ(v->connectionStatusText(), "Receiver listening on " + address);
  EXPECT_FALSE(v->isConnectionActive());
  app().stopOTLPReceiver();
  settle();
}

TEST_F(TraceViewerStateTest, SeedingAndTheSampleBacking) {
  load();
  app().selectTrace(app().traces()[0]);
  auto v = viewer();
  EXPECT_EQ(v->selectedTraceId.peek(), app().traces()[0].id());
  EXPECT_EQ(v->selectedSpanId.peek(), app().traces()[0].orderedSpans().front().spanId.text());

  TraceViewerPlaygroundState sample(TraceViewerPlaygroundState::Backing::sample());
  EXPECT_EQ(sample.agentTitle(), "Email Agent");
  EXPECT_EQ(sample.connectionStatusText(), "Connected to localhost:4318");
  EXPECT_TRUE(sample.isConnectionActive());
  EXPECT_EQ(sample.selectedDetail().title, "tool.call.geocode");
  sample.sampleTraceSearchText = std::string("  EMAIL ");
  ASSERT_EQ(sample.traceItems().size(), 1u);
  EXPECT_EQ(sample.traceItems()[0].title, "Email Agent");
  EXPECT_EQ(sample.traceStatusCounts().total, 1);
  sample.sampleTraceSearchText = std::string();
  sample.selectFilter(Filter::warn);
  EXPECT_EQ(sample.traceItems().size(), 1u);
  EXPECT_EQ(sample.traceStatusCounts().total, 8);
  EXPECT_EQ(sample.visibleSpans().size(), 10u);
  EXPECT_EQ(sample.liveCacheBuildCounts(), (Counts{0, 0, 0}));
}

}  // namespace
}  // namespace skorvel
