/*
 * Runs PulseSessionsModel against hand-made sessions and a fixed clock to pin down its filtering,
 * sorting and change notification. The filter test takes a table in which a case sets up a fresh
 * model, then compares the ids from `filteredSorted`, order included, and the answer of
 * `hasActiveFilter`. As those cases leave the sort alone, they also pin the default order, newest
 * first. The later tests step through `cycleSort`, `reset` and the treatment of missing values,
 * and count the callbacks an observer receives.
 */
#include <gtest/gtest.h>

#include "Skorvel/Models/MissionControl/FleetScreen/PulseSessionsModel.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
using Model = PulseSessionsModel;

// Passed to `filteredSorted` as the current time, so the time window cases don't depend on the
// wall clock.
constexpr Date kNow = 800'000'000;

// `age` is in seconds before kNow, and a negative one lies in the future: -30 gives a timestamp of
// 800'000'030. The fields are overwritten after construction, so they needn't agree with the
// single span in the trace. The span's name is what the display name search finds.
SessionSummary session(const std::string& id, std::string device, TraceRuntimeFilter runtime, std::int64_t errors,
                       double age, std::optional<std::string> model = std::nullopt, std::string spanName = "agent.run") {
  auto trace = zolva::tracekit::Trace::make(id, {SpanBuilder(1, 1).name(std::move(spanName))});
  EXPECT_TRUE(trace.has_value());
  SessionSummary s{*trace};
  s.deviceName = std::move(device);
  s.runtime = runtime;
  s.errorCount = errors;
  s.timestamp = kNow - age;
  s.modelName = std::move(model);
  return s;
}

std::vector<std::string> ids(const std::vector<SessionSummary>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.id());
  return out;
}

// The fleet every filter case runs over.
std::vector<SessionSummary> fleet() {
  // The input order differs from the expected one on purpose of the check: by age, -30, 10, 300
  // and 300.5 put 300-charlie first and 12345678tail last.
  return {
      session("100-alpha", "Lab Mac", TraceRuntimeFilter::llamaCpp, 0, 10, "  Qwen2.5-7B  "),
      session("200-Bravo9", "iPhone 15", TraceRuntimeFilter::coreML, 2, 300, std::nullopt, "chat turn"),
      session("12345678tail", "Studio", TraceRuntimeFilter::mlx, 1, 300.5),
      session("300-charlie", "Pixel", TraceRuntimeFilter::other, 0, -30),
  };
}

struct FilterCase {
  const char* name;
  // Applied to a new model before filtering; a case that sets nothing keeps the defaults.
  std::function<void(Model&)> set;
  std::vector<std::string> expected;
  // Kept apart from `expected` because a filter can be active and match no session, while a blank
  // search is inactive and hides none.
  bool active;
};

TEST(PulseSessionsModelTest, FiltersOverTheEdgeList) {
  const std::set<std::string> notable{"200-Bravo9"};
  // Outer blanks are trimmed from the query, the no-break space included, so "  lab mac " finds
  // "Lab Mac"; a line break stays and makes "lab\n" match nothing. An id is searched by its short
  // form: "bravo9" finds 200-Bravo9 and "200" doesn't, while the dashless 12345678tail is cut to
  // 12345678.
  const std::vector<FilterCase> cases = {
      {"nothing set", [](Model&) {}, {"300-charlie", "100-alpha", "200-Bravo9", "12345678tail"}, false},
      {"blank search filters nothing", [](Model& m) { m.searchText = " \t\u00A0 "; },
       {"300-charlie", "100-alpha", "200-Bravo9", "12345678tail"}, false},
      {"device, ignoring case", [](Model& m) { m.searchText = "  lab mac "; }, {"100-alpha"}, true},
      {"runtime raw value only", [](Model& m) { m.searchText = "llamacpp"; }, {"100-alpha"}, true},
      {"runtime title only", [](Model& m) { m.searchText = "llama.cpp"; }, {"100-alpha"}, true},
      {"display name", [](Model& m) { m.searchText = "CHAT TURN"; }, {"200-Bravo9"}, true},
      {"two words need the same spacing", [](Model& m) { m.searchText = "chat  turn"; }, {}, true},
      {"short id after the first dash", [](Model& m) { m.searchText = "bravo9"; }, {"200-Bravo9"}, true},
      {"text before the first dash is not the id", [](Model& m) { m.searchText = "200"; }, {}, true},
      {"first eight characters without a dash", [](Model& m) { m.searchText = "345678"; }, {"12345678tail"}, true},
      {"past the eighth character does not match", [](Model& m) { m.searchText = "tail"; }, {}, true},
      {"the trimmed model name", [](Model& m) { m.searchText = "qwen2.5"; }, {"100-alpha"}, true},
      {"a line break is part of the query", [](Model& m) { m.searchText = "lab\n"; }, {}, true},
      {"runtime selection", [](Model& m) { m.toggleRuntime(TraceRuntimeFilter::coreML); }, {"200-Bravo9"}, true},
      {"any chip hides other", [](Model& m) { m.toggleRuntime(TraceRuntimeFilter::mlx); }, {"12345678tail"}, true},
      {"with errors", [](Model& m) { m.errorState = Model::ErrorState::withErrors; }, {"200-Bravo9", "12345678tail"}, true},
      {"clean", [](Model& m) { m.errorState = Model::ErrorState::clean; }, {"300-charlie", "100-alpha"}, true},
      {"5 minutes: exactly 300 s in, 300.5 s out, future in", [](Model& m) { m.timeWindow = Model::TimeWindow::m5; },
       {"300-charlie", "100-alpha", "200-Bravo9"}, true},
      {"notable only", [](Model& m) { m.notableOnly = true; }, {"200-Bravo9"}, true},
  };
  const auto sessions = fleet();
  for (const auto& c : cases) {
    Model m;
    c.set(m);
    EXPECT_EQ(ids(m.filteredSorted(sessions, notable, kNow)), c.expected) << c.name;
    EXPECT_EQ(m.hasActiveFilter(), c.active) << c.name;
  }
  Model m;
  // An empty notable set leaves no rows; it doesn't switch the filter off.
  m.notableOnly = true;
  EXPECT_TRUE(m.filteredSorted(sessions, {}, kNow).empty());
}

