#include "Skorvel/Pages/Dashboard/Model/DashboardFirstTraceOnboardingStepPlan.h"

#include <optional>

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

StepState exporterState(std::optional<Status> receiver) {
  if (!receiver) return StepState::waiting;
  switch (*receiver) {
    case Status::actionRequired: return StepState::current;
    case Status::passed: return StepState::complete;
    case Status::failed: return StepState::failed;
    case Status::pending:
    case Status::warning: return StepState::waiting;
  }
  return StepState::waiting;
}

}  // namespace

Plan Plan::resolve(const DashboardFirstTraceReadiness& r) {
  const auto sdk = statusOf(r, Kind::sdk);
  const auto receiver = statusOf(r, Kind::receiver);
  const auto trace = statusOf(r, Kind::trace);
  const auto metadata = statusOf(r, Kind::metadata);

  const StepState install = (sdk != Status::passed && trace != Status::passed) ? StepState::current : StepState::complete;
  const StepState exporter = exporterState(receiver);
  StepState run = StepState::waiting, validate = StepState::waiting;
  if (trace == Status::pending) run = StepState::current;
  else if (trace == Status::failed) run = StepState::failed;
  else if (trace == Status::passed) {
    run = StepState::complete;
    if (metadata == Status::passed) validate = StepState::complete;
    else if (metadata == Status::warning) validate = StepState::warning;
    else if (metadata == Status::failed) validate = StepState::failed;
    else validate = StepState::current;
  }

  Plan plan;
  plan.steps = {
      {Step::Kind::installSDK, "01", "Install Zolva SDK", "Add Zolva to the app you want to observe.", install, false},
      {Step::Kind::configureExporter, "02", "Connect OTLP Export", "Point the SDK or any OTLP exporter at this viewer.",
       exporter, false},
      {Step::Kind::runInference, "03", "Run One Inference", "Trigger a real model call from the instrumented app.", run,
       false},
      {Step::Kind::validateTrace, "04", "Validate First Trace",
       "Confirm the trace is readable and carries useful Zolva metadata.", validate, false},
  };
  auto opens = [](StepState s) { return s == StepState::current || s == StepState::failed; };
  std::size_t open = 3;
  if (install == StepState::current) open = 0;
  else if (opens(exporter)) open = 1;
  else if (opens(run)) open = 2;
  plan.steps[open].isExpanded = true;
  return plan;
}

}  // namespace skorvel
