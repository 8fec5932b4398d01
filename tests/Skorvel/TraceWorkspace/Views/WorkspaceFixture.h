#pragma once
// The workspace views over a real application state (the shell suites' fixture) with traces
// built in memory, a live trace viewer state, and a harness to drive them.
#include <memory>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "tests/Skorvel/Shell/ShellFixture.h"
#include "tests/Skorvel/TraceWorkspace/WorkspaceTraces.h"

namespace workspacetest {

struct Workspace : shelltest::Fixture {
  std::shared_ptr<skorvel::TraceViewerPlaygroundState> viewer = std::make_shared<skorvel::TraceViewerPlaygroundState>(
      skorvel::TraceViewerPlaygroundState::Backing::live(app));
  std::unique_ptr<platform::ui::test::Harness> harness;

  platform::ui::test::Harness& show(platform::ui::View v, platform::ui::Size size = {1440, 900}) {
    harness = std::make_unique<platform::ui::test::Harness>(wrap(std::move(v)), size);
    harness->onAdvance = [this](double seconds) {
      scope.manual.advanceBy(std::chrono::duration_cast<platform::concurrency::Duration>(std::chrono::duration<double>(seconds)));
    };
    harness->settle();
    return *harness;
  }
  void png(const std::string& name) {
    if (harness) harness->writePng(name, 1);
  }
};

// An agent-shaped trace: a root, planner steps, tool calls with events, one failed call.
inline Trace agentTrace(std::size_t steps = 6, std::string file = "2000-agent.json", std::uint64_t traceLo = 7) {
  std::vector<TelemetrySpan> spans;
  auto root = span(1, 0, double(steps) * 1.5 + 1, "agent.run", std::nullopt, traceLo);
  root.attributes["gen_ai.agent.name"] = TelemetryAttributeValue::makeString("planner");
  root.events = {event(0.01, "zolva.first_token"), event(0.2, "prompt_eval.begin")};
  spans.push_back(root);
  std::uint64_t id = 2;
  for (std::size_t i = 0; i < steps; ++i) {
    const double t = 0.5 + double(i) * 1.5;
    auto step = span(id++, t, t + 1.2, "llm.chat " + std::to_string(i + 1), 1, traceLo);
    step.attributes["gen_ai.request.model"] = TelemetryAttributeValue::makeString("llama3");
    step.attributes["gen_ai.usage.total_tokens"] = TelemetryAttributeValue::makeInt(1000);
    step.events = {event(t + 0.1, "zolva.stage.decode"), event(t + 0.3, "zolva.hw.thermal")};
    const std::uint64_t stepId = step.spanId.id;
    spans.push_back(step);
    auto tool = span(id++, t + 0.4, t + 0.9, "tool.search", stepId, traceLo);
    tool.attributes["gen_ai.tool.name"] = TelemetryAttributeValue::makeString("search");
    if (i == 2) {
      tool.status = zolva::tracekit::TelemetryStatus::error("timeout");
      tool.events = {event(t + 0.5, "zolva.anomaly.latency_spike")};
    }
    spans.push_back(tool);
  }
  return trace(spans, std::move(file));
}

}  // namespace workspacetest
