// A live run on the trace viewer: a root and a tool call not ended, a chat call finished. Read from
// a span file written mid-run and from spans that reach the receiver before their end.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Platform/UI/ViewHost.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/FlowGraph/SpanRunReading.h"
#include "Skorvel/FlowGraph/SpanRunState.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerSpanRow.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"
#include "tests/Skorvel/AppState/AppStateTestSupport.h"
#include "tests/support/FreeLoopbackPort.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
namespace tk = zolva::tracekit;
using ui::test::Harness;
using namespace std::chrono_literals;

// The clock the run is read against: the root started 40 s before it.
constexpr double now = 800'000'000;

tk::TelemetrySpan span(std::uint64_t id, std::optional<std::uint64_t> parent, std::string name, double start,
                       std::optional<double> end) {
  tk::TelemetrySpan s;
  s.traceId = {0x97, 0x97};
  s.spanId = {id};
  if (parent) s.parentSpanId = tk::TelemetrySpanId{*parent};
  s.name = std::move(name);
  s.startTime = start;
  s.endTime = end.value_or(start);
  s.hasEnded = end.has_value();
  s.status = tk::TelemetryStatus::unset();
  return s;
}

// Root and tool without an end (`rootEnd`, `toolEnd` end them), the chat ended after 30 s.
std::vector<tk::TelemetrySpan> run(std::optional<double> rootEnd = std::nullopt, std::optional<double> toolEnd = std::nullopt) {
  return {span(1, {}, "invoke_agent TravelAgent", now - 40, rootEnd), span(2, 1, "chat gpt-4o", now - 39, now - 9),
          span(3, 1, "execute_tool search_flights", now - 8.5, toolEnd)};
}

std::vector<std::string> buttons(Harness& h) {
  std::vector<std::string> out;
  for (const auto& entry : ui::visibleTexts(h.host()))
    if (entry.role == "button") out.push_back(entry.text);
  return out;
}
bool hasButton(Harness& h, const std::string& label) {
  const auto all = buttons(h);
  return std::ranges::find(all, label) != all.end();
}

class RunningSpansTest : public test::AppStateFixture {
 protected:
  std::unique_ptr<TraceViewerPlaygroundState> viewer() {
    return std::make_unique<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::live(*state),
                                                        TraceViewerPlaygroundState::Environment{.timeZone = "UTC"});
  }
  // Lets the receiver's arrival reach a reload (200 ms later on the main clock) until `done`:
  // at most 40 steps of 250 ms, each waiting up to a second for the load's worker.
  bool arrives(const std::function<bool()>& done) {
    for (int step = 0; step < 40 && !done(); ++step) {
      manual.runUntil(done, 1s);
      manual.advanceBy(250ms);
    }
    settle();
    return done();
  }
  FixedSpanRunClock clock{now};
};

