// How a span with no end reads: which spans and traces run, their time so far, and when a silent
// run stops counting and reads that no end was recorded.
#include <gtest/gtest.h>

#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "Skorvel/FlowGraph/SpanRunReading.h"
#include "Skorvel/FlowGraph/SpanRunState.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

namespace tk = zolva::tracekit;

// A span of the run: ended or not, failed or not.
tk::TelemetrySpan step(std::uint64_t id, std::optional<std::uint64_t> parent, double start, double end, bool ended,
                       bool failed = false) {
  return testing::span({.id = id, .start = start, .end = end, .parent = parent, .error = failed, .ended = ended});
}


TEST(SpanRunReading, TextsOfALiveAndASilentRun) {
  struct Case {
    double start, lastSeen, now;
    const char* status;
    const char* duration;
    const char* spoken;
  };
  const Case cases[] = {
      {1000, 1000, 1000.4, "Running", "0s\u2026", "running 0s"},
      {1000, 1030, 1012.9, "Running", "12s\u2026", "running 12s"},
      {1000, 1060, 1065, "Running", "1m 5s\u2026", "running 1m 5s"},
      // A start ahead of this machine's clock counts as just begun.
      {1000, 1000, 990, "Running", "0s\u2026", "running 0s"},
      // Silent for exactly the threshold still runs; past it no end was recorded.
      {1000, 1100, 1100 + kRunSilenceBeforeNoEnd, "Running", "16m 40s\u2026", "running 16m 40s"},
      {1000, 1100, 1100.5 + kRunSilenceBeforeNoEnd, "No end", "No end recorded", "no end recorded"},
      {1000, 1000, 1000 + 3 * 86400, "No end", "No end recorded", "no end recorded"},
  };
  for (const auto& c : cases) {
    const SpanRun run{c.start, c.lastSeen};
    EXPECT_EQ(runStatusText(run, c.now), c.status) << c.now;
    EXPECT_EQ(runDurationText(run, c.now), c.duration) << c.now;
    EXPECT_EQ(runAccessibilityText(run, c.now), c.spoken) << c.now;
  }
}

// A span runs while it has no end (or OTLP's unset end) and no error; the trace runs while a root
// does, since its start, whatever its children did; its last sign of life is its latest span time.
TEST(SpanRunReading, WhichSpansAndTracesRun) {
  EXPECT_EQ(spanRun(step(1, {}, 10, 10, false), 30), (SpanRun{10, 30}));
  EXPECT_EQ(spanRun(step(1, {}, 10, kUnsetSpanEnd, true), 30), (SpanRun{10, 30}));  // OTLP's "no end yet"
  EXPECT_EQ(spanRun(step(1, {}, 10, 10, true), 30), std::nullopt);       // ended at its start
  EXPECT_EQ(spanRun(step(1, {}, 10, 12, true), 30), std::nullopt);
  EXPECT_EQ(spanRun(step(1, {}, 10, 10, false, true), 30), std::nullopt);  // an error reads as one

  const auto live = testing::trace({step(1, {}, 10, 10, false), step(2, 1, 11, 20, true), step(3, 1, 21, 21, false)});
  EXPECT_EQ(traceLastSeen(live), 21);
  EXPECT_EQ(traceRun(live), (SpanRun{10, 21}));
  EXPECT_EQ(traceRun(testing::trace({step(1, {}, 10, 30, true), step(2, 1, 21, 21, false)})), std::nullopt);
  // A failed child may make the trace read Error; its running root still counts its time.
  EXPECT_EQ(traceRun(testing::trace({step(1, {}, 10, 10, false), step(2, 1, 11, 12, true, true)})), (SpanRun{10, 12}));
  EXPECT_EQ(traceRun(testing::trace({step(1, {}, 10, kUnsetSpanEnd, true), step(2, 1, 11, 12, true, true)})),
            (SpanRun{10, 12}));
  // A root that failed itself reads as an error, as its row does.
  EXPECT_EQ(traceRun(testing::trace({step(1, {}, 10, 10, false, true), step(2, 1, 11, 12, true)})), std::nullopt);
}

