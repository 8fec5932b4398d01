/*
 * Checks how access-log lines become traces: a line is parsed into an entry, an entry is rendered
 * as one server span, and a folder load picks the newest entries and returns them oldest first.
 * The first two tests call the parsing steps directly on built text, while the others write small
 * log files into a temporary folder and load that. Expected times are seconds counted from
 * 2001-01-01 UTC, so Unix times have 978307200 taken off.
 */
#include "Skorvel/Ingestion/Ollama/OllamaLogTraceLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <fmt/format.h>

#include "IngestionTestSupport.h"
#include "Skorvel/Ingestion/OpenClaw/OpenClawTraceSource.h"

namespace skorvel {
namespace {

namespace tk = zolva::tracekit;
using skorvel::testing::TempDir;

std::string gin(const std::string& date, const std::string& time, int status, const std::string& latency,
                const std::string& method = "POST", const std::string& path = "/api/chat") {
  return "[GIN] " + date + " - " + time + " | " + std::to_string(status) + " | " + latency +
         " |       127.0.0.1 | " + method + "    \"" + path + "\"";
}

void writeText(const std::filesystem::path& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

class OllamaLogTraceLoaderTest : public ::testing::Test {
 protected:
  // The log's date and time carry no zone, and the expected values are UTC. Setting TZ before each
  // test keeps the results from shifting with the machine's zone, and tzset makes the C library
  // pick up the change.
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
};

TEST_F(OllamaLogTraceLoaderTest, AccessLineBecomesAServerSpan) {
  auto entry = OllamaLogTraceLoader::parse(gin("2024/05/01", "12:34:56", 200, "1.5ms"), "server.log", 3);
  ASSERT_TRUE(entry.has_value());
  auto spans = OllamaLogTraceLoader::renderSpans({*entry});
  ASSERT_EQ(spans.size(), 1u);
  const auto& span = spans[0];
  EXPECT_EQ(span.name, "POST /api/chat");
  EXPECT_EQ(span.kind, tk::TelemetrySpanKind::server);
  const double end = 1714566896.0 - 978307200.0;  // 2024-05-01 12:34:56 UTC
  EXPECT_DOUBLE_EQ(span.endTime, end);
  // The logged time is the end of the request, so the start lies one latency earlier: 1.5 ms is
  // 0.0015 s. The subtraction rounds, hence the tolerance.
  EXPECT_NEAR(span.startTime, end - 0.0015, 1e-9);
  EXPECT_EQ(*span.attributes.at("http.status_code").asInt(), 200);
  EXPECT_EQ(*span.attributes.at("net.peer.ip").asString(), "127.0.0.1");
  EXPECT_EQ(*span.attributes.at("source.line").asInt(), 3);
  EXPECT_EQ(*span.attributes.at("zolva.runtime").asString(), "ollama");
  EXPECT_EQ(span.status, tk::TelemetryStatus::ok());
  EXPECT_EQ(span.instrumentationScope->name, "com.zolva.skorvel.ollama-log-loader");

  auto failed = OllamaLogTraceLoader::parse(gin("2024/05/01", "12:34:56", 404, "1.5ms"), "server.log", 3);
  EXPECT_EQ(OllamaLogTraceLoader::renderSpans({*failed})[0].status, tk::TelemetryStatus::error("HTTP 404"));
  // Month 13 makes the whole line fail to parse, though the rest of it is well formed.
  EXPECT_FALSE(OllamaLogTraceLoader::parse(gin("2024/13/01", "12:34:56", 200, "1ms"), "server.log", 1));
}

TEST_F(OllamaLogTraceLoaderTest, Durations) {
  struct Case {
    const char* text;
    std::optional<double> seconds;
  };
  // Units add up, so 1h2m3s is 3600 + 120 + 3 = 3723. Blanks around the text are dropped, and both
  // spellings of microseconds work. Negative values, nanoseconds and an hour count of twenty
  // digits give nothing. A plain 0s is zero, but 0m0s is refused.
  for (const Case& c : std::vector<Case>{{"1m30.5s", 90.5},
                                         {"2m", 120.0},
                                         {"1h2m3s", 3723.0},
                                         {"0s", 0.0},
                                         {"0m0s", std::nullopt},
                                         {"850ns", std::nullopt},
                                         {" 12.5\u00b5s ", 12.5e-6},
                                         {"3us", 3e-6},
                                         {"250ms", 0.25},
                                         {"abc", std::nullopt},
                                         {"-5.1\u00b5s", std::nullopt},
                                         {"-3us", std::nullopt},
                                         {"-250ms", std::nullopt},
                                         {"-1s", std::nullopt},
                                         {"99999999999999999999h", std::nullopt}}) {
    auto value = OllamaLogTraceLoader::parseDuration(c.text);
    ASSERT_EQ(value.has_value(), c.seconds.has_value()) << c.text;
    if (value) {
      EXPECT_DOUBLE_EQ(*value, *c.seconds) << c.text;
    }
  }
}

TEST_F(OllamaLogTraceLoaderTest, LoadKeepsTheNewestAndNamesTracesByFileAndLine) {
  TempDir dir;
  std::string log = "time=x level=INFO msg=started\nnoise\n";
  for (int i = 0; i < 10; ++i) {
    log += gin("2024/05/01", "12:00:" + fmt::format("{:02}", i), 200, "1ms") + "\n";
  }
  writeText(dir.path() / "server.log", log);
  writeText(dir.path() / "app.log", gin("2024/05/01", "13:00:00", 200, "1ms") + "\n");
  writeText(dir.path() / ".server.log", gin("2024/05/01", "13:00:00", 200, "1ms") + "\n");

  auto result = OllamaLogTraceLoader::loadRecent(3, dir.path());
  // app.log and the hidden .server.log hold a later time, so either would show up here if it were
  // read. The total counts the entries found, not just the three returned.
  EXPECT_EQ(result.totalEntries, 10);
  ASSERT_EQ(result.traces.size(), 3u);
  EXPECT_TRUE(result.traces[0].id().ends_with("-ollama-server.log-10")) << result.traces[0].id();
  EXPECT_TRUE(result.traces[2].id().ends_with("-ollama-server.log-12"));
  EXPECT_LT(result.traces[0].endTime(), result.traces[2].endTime());
  EXPECT_EQ(openClawSource(result.traces[0]), OpenClawTraceSource::other);

  // Ids hold from one load to the next.
  auto again = OllamaLogTraceLoader::loadRecent(3, dir.path());
  EXPECT_EQ(again.traces[0].traceId(), result.traces[0].traceId());
  EXPECT_NE(result.traces[0].traceId(), result.traces[1].traceId());
}

TEST_F(OllamaLogTraceLoaderTest, SeventhLineAndFileOrdering) {
  TempDir dir;
  std::string log = "a\nb\nc\n[GIN] broken\n" + gin("2024/99/01", "12:00:00", 200, "1ms") + "\nf\n" +
                    gin("2024/05/01", "12:00:00", 200, "1ms") + "\n";
  writeText(dir.path() / "server.log", log);
  // File names match in any case. With equal times this file sorts first, as a capital S comes
  // before a small s in byte order.
  writeText(dir.path() / "Server-2.LOG", gin("2024/05/01", "12:00:00", 200, "1ms") + "\n");
  auto result = OllamaLogTraceLoader::loadRecent(10, dir.path());
  ASSERT_EQ(result.traces.size(), 2u);
  // Equal times: ordered by file name.
  EXPECT_TRUE(result.traces[0].id().ends_with("-ollama-Server-2.LOG-1")) << result.traces[0].id();
  EXPECT_TRUE(result.traces[1].id().ends_with("-ollama-server.log-7")) << result.traces[1].id();
  // The id opens with the end time in milliseconds: (1714564800 - 978307200) * 1000 =
  // 736257600000. The start, 1 ms earlier, would give 736257599999.
  EXPECT_TRUE(result.traces[1].id().starts_with(std::to_string(static_cast<long long>((1714564800.0 - 978307200.0) * 1000))));
}

TEST_F(OllamaLogTraceLoaderTest, NothingWantedOrNoFolder) {
  TempDir dir;
  writeText(dir.path() / "server.log", gin("2024/05/01", "12:00:00", 200, "1ms") + "\n");
  // A limit of 0 reports a total of 0 even though the folder holds an entry.
  EXPECT_EQ(OllamaLogTraceLoader::loadRecent(0, dir.path()).totalEntries, 0);
  EXPECT_TRUE(OllamaLogTraceLoader::loadRecent(5, dir.path() / "missing").traces.empty());
  writeText(dir.path() / "server-old.log", gin("1999/05/01", "12:00:00", 200, "1ms") + "\n");
  auto result = OllamaLogTraceLoader::loadRecent(5, dir.path());
  ASSERT_EQ(result.traces.size(), 2u);
  // A time in 1999 is negative when counted from 2001. The id shows 0 in its place, and the entry
  // still sorts first.
  EXPECT_TRUE(result.traces[0].id().starts_with("0-ollama-")) << result.traces[0].id();
}

}  // namespace
}  // namespace skorvel
