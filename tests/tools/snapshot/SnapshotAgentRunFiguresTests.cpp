// An agent run as agent frameworks send it in today's GenAI conventions, through the pages that
// show its figures: the agent's span reports the whole run's usage (580 in, 155 out) beside its
// three chat calls' own (120/30, 200/45, 260/80), with two tool calls. Counted once it is 735
// tokens; its session has 3 model calls, and the agent's 14 s is no call's latency.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/Platform/Services/TemporaryFolder.h"
#include "tests/tools/snapshot/SnapshotToolRuns.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"

namespace {

namespace fs = std::filesystem;
namespace tk = zolva::tracekit;

// Two minutes ago, so that Mission Control's fleet holds its session.
void writeAgentRun(const fs::path& folder) {
  fs::create_directories(folder);
  constexpr double unixAt2001 = 978'307'200;
  const double start = std::floor(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() - unixAt2001) - 120;
  std::vector<tk::TelemetrySpan> spans;
  auto add = [&](std::uint64_t id, const char* operation, std::string name, double from, double to, std::int64_t in, std::int64_t out) {
    tk::TelemetrySpan s;
    s.traceId = {0xa6e7, 0x735};
    s.spanId = {id};
    if (id != 1) s.parentSpanId = tk::TelemetrySpanId{1};
    s.name = std::move(name);
    s.startTime = start + from;
    s.endTime = start + to;
    s.status = tk::TelemetryStatus::ok();
    s.hasEnded = true;
    s.attributes["gen_ai.operation.name"] = tk::TelemetryAttributeValue::makeString(operation);
    if (in || out) {
      s.attributes["gen_ai.usage.input_tokens"] = tk::TelemetryAttributeValue::makeInt(in);
      s.attributes["gen_ai.usage.output_tokens"] = tk::TelemetryAttributeValue::makeInt(out);
    }
    spans.push_back(std::move(s));
  };
  add(1, "invoke_agent", "invoke_agent travel-planner", 0, 14, 580, 155);
  add(2, "chat", "chat gpt-4o", 0.5, 2.5, 120, 30);
  add(3, "execute_tool", "execute_tool get_weather", 2.6, 3.4, 0, 0);
  add(4, "chat", "chat gpt-4o", 3.5, 6.5, 200, 45);
  add(5, "execute_tool", "execute_tool web_search", 6.6, 8.2, 0, 0);
  add(6, "chat", "chat gpt-4o", 8.3, 12.3, 260, 80);
  std::ofstream(folder / std::to_string(std::int64_t(start) * 1000)) << *tk::encodeTraceFileRun(spans);
}

// Whether the run's text dump has a line whose text field is `text`, or holds it when `within`.
bool dumpShows(const fs::path& dump, const std::string& text, bool within) {
  std::ifstream in(dump);
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find('\t');
    const auto second = first == std::string::npos ? std::string::npos : line.find('\t', first + 1);
    if (second == std::string::npos) continue;
    const auto third = line.find('\t', second + 1);
    const std::string shown = line.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    if (within ? shown.find(text) != std::string::npos : shown == text) return true;
  }
  return false;
}

TEST(AgentRunFigures, TokensCountedOnceAndOnlyModelCallsCounted) {
  TemporaryFolder home;
  writeAgentRun(home.path() / ".cache" / "opentelemetry" / "zolva" / "traces");
  const std::string trace = "000000000000a6e70000000000000735";
  struct Case {
    std::vector<std::string> view;
    std::vector<std::string> shows;
    bool within = false;  // shown within a longer text (a card speaks for its texts)
  };
  const std::vector<Case> cases{
      {{"--page", "traceTree", "--surface", "tree", "--trace", trace}, {"735 tokens"}},
      {{"--page", "traceTree", "--surface", "timeline", "--trace", trace}, {"735"}},
      {{"--page", "traceTree", "--surface", "agentTrace", "--trace", trace}, {"735"}},
      // The session's card: the calls' lengths are 2, 3 and 4 s, their p95 3.9 s, not the agent's 14 s.
      {{"--page", "sessions"}, {", 3 calls, p95 3.90 s"}, true},
  };
  std::vector<std::vector<std::string>> commands;
  for (const auto& c : cases) {
    commands.push_back(c.view);
    commands.back().insert(commands.back().end(), {"--size", "1440x900"});
  }
  const auto runs = skorvel::test::runSnapshotTool(commands, home.path(), false);
  const auto failed = skorvel::test::failedSnapshotToolRuns(runs);
  EXPECT_TRUE(failed.empty()) << testing::PrintToString(failed);
  for (std::size_t i = 0; i < cases.size(); ++i)
    for (const auto& text : cases[i].shows)
      EXPECT_TRUE(dumpShows(home.path() / ("run" + std::to_string(i) + ".txt"), text, cases[i].within)) << cases[i].view[1] << " " << cases[i].view.back() << ": " << text;
}

}  // namespace
