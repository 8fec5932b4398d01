#include "Skorvel/Pages/Dashboard/Model/DashboardFirstTraceOnboardingStepPlan.h"

#include <optional>

#include "Platform/Host/PlatformWords.h"

namespace skorvel {

namespace {

using Plan = DashboardFirstTraceOnboardingStepPlan;
using Step = Plan::Step;
using StepState = Step::State;
using Status = DashboardFirstTraceReadiness::CheckStatus;
using Kind = DashboardFirstTraceReadiness::CheckKind;

std::optional<Status> statusOf(const DashboardFirstTraceReadiness& r, Kind kind) {
  for (const auto& c : r.checks)
    if (c.kind == kind) return c.status;
  return std::nullopt;
}

// How far one step's own condition has come, before the steps ahead of it are considered.
enum class Outcome { notYet, done, warning, failed };

Outcome installOutcome(std::optional<Status> sdk, std::optional<Status> trace) {
  // Any arrival, readable or not, shows that something in the app exports.
  const bool arrived = trace == Status::passed || trace == Status::failed;
  return sdk == Status::passed || arrived ? Outcome::done : Outcome::notYet;
}

// The exporter step (the receiver's check) and the run step (the trace's): done once passed.
Outcome passedOrFailedOutcome(std::optional<Status> status) {
  if (status == Status::passed) return Outcome::done;
  if (status == Status::failed) return Outcome::failed;
  return Outcome::notYet;
}

Outcome validateOutcome(std::optional<Status> metadata) {
  switch (metadata.value_or(Status::pending)) {
    case Status::passed: return Outcome::done;
    case Status::warning: return Outcome::warning;
    case Status::failed: return Outcome::failed;
    case Status::actionRequired:
    case Status::pending: return Outcome::notYet;
  }
  return Outcome::notYet;
}

StepState openState(Outcome outcome) {
  switch (outcome) {
    case Outcome::warning: return StepState::warning;
    case Outcome::failed: return StepState::failed;
    case Outcome::done:
    case Outcome::notYet: return StepState::current;
  }
  return StepState::current;
}

}  // namespace

Plan Plan::resolve(const DashboardFirstTraceReadiness& r) {
  const auto trace = statusOf(r, Kind::trace);
  const Outcome outcomes[] = {installOutcome(statusOf(r, Kind::sdk), trace), passedOrFailedOutcome(statusOf(r, Kind::receiver)),
                              passedOrFailedOutcome(trace), validateOutcome(statusOf(r, Kind::metadata))};

  Plan plan;
  plan.steps = {
      {Step::Kind::installSDK, "01",
       std::string(platform::host::platformText("Install Zolva SDK", "Add an OpenTelemetry Exporter")),
       std::string(platform::host::platformText(
           "Add Zolva to the app you want to observe.",
           "Point an OpenTelemetry exporter in the app you want to observe at this receiver.")),
       StepState::waiting, false},
      {Step::Kind::configureExporter, "02", "Connect OTLP Export", "Point the SDK or any OTLP exporter at this viewer.",
       StepState::waiting, false},
      {Step::Kind::runInference, "03", "Run One Inference", "Trigger a real model call from the instrumented app.",
       StepState::waiting, false},
      {Step::Kind::validateTrace, "04", "Validate First Trace",
       "Confirm the trace is readable and carries useful Zolva metadata.", StepState::waiting, false},
  };
  // Steps are done in order: the first that is not done is the open one and the ones after it
  // wait, so a later condition that already holds cannot mark a step done ahead of an earlier
  // one. A later step that has failed (the receiver could not start) still says so.
  std::size_t k = 0;
  while (k < plan.steps.size() && outcomes[k] == Outcome::done) plan.steps[k++].state = StepState::complete;
  if (k == plan.steps.size()) {
    plan.steps.back().isExpanded = true;
    return plan;
  }
  plan.steps[k].state = openState(outcomes[k]);
  plan.steps[k].isExpanded = true;
  for (std::size_t later = k + 1; later < plan.steps.size(); ++later)
    if (outcomes[later] == Outcome::failed) plan.steps[later].state = StepState::failed;
  return plan;
}

}  // namespace skorvel
