#pragma once
// The agent trace view's frames over one agent run of 100,000 spans (a root, then agent steps of
// a chat call and three tool calls, the shape of the large-trace benchmark's run), in its full
// mode at the size of the Traces page's middle column, shared by the benchmarks that time them:
// each frame is the wall time from the input to the painted window.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/ViewHost.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceView.h"
#include "bench/Skorvel/FrameCounters.h"

namespace skorvel::bench::agenttrace {

namespace tk = zolva::tracekit;
namespace ui = platform::ui;
namespace cc = platform::concurrency;
using Clock = std::chrono::steady_clock;

inline constexpr ui::Size kColumn{708, 770};

inline tk::TelemetryAttributeValue str(std::string s) { return tk::TelemetryAttributeValue::makeString(std::move(s)); }
inline tk::TelemetryAttributeValue num(std::int64_t n) { return tk::TelemetryAttributeValue::makeInt(n); }

inline tk::TelemetrySpan makeSpan(std::uint64_t id, std::optional<std::uint64_t> parent, std::string name, double start, double end) {
  tk::TelemetrySpan s;
  s.traceId = tk::TelemetryTraceId{0x5eed, 0xa6e47};
  s.spanId = tk::TelemetrySpanId{id};
  if (parent) s.parentSpanId = tk::TelemetrySpanId{*parent};
  s.name = std::move(name);
  s.startTime = 800'000'000 + start;
  s.endTime = 800'000'000 + end;
  s.status = tk::TelemetryStatus::ok();
  s.hasEnded = true;
  return s;
}

inline tk::Trace agentRun(std::size_t spans) {
  std::vector<tk::TelemetrySpan> out;
  out.reserve(spans);
  const std::size_t steps = (spans - 1 + 4) / 5;
  out.push_back(makeSpan(1, std::nullopt, "invoke_agent research-agent", 0, double(steps) * 0.5 + 0.1));
  out.back().attributes = {{"gen_ai.operation.name", str("invoke_agent")}, {"gen_ai.agent.name", str("research-agent")}};
  std::uint64_t id = 2;
  for (std::size_t k = 0; out.size() < spans; ++k) {
    const double t = double(k) * 0.5;
    const std::uint64_t step = id++;
    out.push_back(makeSpan(step, 1, "agent.step", t, t + 0.45));
    out.back().attributes = {{"agent.step", num(std::int64_t(k))}};
    if (out.size() < spans) {
      out.push_back(makeSpan(id++, step, "chat gpt-4o-mini", t + 0.01, t + 0.2));
      out.back().attributes = {{"gen_ai.operation.name", str("chat")},
                               {"gen_ai.request.model", str("gpt-4o-mini")},
                               {"gen_ai.usage.input_tokens", num(std::int64_t(900 + k % 300))},
                               {"gen_ai.usage.output_tokens", num(std::int64_t(120 + k % 80))}};
    }
    for (int c = 0; c < 3 && out.size() < spans; ++c) {
      const char* tool = c == 0 ? "web_search" : c == 1 ? "read_page" : "take_notes";
      out.push_back(makeSpan(id++, step, std::string("execute_tool ") + tool, t + 0.2 + c * 0.08, t + 0.27 + c * 0.08));
      out.back().attributes = {{"gen_ai.operation.name", str("execute_tool")},
                               {"gen_ai.tool.name", str(tool)},
                               {"gen_ai.tool.call.id", str("call_" + std::to_string(k) + "_" + std::to_string(c))}};
    }
  }
  return *tk::Trace::make("1000000000000-agent", std::move(out));
}

inline const tk::Trace& largeRun() {
  static const tk::Trace trace = agentRun(100'000);
  return trace;
}

// The view in a window of its own over a manual main executor, prepared and drawn in. The
// harness sets the scene up; the timed frames go to its host directly.
struct Screen {
  cc::ManualExecutor executor;
  std::unique_ptr<ui::test::Harness> harness;
  QImage target{int(kColumn.width), int(kColumn.height), QImage::Format_ARGB32_Premultiplied};
  double now = 0;
  std::vector<double> frames;

  explicit Screen(const tk::Trace& trace) {
    ui::test::ensureApplication();
    cc::setMainExecutor(&executor);
    harness = std::make_unique<ui::test::Harness>(
        ui::View(AgentTraceView{.trace = trace, .performanceMode = AgentTracePerformanceMode::full}), kColumn);
    harness->onAdvance = [this](double seconds) {
      executor.advanceBy(std::chrono::duration_cast<cc::Duration>(std::chrono::duration<double>(seconds)));
    };
    if (!executor.runUntil([&] {
          harness->settle();
          return harness->findText("research-agent").exists();
        }))
      std::abort();
    harness->advance(std::chrono::milliseconds(1500));  // the entrance and the connectors' draw-in
    now = harness->host().now();
  }
  ~Screen() {
    harness.reset();
    executor.runUntilIdle();
    cc::setMainExecutor(nullptr);
  }
  ui::ViewHost& host() { return harness->host(); }
  void paint() {
    QPainter q(&target);
    host().paint(q, ui::Rect(0, 0, kColumn.width, kColumn.height));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
  // What the last frame started on the worker pools is done before the next frame, untimed: the
  // frames then see the same work arrive at the same frame in every run.
  void settleWorkers() {
    if (!cc::WorkerPool::settleShared(std::chrono::seconds(30))) std::abort();
  }
  // One input and the frames it starts (an animation runs to its end), each timed.
  template <class Input>
  void frame(Input&& input) {
    auto start = Clock::now();
    input();
    executor.runUntilIdle();
    host().update();
    paint();
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    for (int i = 0; i < 30 && host().needsFrame(); ++i) {
      settleWorkers();
      start = Clock::now();
      now += 1.0 / 60;
      executor.advanceBy(std::chrono::milliseconds(16));
      executor.runUntilIdle();
      host().advanceFrame(now);
      paint();
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    settleWorkers();
  }
  bool key(ui::KeyEquivalent k) { return host().keyDown(ui::KeyPress{.key = k, .phase = ui::KeyPhase::down}); }
};

inline void report(benchmark::State& state, std::vector<double> frames) { bench::reportFrames(state, std::move(frames)); }

}  // namespace skorvel::bench::agenttrace
