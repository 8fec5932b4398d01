// Sessions kept across trace generations must be exactly what building them afresh gives, and only
// the sessions whose traces changed may be built again.
#include "Skorvel/Models/Dashboard/Session/DashboardSessionCache.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace skorvel {
namespace {

using namespace skorvel::testing;

// A trace of one session: an inference span with a latency and an event with a speed.
Trace sessionTrace(std::uint64_t lo, const std::string& session, double start) {
  SpanBuilder span(lo, 1);
  span.name("gen_ai.inference").time(start, start + 1).attr("zolva.session.id", str(session));
  span.attr("zolva.latency.e2e_ms", num(100 + double(lo))).attr("zolva.stream.tokens_per_second", num(20));
  span.event(start + 0.5, "token", attrs({{"zolva.stream.tokens_per_second", num(15)}}));
  span.resource("device.name", str("Phone " + session));
  return makeTrace("t" + std::to_string(lo), {span});
}

// The same trace as a new value: equal content, storage of its own.
Trace copyOf(const Trace& trace) {
  auto made = Trace::make(trace.id(), trace.spans().toVector());
  EXPECT_TRUE(made.has_value());
  return std::move(*made);
}

std::vector<Trace> threeSessions() {
  return {sessionTrace(1, "a", 100), sessionTrace(2, "b", 200), sessionTrace(3, "a", 150), sessionTrace(4, "c", 50)};
}

TEST(DashboardSessionCacheTest, FirstUpdateBuildsWhatBuildSessionsBuilds) {
  const auto traces = threeSessions();
  DashboardSessionCache cache;
  EXPECT_TRUE(cache.update(traces));
  EXPECT_EQ(cache.sessions(), DashboardSessionBuilder::buildSessions(traces));
  EXPECT_EQ(cache.lastBuiltCount(), 3u);
}

TEST(DashboardSessionCacheTest, TheSameTracesKeepEverySession) {
  auto traces = threeSessions();
  DashboardSessionCache cache;
  cache.update(traces);
  const std::vector<Trace> again = traces;  // a new list of the same values
  EXPECT_FALSE(cache.update(again));
  EXPECT_EQ(cache.lastBuiltCount(), 0u);
  EXPECT_EQ(cache.sessions(), DashboardSessionBuilder::buildSessions(again));
}

struct ChangeCase {
  const char* label;
  std::function<void(std::vector<Trace>&)> change;
  std::size_t built;  // sessions built again
  bool changes = true;  // the sessions differ from the last ones
};

TEST(DashboardSessionCacheTest, OnlyChangedSessionsAreBuiltAgain) {
  const std::vector<ChangeCase> cases{
      {"a trace arrives in a session", [](auto& t) { t.push_back(sessionTrace(5, "b", 260)); }, 1},
      {"a trace of a new session", [](auto& t) { t.push_back(sessionTrace(6, "d", 10)); }, 1},
      {"a trace made anew", [](auto& t) { t[1] = copyOf(t[1]); }, 1},
      {"a session's traces swap places", [](auto& t) { std::swap(t[0], t[2]); }, 1},
      {"a session goes", [](auto& t) { t.erase(t.begin() + 3); }, 0},
      {"sessions come in another order", [](auto& t) { std::swap(t[0], t[1]); }, 0, false},
      {"every trace made anew", [](auto& t) { for (auto& x : t) x = copyOf(x); }, 3},
  };
  for (const auto& c : cases) {
    auto traces = threeSessions();
    DashboardSessionCache cache;
    cache.update(traces);
    c.change(traces);
    EXPECT_EQ(cache.update(traces), c.changes) << c.label;
    EXPECT_EQ(cache.lastBuiltCount(), c.built) << c.label;
    EXPECT_EQ(cache.sessions(), DashboardSessionBuilder::buildSessions(traces)) << c.label;
  }
}

TEST(DashboardSessionCacheTest, NoTraces) {
  DashboardSessionCache cache;
  EXPECT_TRUE(cache.update({}));
  EXPECT_TRUE(cache.sessions().empty());
  EXPECT_FALSE(cache.update({}));
  cache.update(threeSessions());
  EXPECT_TRUE(cache.update({}));
  EXPECT_TRUE(cache.sessions().empty());
}

TEST(DashboardSessionIDsTest, TheIdsOfBuildSessionsInItsOrder) {
  std::vector<std::vector<Trace>> lists{{}, threeSessions()};
  // Equal start times fall back to the id; a session starts with its earliest trace.
  lists.push_back({sessionTrace(1, "z", 100), sessionTrace(2, "y", 100), sessionTrace(3, "x", 300), sessionTrace(4, "y", 400)});
  for (const auto& traces : lists) {
    std::vector<std::string> expected;
    for (const auto& session : DashboardSessionBuilder::buildSessions(traces)) expected.push_back(session.id);
    EXPECT_EQ(DashboardSessionBuilder::sessionIDs(traces), expected);
  }
}

}  // namespace
}  // namespace skorvel