TEST(PulseSessionsModelTest, SortCycleResetAndOrders) {
  Model m;
  // Three calls with one key go round the cycle: descending, ascending, then back to the default
  // of timestamp descending.
  m.cycleSort(Model::SortKey::spans);
  EXPECT_EQ(m.sortKey.peek(), Model::SortKey::spans);
  EXPECT_EQ(m.sortDirection.peek(), Model::SortDirection::descending);
  m.cycleSort(Model::SortKey::spans);
  EXPECT_EQ(m.sortDirection.peek(), Model::SortDirection::ascending);
  m.cycleSort(Model::SortKey::spans);
  EXPECT_EQ(m.sortKey.peek(), Model::SortKey::timestamp);
  EXPECT_EQ(m.sortDirection.peek(), Model::SortDirection::descending);

  // Two calls leave errors ascending, which differs from the default, so the checks after `reset`
  // can tell that it clears the filters and keeps the sort.
  m.cycleSort(Model::SortKey::errors);
  m.cycleSort(Model::SortKey::errors);
  m.searchText = "x";
  m.toggleRuntime(TraceRuntimeFilter::mlx);
  m.errorState = Model::ErrorState::clean;
  m.timeWindow = Model::TimeWindow::h1;
  m.notableOnly = true;
  m.reset();
  EXPECT_FALSE(m.hasActiveFilter());
  EXPECT_EQ(m.sortKey.peek(), Model::SortKey::errors);
  EXPECT_EQ(m.sortDirection.peek(), Model::SortDirection::ascending);

  // Sessions without a TTFT end the list in both directions, in input order; ties keep input order.
  auto a = session("1-a", "A", TraceRuntimeFilter::mlx, 0, 1), b = session("1-b", "B", TraceRuntimeFilter::mlx, 0, 2),
       c = session("1-c", "C", TraceRuntimeFilter::mlx, 0, 3), d = session("1-d", "D", TraceRuntimeFilter::mlx, 0, 4);
  // Sessions a and d tie at 0.2 and c has 0.1, while b and the fifth have none. Descending gives
  // a, d, c and ascending c, a, d; reversing a finished list instead would swap the tie and bring
  // b and the fifth to the front.
  a.ttft = 0.2;
  c.ttft = 0.1;
  d.ttft = 0.2;
  std::vector<SessionSummary> list{a, b, c, d, session("1-e", "E", TraceRuntimeFilter::mlx, 0, 5)};
  Model sort;
  sort.cycleSort(Model::SortKey::ttft);
  EXPECT_EQ(ids(sort.filteredSorted(list, {}, kNow)), (std::vector<std::string>{"1-a", "1-d", "1-c", "1-b", "1-e"}));
  sort.cycleSort(Model::SortKey::ttft);
  EXPECT_EQ(ids(sort.filteredSorted(list, {}, kNow)), (std::vector<std::string>{"1-c", "1-a", "1-d", "1-b", "1-e"}));
  sort.cycleSort(Model::SortKey::age);  // age descending is newest first, like the timestamp
  EXPECT_EQ(ids(sort.filteredSorted(list, {}, kNow)), (std::vector<std::string>{"1-a", "1-b", "1-c", "1-d", "1-e"}));
}

TEST(PulseSessionsModelTest, NotifiesOnlyOnChangesAndToggleAlways) {
  Model m;
  int notified = 0;
  auto subscriber = std::make_shared<platform::ui::ObservationSubscriber>();
  subscriber->onChange = [&] { ++notified; };
  auto observe = [&] {
    // Reads made while the scope is alive register the subscriber for those properties, so both
    // must be read before it closes.
    platform::ui::ObservationRegistrar::Scope scope(subscriber);
    (void)m.errorState.get();
    (void)m.runtimeSelection.get();
  };
  observe();
  m.errorState = Model::ErrorState::any;  // unchanged
  EXPECT_EQ(notified, 0);
  // Reads both properties again so that the subscriber is registered when the toggle comes; the
  // single toggle must then give exactly one callback.
  observe();
  m.toggleRuntime(TraceRuntimeFilter::mlx);
  EXPECT_EQ(notified, 1);
}

}  // namespace
}  // namespace skorvel
