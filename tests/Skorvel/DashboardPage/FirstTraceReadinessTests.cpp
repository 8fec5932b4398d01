#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/Host/PlatformWords.h"
#include "Platform/Services/HostAddresses.h"
#include "Skorvel/Pages/Dashboard/Model/DashboardFirstTraceOnboardingStepPlan.h"
#include "Skorvel/Pages/Dashboard/Model/DashboardFirstTraceReadiness.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

using namespace skorvel;
using skorvel::testing::makeTrace;
using skorvel::testing::SpanBuilder;
using R = DashboardFirstTraceReadiness;
using Status = R::CheckStatus;
using Plan = DashboardFirstTraceOnboardingStepPlan;
using StepState = Plan::Step::State;

namespace {

std::vector<Status> statuses(const R& r) {
  std::vector<Status> out;
  for (const auto& c : r.checks) out.push_back(c.status);
  return out;
}

TEST(FirstTraceReadiness, FreshStart) {
  R::Inputs in;
  const R r = R::resolve(in);
  EXPECT_EQ(r.phase, R::Phase::setup);
  EXPECT_EQ(r.endpoint, "http://localhost:4318/v1/traces");
  EXPECT_EQ(r.receiverSummary, "Receiver not running");
  EXPECT_EQ(statuses(r), (std::vector<Status>{Status::actionRequired, Status::pending, Status::pending, Status::pending}));
  EXPECT_EQ(r.checks[0].detail, "Start the OTLP receiver before running your app.");
  EXPECT_EQ(r.checks[1].title, "SDK Installed");
  EXPECT_EQ(r.checks[2].detail, "Waiting for a real trace file from the receiver.");
  EXPECT_FALSE(r.firstTraceID);
  EXPECT_FALSE(r.metadataWarning());
}

TEST(FirstTraceReadiness, ReceiverStatesAndErrors) {
  R::Inputs in;
  in.isReceiverRunning = true;
  R r = R::resolve(in);
  EXPECT_EQ(r.phase, R::Phase::listening);
  EXPECT_EQ(r.checks[0].title, "Receiver Listening");
  EXPECT_EQ(r.receiverSummary, "Listening at http://localhost:4318/v1/traces");

  in.receiverLive = true;
  in.lastTraceReceivedAt = 100;
  r = R::resolve(in);
  EXPECT_EQ(r.phase, R::Phase::validating);
  EXPECT_EQ(r.checks[0].title, "Receiver Live");
  EXPECT_EQ(r.receiverSummary, "Live trace stream detected");
  EXPECT_EQ(r.checks[2].status, Status::failed);

  in.receiverError = " \n\t";
  EXPECT_EQ(R::resolve(in).checks[0].status, Status::passed);
  in.receiverError = "  Could not start OTLP receiver on port 4318: in use\n";
  r = R::resolve(in);
  EXPECT_EQ(r.checks[0].status, Status::failed);
  EXPECT_EQ(r.checks[0].title, "Receiver");
  EXPECT_EQ(r.checks[0].detail, *in.receiverError);  // untrimmed
}

TEST(FirstTraceReadiness, EndpointDevicesAndFirstTrace) {
  R::Inputs in;
  in.port = 65535;
  in.bindAddress = "192.168.1.20";
  EXPECT_EQ(R::resolve(in).endpoint, "http://192.168.1.20:65535/v1/traces");

  in.discoveredDeviceNames = {"Alpha", "Beta", "Gamma"};
  R r = R::resolve(in);
  EXPECT_EQ(r.checks[1].status, Status::passed);
  EXPECT_EQ(r.checks[1].title, "Device Discovered");
  EXPECT_EQ(r.checks[1].detail, "Discovery sees Alpha, Beta. Run one instrumented flow to send a trace.");
  in.discoveredDeviceNames = {"Alpha"};
  EXPECT_EQ(R::resolve(in).checks[1].detail, "Discovery sees Alpha. Run one instrumented flow to send a trace.");

  std::vector<zolva::tracekit::Trace> traces{
      makeTrace("b", {SpanBuilder(2, 1).name("second").time(100, 101)}),
      makeTrace("a", {SpanBuilder(1, 1).name("first").time(100, 101), SpanBuilder(1, 2).parent(1).time(100, 100.5)}),
      makeTrace("c", {SpanBuilder(3, 1).name("older").time(50, 51)}),
  };
  in.traces = traces;
  r = R::resolve(in);
  EXPECT_EQ(r.phase, R::Phase::ready);
  EXPECT_EQ(r.firstTraceName, "first");  // equal starts: the smaller id
  EXPECT_EQ(r.firstTraceID, traces[1].traceID().text());
  EXPECT_EQ(r.checks[2].detail, "first \u00b7 2 spans");
  EXPECT_EQ(r.checks[3].status, Status::warning);
  ASSERT_TRUE(r.metadataWarning());
  EXPECT_EQ(r.metadataWarning()->detail, "Trace is readable. Add Zolva GenAI attributes for model, route, token, and latency insight.");

  std::vector<zolva::tracekit::Trace> one{
      makeTrace("d", {SpanBuilder(4, 1).name("solo").time(10, 11).attr("zolva.latency.ttft_ms", skorvel::testing::num(12))})};
  in.traces = one;
  r = R::resolve(in);
  EXPECT_EQ(r.checks[2].detail, "solo \u00b7 1 span");
  EXPECT_EQ(r.checks[3].status, Status::passed);
  EXPECT_EQ(r.checks[3].detail, "Zolva/GenAI metadata found. Fleet metrics can use this trace.");
}

TEST(FirstTraceReadiness, BindAllShowsTheMachinesAddressNeverTheWildcard) {
  platform::services::setHostAddressLookupForTesting([] { return std::optional<std::string>("10.0.0.7"); });
  EXPECT_EQ(R::displayHost(true), "10.0.0.7");
  EXPECT_EQ(R::displayHost(false), "localhost");
  platform::services::setHostAddressLookupForTesting([] { return std::optional<std::string>(); });
  EXPECT_EQ(R::displayHost(true), "localhost");
  platform::services::setHostAddressLookupForTesting({});
  EXPECT_NE(R::displayHost(true), "0.0.0.0");
}

R readinessWith(std::vector<std::optional<Status>> s) {
  R r;
  const R::CheckKind kinds[] = {R::CheckKind::receiver, R::CheckKind::sdk, R::CheckKind::trace, R::CheckKind::metadata};
  for (std::size_t i = 0; i < 4; ++i)
    if (s[i]) r.checks.push_back({kinds[i], *s[i], "", ""});
  return r;
}

// One letter a step: D done, C current, W waiting, F failed, A warning (the validate step's WARN).
std::string letters(const Plan& plan) {
  std::string out;
  for (const auto& step : plan.steps) {
    switch (step.state) {
      case StepState::complete: out += 'D'; break;
      case StepState::current: out += 'C'; break;
      case StepState::waiting: out += 'W'; break;
      case StepState::failed: out += 'F'; break;
      case StepState::warning: out += 'A'; break;
    }
  }
  return out;
}

TEST(FirstTraceStepPlan, StepsAreDoneInOrderAndOnlyTheFirstOpenOneIsCurrent) {
  using S = Status;
  struct Case {
    std::vector<std::optional<S>> checks;  // receiver, device, trace, metadata
    const char* states;
    std::size_t expanded;
  };
  const std::optional<S> none;
  const Case cases[] = {
      // Fresh start, receiver stopped or listening: nothing instrumented yet.
      {{S::actionRequired, S::pending, S::pending, S::pending}, "CWWW", 0},
      {{S::passed, S::pending, S::pending, S::pending}, "CWWW", 0},
      // A receiver that could not start says so even before its turn.
      {{S::failed, S::pending, S::pending, S::pending}, "CFWW", 0},
      // A device seen: the receiver step is next.
      {{S::actionRequired, S::passed, S::pending, S::pending}, "DCWW", 1},
      {{S::failed, S::passed, S::pending, S::pending}, "DFWW", 1},
      {{S::passed, S::passed, S::pending, S::pending}, "DDCW", 2},
      // An arrival shows the app exports, even with no device seen.
      {{S::passed, S::pending, S::failed, S::pending}, "DDFW", 2},
      {{S::passed, S::pending, S::passed, S::pending}, "DDDC", 3},
      {{S::actionRequired, S::pending, S::failed, S::pending}, "DCFW", 1},
      {{S::passed, S::pending, S::passed, S::warning}, "DDDA", 3},
      {{S::passed, S::pending, S::passed, S::failed}, "DDDF", 3},
      {{S::passed, S::passed, S::passed, S::passed}, "DDDD", 3},
      // A loaded trace with the receiver stopped or failed: the receiver step still comes first.
      {{S::actionRequired, S::pending, S::passed, S::passed}, "DCWW", 1},
      {{S::failed, S::passed, S::passed, S::passed}, "DFWW", 1},
      // Statuses a check never has for its kind, and missing checks, count as not done.
      {{S::warning, S::passed, S::pending, S::pending}, "DCWW", 1},
      {{S::passed, S::passed, S::actionRequired, S::passed}, "DDCW", 2},
      {{S::passed, S::passed, S::passed, S::actionRequired}, "DDDC", 3},
      {{none, S::passed, S::passed, S::passed}, "DCWW", 1},
      {{S::passed, S::passed, S::passed, none}, "DDDC", 3},
      {{none, none, none, none}, "CWWW", 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Plan plan = Plan::resolve(readinessWith(cases[i].checks));
    ASSERT_EQ(plan.steps.size(), 4u);
    EXPECT_EQ(letters(plan), cases[i].states);
    EXPECT_LE(std::ranges::count(letters(plan), 'C'), 1);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(plan.steps[k].isExpanded, k == cases[i].expanded) << k;
  }
}

TEST(FirstTraceStepPlan, AFreshStartWithTheReceiverListeningHasOneCurrentStep) {
  R::Inputs in;
  in.isReceiverRunning = true;
  const Plan plan = Plan::resolve(R::resolve(in));
  EXPECT_EQ(letters(plan), "CWWW");
  EXPECT_TRUE(plan.steps[0].isExpanded);
}

TEST(FirstTraceStepPlan, TextsOfTheSteps) {
  const Plan plan = Plan::resolve(R{});
  EXPECT_EQ(plan.steps[0].number, "01");
  if (platform::host::hostIsMacOS) {
    EXPECT_EQ(plan.steps[0].title, "Install Zolva SDK");
    EXPECT_EQ(plan.steps[0].subtitle, "Add Zolva to the app you want to observe.");
  } else {
    // No such SDK here: the step is the exporter the card explains.
    EXPECT_EQ(plan.steps[0].title, "Add an OpenTelemetry Exporter");
    EXPECT_EQ(plan.steps[0].subtitle, "Point an OpenTelemetry exporter in the app you want to observe at this receiver.");
  }
  EXPECT_EQ(plan.steps[1].title, "Connect OTLP Export");
  EXPECT_EQ(plan.steps[3].subtitle, "Confirm the trace is readable and carries useful Zolva metadata.");
}

}  // namespace