// Only a missing end or OTLP's unset end (0, 1970) means running. Any other end is an end, also one
// a few milliseconds before the start (another host's clock, a clock stepped back): its step reads
// as ended, with its length as it is, negative too.
TEST(SpanRunReading, AnEndIsAnEndOnEitherSideOfTheStart) {
  struct Case {
    const char* what;
    bool hasEnded;
    double end;
    bool running;
  };
  const Case cases[] = {
      {"not ended", false, 12, true},
      {"not ended, no end written", false, 0, true},
      {"unset end", true, kUnsetSpanEnd, true},
      {"ended 5 ms before its start", true, 9.995, false},
      {"ended an hour before its start", true, 10 - 3600, false},
      {"ended at its start", true, 10, false},
      {"ended after its start", true, 12, false},
  };
  for (const auto& c : cases) {
    const tk::TelemetrySpan s = step(2, 1, 10, c.end, c.hasEnded);
    EXPECT_EQ(isSpanRunning(s), c.running) << c.what;
    EXPECT_EQ(isSpanRunning(tk::TraceSpanFactsCache::of(s)), c.running) << c.what;
    EXPECT_EQ(spanRun(s, 30).has_value(), c.running) << c.what;
    const FlowNodeStatus status = c.running ? FlowNodeStatus::running : FlowNodeStatus::completed;
    EXPECT_EQ(spanStepStatus(s), status) << c.what;
    const FlowGraphNode node(s);
    EXPECT_EQ(node.status.get(), status) << c.what;
    // The length is kept as the span has it, not hidden.
    EXPECT_EQ(node.duration, c.end - 10) << c.what;
    EXPECT_EQ(traceRun(testing::trace({step(2, {}, 10, c.end, c.hasEnded)})).has_value(), c.running) << c.what;
  }
}

// A live run's axis reaches its clock in whole steps: seconds, and a hundredth of a long run or
// less, so its runway is laid out again every few seconds; a silent run's stands at its last sign
// of life; an ended trace's at its latest recorded time.
TEST(SpanRunReading, ALiveRunsAxisReachesItsClockInSteps) {
  struct Case {
    double lastSeen, now, length, step;
  };
  const Case cases[] = {
      {1030, 1010, 30, 1},                                   // the clock behind the last sign of life
      {1030, 1047.6, 47, 1},                                 // a second at a time
      {1190, 1000 + 199.5, 199, 1},                          // under 200 s, still seconds
      {2230, 1000 + 1234, 1230, 10},                         // 20 min: 10 s
      {11'800, 1000 + 3 * 3600 + 7, 3 * 3600, 100},          // 3 h: 100 s
      {1030, 1030 + kRunSilenceBeforeNoEnd + 1, 30, 0},      // silent: its last sign of life, exactly
  };
  for (const auto& c : cases) {
    const TraceAxis live{1000, 1020, SpanRun{1000, c.lastSeen}};
    EXPECT_DOUBLE_EQ(live.lengthAt(c.now), c.length) << c.now;
    EXPECT_DOUBLE_EQ(live.endAt(c.now), 1000 + c.length) << c.now;
    if (c.step > 0) {
      EXPECT_DOUBLE_EQ(runAxisStep(c.now - 1000), c.step) << c.now;
    }
  }
  EXPECT_DOUBLE_EQ((TraceAxis{1000, 1020, std::nullopt}.lengthAt(5000)), 20);

  const auto running = testing::trace({step(1, {}, 10, 10, false), step(2, 1, 11, 20, true), step(3, 1, 21, 21, false)});
  EXPECT_EQ(TraceAxis::of(running), (TraceAxis{10, 21, SpanRun{10, 21}}));
  const auto ended = testing::trace({step(1, {}, 10, 30, true), step(2, 1, 11, 20, true)});
  EXPECT_EQ(TraceAxis::of(ended), (TraceAxis{10, 30, std::nullopt}));
  // A failed span without an end reads as failed; it does not make the axis grow.
  const auto failed = testing::trace({step(1, {}, 10, 30, true), step(2, 1, 11, 11, false, true)});
  EXPECT_EQ(TraceAxis::of(failed).run, std::nullopt);
}

TEST(SpanRunReading, AFixedClockIsRestored) {
  {
    FixedSpanRunClock fixed(1234);
    EXPECT_EQ(SpanRunClock::now(), 1234);
    {
      FixedSpanRunClock inner(99);
      EXPECT_EQ(SpanRunClock::now(), 99);
    }
    EXPECT_EQ(SpanRunClock::now(), 1234);
  }
  EXPECT_GT(SpanRunClock::now(), 800'000'000);  // the system clock again, some time after 2026
}

}  // namespace
}  // namespace skorvel