// What a span's row reads, all its texts joined.
std::string row(Harness& h, const std::string& name) { return h.findLabel("Select span " + name).text(); }
bool reads(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The live run as the rows, the header and the list read it; the finished chat reads as before.
void expectRunning(Harness& h, const char* rootSoFar, const char* toolSoFar) {
  const std::string root = row(h, "invoke_agent TravelAgent"), tool = row(h, "execute_tool search_flights"),
                    chat = row(h, "chat gpt-4o");
  EXPECT_TRUE(reads(root, "Running") && reads(root, rootSoFar)) << root;
  EXPECT_TRUE(reads(tool, "Running") && reads(tool, toolSoFar)) << tool;
  EXPECT_TRUE(reads(chat, "30s") && reads(chat, "OK") && !reads(chat, "Running")) << chat;
  EXPECT_TRUE(reads(h.findLabel("Select trace invoke_agent TravelAgent").text(), rootSoFar));
  EXPECT_GE(h.findAllText(rootSoFar).size(), 3u);  // the row, the list and the tree's header
  EXPECT_FALSE(h.findText("0ms").exists());
}

void expectEnded(Harness& h) {
  const std::string root = row(h, "invoke_agent TravelAgent"), tool = row(h, "execute_tool search_flights");
  EXPECT_TRUE(reads(root, "39s") && reads(root, "OK")) << root;
  EXPECT_TRUE(reads(tool, "7s") && reads(tool, "OK")) << tool;
  EXPECT_FALSE(h.findText("Running").exists());
  EXPECT_FALSE(h.findTextContaining("\u2026").exists());
  EXPECT_TRUE(reads(h.findLabel("Select trace invoke_agent TravelAgent").text(), "39s"));
  EXPECT_TRUE(hasButton(h, "OK, 1"));
}

TEST_F(RunningSpansTest, ASpanFileWrittenMidRunReadsRunningWithItsTimeSoFar) {
  writeFile(std::to_string(std::int64_t(now - 8) * 1000), run());
  make();
  settle();
  auto v = viewer();
  Harness h(ui::View(TraceViewerView{v.get()}), {1440, 900});
  h.settle();
  expectRunning(h, "40s\u2026", "8s\u2026");
  EXPECT_TRUE(h.findLabel("running 8s").exists());
  // The list counts the run under none of OK, Warn and Err, and marks it running.
  for (const char* chip : {"All, 1", "OK, 0", "Warn, 0", "Err, 0"}) EXPECT_TRUE(hasButton(h, chip)) << chip;
  EXPECT_TRUE(h.findLabel("Running").exists());

  // The detail of the tool: its title's and Status field's pills, and its Duration.
  v->openSpan("0000000000000003");
  h.settle();
  EXPECT_EQ(h.findAllText("Running").size(), 5u);  // two rows, the tree's header and the detail's two
  EXPECT_EQ(h.findAllText("8s\u2026").size(), 2u);  // the row and the detail's Duration

  // The clock goes on, and the page reads it at the next whole second.
  SpanRunClock::fix(now + 1);
  h.advanceSeconds(1);
  expectRunning(h, "41s\u2026", "9s\u2026");
  EXPECT_EQ(h.findAllText("9s\u2026").size(), 2u);
  EXPECT_FALSE(h.findText("40s\u2026").exists());
}

// A failed child makes the trace read Error; its running root still counts its time in the tree's
// header and the list's row, as the root's own row does.
TEST_F(RunningSpansTest, ARunningRootWithAFailedChildCountsItsTimeEverywhere) {
  auto spans = run();
  spans[1].status = tk::TelemetryStatus::error("rate limited");
  writeFile(std::to_string(std::int64_t(now - 8) * 1000), spans);
  make();
  settle();
  auto v = viewer();
  Harness h(ui::View(TraceViewerView{v.get()}), {1440, 900});
  h.settle();
  const std::string listRow = h.findLabel("Select trace invoke_agent TravelAgent").text();
  EXPECT_TRUE(reads(listRow, "40s\u2026")) << listRow;
  EXPECT_GE(h.findAllText("40s\u2026").size(), 3u);  // the root's row, the list and the tree's header
  EXPECT_FALSE(h.findText("31s").exists());           // the ended children's extent
  EXPECT_TRUE(hasButton(h, "Err, 1"));

  SpanRunClock::fix(now + 1);
  h.advanceSeconds(1);
  EXPECT_GE(h.findAllText("41s\u2026").size(), 3u);
}

// The waterfall's scale reaches the run's time so far, not the latest end of its ended spans, and
// goes on with the clock; once the run has gone silent it stands at its last sign of life.
TEST_F(RunningSpansTest, TheWaterfallScaleReachesTheRunsTimeSoFar) {
  writeFile(std::to_string(std::int64_t(now - 8) * 1000), run());
  make();
  settle();
  auto v = viewer();
  Harness h(ui::View(TraceViewerView{v.get()}), {1440, 900});
  h.settle();
  EXPECT_TRUE(h.findText("20s").exists());
  EXPECT_TRUE(h.findText("40s").exists());
  EXPECT_FALSE(h.findText("32s").exists());  // the latest recorded time: the tool's start

  SpanRunClock::fix(now + 4);
  h.advanceSeconds(1);
  EXPECT_TRUE(h.findText("22s").exists());
  EXPECT_TRUE(h.findText("44s").exists());

  // Silent past the threshold: the file's time (8 s before now) was the last sign of life.
  SpanRunClock::fix(now + 86'400);
  auto later = viewer();
  Harness silent(ui::View(TraceViewerView{later.get()}), {1440, 900});
  silent.settle();
  EXPECT_TRUE(silent.findText("16s").exists());
  EXPECT_TRUE(silent.findText("32s").exists());
}

// Where a bar stands on a live run's axis: a running span reaches the axis's end; the last-started
// step has a bar of its own, not a dot at the edge; an ended span keeps its length.
TEST(WaterfallPlace, BarsOnAGrowingAxis) {
  struct Case {
    const char* what;
    double start, length;
    bool running;
    double axis;
    WaterfallPlace place;
  };
  const Case cases[] = {
      {"the root, running", 0, 0, true, 40, {0, 1}},
      {"the last-started step, running", 31.5, 0, true, 40, {0.7875, 0.2125}},
      {"an ended step", 1, 30, false, 40, {0.025, 0.75}},
      {"an ended step, the axis grown", 1, 30, false, 60, {1.0 / 60, 0.5}},
      {"a step of no length", 10, 0, false, 40, {0.25, 0.001}},
      {"an end before the start", 10, -0.005, false, 40, {0.25, 0.001}},
      {"an axis of no length", 0, 0, true, 0, {0, 1}},
  };
  for (const auto& c : cases) {
    const WaterfallPlace p = waterfallPlace(c.start, c.length, c.running, c.axis);
    EXPECT_NEAR(p.start, c.place.start, 1e-12) << c.what;
    EXPECT_NEAR(p.width, c.place.width, 1e-12) << c.what;
  }
}

// Opened long after it was written, the run reads that no end was recorded, and nothing ticks.
TEST_F(RunningSpansTest, ARunSilentForLongReadsNoEndRecordedAndStandsStill) {
  writeFile(std::to_string(std::int64_t(now - 8) * 1000), run());
  make();
  settle();
  SpanRunClock::fix(now + 86'400);
  auto v = viewer();
  v->openSpan("0000000000000003");
  Harness h(ui::View(TraceViewerView{v.get()}), {1440, 900});
  h.settle();
  EXPECT_FALSE(h.findText("Running").exists());
  const std::string tool = row(h, "execute_tool search_flights");
  EXPECT_TRUE(reads(tool, "No end") && reads(tool, "\u2014")) << tool;
  EXPECT_TRUE(h.findText("No end recorded").exists());  // the header's duration and the detail's
  EXPECT_TRUE(h.findLabel("no end recorded").exists());
  EXPECT_FALSE(h.findTextContaining("\u2026").exists());
  EXPECT_FALSE(h.host().needsFrame());
}

// An ended trace schedules no frame of its own: the running clock costs nothing while nothing runs.
TEST_F(RunningSpansTest, AnEndedRunReadsAsBeforeAndSchedulesNoFrame) {
  writeFile(std::to_string(std::int64_t(now) * 1000), run(now - 1, now - 2));
  make();
  settle();
  auto v = viewer();
  Harness h(ui::View(TraceViewerView{v.get()}), {1440, 900});
  h.settle();
  expectEnded(h);
  EXPECT_FALSE(h.host().needsFrame());
}

// The spans as an OTLP/JSON export: a span sent before its end has an end time of 0.
std::string otlpJson(const std::vector<tk::TelemetrySpan>& spans) {
  auto nanos = [](double date) {
    return std::to_string(std::int64_t(std::llround((date + platform::foundation::kReferenceDateUnixSeconds) * 1000)) * 1'000'000);
  };
  std::string out = R"({"resourceSpans":[{"resource":{"attributes":[]},"scopeSpans":[{"scope":{},"spans":[)";
  for (const auto& s : spans) {
    if (&s != &spans.front()) out += ",";
    out += R"({"traceId":")" + s.traceId.text() + R"(","spanId":")" + s.spanId.text() + R"(","parentSpanId":")" +
           (s.parentSpanId ? s.parentSpanId->text() : std::string()) + R"(","name":")" + s.name +
           R"(","kind":1,"startTimeUnixNano":")" + nanos(s.startTime) + R"(","endTimeUnixNano":")" +
           (s.hasEnded ? nanos(s.endTime) : std::string("0")) + R"("})";
  }
  return out + "]}]}]}";
}

