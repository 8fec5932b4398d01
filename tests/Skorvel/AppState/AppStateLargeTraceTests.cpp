// Large traces through the application's own load: files of thousands of spans each.

#include "tests/Skorvel/AppState/AppStateTestSupport.h"

namespace skorvel::test {
namespace {

class AppStateLargeTraceTest : public AppStateFixture {
 protected:
  // A load of this size takes seconds on a busy machine: a wider bound than the fixture's.
  void settleLoad() {
    ASSERT_TRUE(manual.runUntil([&] { return !state->traceReloadCoordinator().isRunning(); }, std::chrono::seconds(240)));
    manual.runUntilIdle();
  }
};

// Spans `first`..`first + count - 1` of one trace, children of span 1, with `attributes` strings each.
std::vector<tk::TelemetrySpan> spanRange(std::uint64_t traceLo, std::uint64_t first, std::uint64_t count,
                                         int attributes) {
  std::vector<tk::TelemetrySpan> spans;
  spans.reserve(count);
  for (std::uint64_t id = first; id < first + count; ++id) {
    tk::TelemetrySpan s = span(traceLo, id, static_cast<double>(id), static_cast<double>(id) + 0.5);
    if (id != 1) s.parentSpanId = tk::TelemetrySpanId{1};
    for (int a = 0; a < attributes; ++a) {
      s.attributes.emplace(fmt::format("gen_ai.attribute.{}", a),
                           tk::TelemetryAttributeValue::makeString(fmt::format("value {} of span {}", a, id)));
    }
    spans.push_back(std::move(s));
  }
  return spans;
}

TEST_F(AppStateLargeTraceTest, TwoFilesOfThreeThousandSpansAreTwoTraces) {
  writeFile("800000000001", spanRange(1, 1, 3000, 30));
  writeFile("800000000002", spanRange(2, 1, 3000, 30));
  ASSERT_GT(fs::file_size(tracesFolder / "800000000001"), 1u << 20);
  AppState& s = make();
  settleLoad();
  ASSERT_EQ(s.traces().size(), 2u);
  EXPECT_EQ(s.traces()[0].spanCount(), 3000u);
  EXPECT_EQ(s.traces()[1].spanCount(), 3000u);
  EXPECT_FALSE(s.errorMessage.peek());
  EXPECT_EQ(countLogs("[ERROR] trace.load_failure"), 0u);
}

TEST_F(AppStateLargeTraceTest, TenFilesOfOneTraceLoadAsOneTraceOfAHundredThousandSpans) {
  // As the receiver writes ten export requests of one agent run: one file each.
  for (std::uint64_t f = 0; f < 10; ++f) {
    writeFile(std::to_string(800000000000 + f), spanRange(77, 1 + f * 10'000, 10'000, 3));
  }
  AppState& s = make();
  settleLoad();
  EXPECT_EQ(s.loadedTraceFileCount(), 10);
  ASSERT_EQ(s.traces().size(), 1u);
  EXPECT_EQ(s.traces()[0].traceID(), (tk::TelemetryTraceId{0, 77}));
  EXPECT_EQ(s.traces()[0].spanCount(), 100'000u);
  EXPECT_FALSE(s.errorMessage.peek());
}

}  // namespace
}  // namespace skorvel::test