// One OTLP/JSON request posted to the receiver at `port`; the reply's status line.
std::string post(std::uint16_t port, const std::vector<tk::TelemetrySpan>& spans) {
  const std::string body = otlpJson(spans);
  const std::string request = "POST /v1/traces HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                              "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval wait{20, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return "<connect failed>";
  }
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply;
  char buffer[4096];
  for (int reads = 0; reads < 1000; ++reads) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    reply.append(buffer, std::size_t(n));
  }
  ::close(fd);
  return reply.substr(0, reply.find("\r\n"));
}

TEST_F(RunningSpansTest, SpansThatReachTheReceiverBeforeTheirEndRunUntilTheyEnd) {
  defaults.set(SettingsKey::otlpReceiverPort, test::freeLoopbackPort());
  make();
  settle();
  state->startOTLPReceiver();
  ASSERT_TRUE(manual.runUntil([&] { return state->isReceiverRunning(); }));
  auto v = viewer();
  Harness h(ui::View(TraceViewerView{v.get()}), {1440, 900});

  ASSERT_EQ(post(AppSettings::otlpReceiverPort(), run()), "HTTP/1.1 200 OK");
  ASSERT_TRUE(arrives([&] { return state->traces().size() == 1; }));
  h.settle();
  expectRunning(h, "40s\u2026", "8s\u2026");

  // The same spans again, ended: the rows read their final duration and status.
  ASSERT_EQ(post(AppSettings::otlpReceiverPort(), run(now - 1, now - 2)), "HTTP/1.1 200 OK");
  ASSERT_TRUE(arrives([&] {
    const auto& traces = state->traces();
    return traces.size() == 1 && !isSpanRunning(traces.front().rootSpans().front());
  }));
  h.settle();
  expectEnded(h);
  state->stopOTLPReceiver();
}

}  // namespace
}  // namespace skorvel
