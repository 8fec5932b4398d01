// Frames of the Evals page at 1440×900 over a real application state whose evaluation store (in
// memory) holds N sets of 20 items, each with 50 runs of 20 item results with two violations
// each; the selected set may hold more runs than the others. Timed: the frame after an edit of
// the selected set's gates (the edit and its save are not timed), a frame while the pointer moves
// from one run row to another, and one search keystroke with its frame.
#include <benchmark/benchmark.h>

#include <memory>

#include <fmt/format.h>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Evals/EvalStore.h"
#include "Skorvel/Pages/Evals/EvalLinearProductionRoute.h"
#include "bench/Skorvel/PageBenchApp.h"

namespace {

namespace ui = platform::ui;
using namespace skorvel;

constexpr ui::Size kWindow{1440, 900};
constexpr int kItems = 20;
constexpr int kRunsPerSet = 50;

EvalRunItemResult itemResult(int set, int run, int item) {
  EvalRunItemResult r;
  r.id = fmt::format("res-{}-{}-{}", set, run, item);
  r.itemID = fmt::format("set-{}-item-{}", set, item);
  r.label = fmt::format("Checkout answer {}", item);
  r.requestBody = "How do I change my plan?";
  r.responseBody = "Open Settings, then Billing.";
  r.responseQuality.summary = "Answer is grounded but misses a citation";
  r.metrics.durationMs = 400 + (run * 37 + item * 11) % 1200;
  r.metrics.totalTokens = 900;
  r.resolvedModel = "gpt-4.1-mini";
  // Items 0, 7 and 14 fail, which with kItems at 20 makes the three failures that artifacts()
  // writes into the aggregate by hand; change one and the other must follow.
  r.status = item % 7 == 0 ? EvalItemStatus::failed : EvalItemStatus::passed;
  EvalGateViolation drop;
  drop.id = "tier";
  drop.type = EvalViolationType::tierDrop;
  drop.severity = EvalViolationSeverity::medium;
  drop.message = "Quality tier dropped";
  drop.actual = "C";
  drop.expected = "B";
  drop.blocking = false;
  EvalGateViolation citation;
  citation.id = "citation";
  citation.type = EvalViolationType::citationBreach;
  citation.severity = EvalViolationSeverity::high;
  citation.message = "Citation evidence missing";
  citation.actual = "no citation";
  citation.expected = "a citation";
  r.gateViolations = {std::move(drop), std::move(citation)};
  return r;
}

EvalArtifacts artifacts(int sets, int selectedSetRuns, EvalDate now) {
  EvalArtifacts a;
  a.schemaVersion = EvalArtifacts::currentSchemaVersion;
  for (int s = 0; s < sets; ++s) {
    EvalSet set;
    set.id = fmt::format("set-{}", s);
    set.name = fmt::format("Release Gate {}", s);
    set.createdAt = now - 86400;
    set.updatedAt = now - s;  // set 0 is the newest: the one selected
    for (int i = 0; i < kItems; ++i) {
      EvalItem item;
      item.id = fmt::format("set-{}-item-{}", s, i);
      item.sourceTraceID = fmt::format("trace-{}-{}", s, i);
      item.label = fmt::format("Checkout answer {}", i);
      item.requestBody = "How do I change my plan?";
      set.items.push_back(std::move(item));
    }
    a.sets.push_back(std::move(set));
    // Only set 0 takes the variable run count. With 200 sets and 500 selected runs that makes 199
    // * 50 + 500 = 10,450 runs and 209,000 item results.
    const int runs = s == 0 ? selectedSetRuns : kRunsPerSet;
    for (int k = 0; k < runs; ++k) {
      EvalRun run;
      run.id = fmt::format("run-{}-{}", s, k);
      // The set was moved into the list above, so its id has to be read from there.
      run.evalSetID = a.sets.back().id;
      // Runs go back in steps of 300 s and last 42 s, so those of one set never overlap: in set 0,
      // run 0 covers now - 120 to now - 78 and run 1 starts at now - 420.
      run.startedAt = now - 120 - k * 300 - s;
      run.completedAt = run.startedAt + 42;
      run.mode = k % 3 ? EvalRunMode::replay : EvalRunMode::live;
      run.status = k % 4 == 0 ? EvalRunStatus::failed : EvalRunStatus::passed;
      for (int i = 0; i < kItems; ++i) run.items.push_back(itemResult(s, k, i));
      run.aggregate.totalItems = kItems;
      run.aggregate.passedItems = kItems - 3;
      run.aggregate.failedItems = 3;
      // Since 7 and 10 share no factor, ten runs in a row get ten different scores from 0.6 to
      // 0.87; k = 3 gives 21 % 10 = 1, so 0.63.
      run.aggregate.meanScore = 0.6 + 0.3 * ((k * 7) % 10) / 10.0;
      run.aggregate.overallTier = "B";
      run.aggregate.blockingViolations = kItems;
      run.aggregate.highViolations = kItems;
      run.aggregate.tokenDeltaPercent = 4.5;
      a.runs.push_back(std::move(run));
    }
  }
  return a;
}

// A page ready to be timed: the store is filled, the route shown and settled, and one frame run in
// the constructor, so the first build stays out of the benchmark loops.
struct Page : bench::PageBenchApp {
  Page(int sets, int selectedSetRuns)
      : PageBenchApp(kWindow, "/nonexistent-evals-bench", [&](AppStateEnvironment& env) {
          env.evalStore =
              std::make_shared<InMemoryEvalStore>(artifacts(sets, selectedSetRuns, platform::foundation::currentDate()));
        }) {
    show(ui::View(EvalLinearProductionRoute{}));
    harness->settle();
    frame();
  }
  void frame() { PageBenchApp::frame(1.0 / 60); }
  ui::Point centerOf(std::string_view text) { return harness->findText(text).frame().center(); }
};

void dataChange(benchmark::State& state) {
  Page page(int(state.range(0)), int(state.range(1)));
  const std::string setID = *page.app->evaluations().selectedEvalSetID();
  bool strict = true;
  for (auto _ : state) {
    state.PauseTiming();
    // Flipping the flag makes each edit differ from the one before, so the timed frame has a
    // change to show.
    strict = !strict;
    EvalGateConfig config;
    config.failOnCitationBreach = strict;
    page.app->evaluations().updateEvalSetGateConfig(setID, config);  // saves every list: not timed
    state.ResumeTiming();
    page.frame();
  }
}

void hover(benchmark::State& state) {
  Page page(int(state.range(0)), int(state.range(1)));
  // Both points are taken once, before the loop, so the rows must stay where they are. Going back
  // and forth makes each timed move after the first leave one row and enter the other.
  const ui::Point a = page.centerOf("RUN-0-1"), b = page.centerOf("RUN-0-2");
  bool first = true;
  for (auto _ : state) {
    page.harness->host().mouseMoved(first ? a : b);
    first = !first;
    page.frame();
  }
}

void keystroke(benchmark::State& state) {
  Page page(int(state.range(0)), int(state.range(1)));
  auto field = page.harness->find(ui::test::role::textField);
  // The click is there to focus the field before any key is sent; its frame is run here, outside
  // the timing.
  page.harness->click({field.frame().x + 5, field.frame().y + field.frame().height / 2});
  page.frame();
  bool typing = true;
  for (auto _ : state) {
    ui::KeyPress k;
    if (typing) {
      k.key = ui::KeyEquivalent('g');
      k.characters = "g";
    } else {
      k.key = ui::KeyEquivalent::deleteKey;
    }
    // Typing and deleting take turns, so the query does not grow from one iteration to the next;
    // the reported time averages both kinds of keystroke.
    typing = !typing;
    page.harness->host().keyDown(k);
    page.frame();
  }
}

void BM_EvalsFrameAfterDataChange(benchmark::State& s) { dataChange(s); }
void BM_EvalsHoverFrame(benchmark::State& s) { hover(s); }
void BM_EvalsSearchKeystroke(benchmark::State& s) { keystroke(s); }

// {sets, runs of the selected set}
BENCHMARK(BM_EvalsFrameAfterDataChange)->Args({200, 50})->Args({2000, 50})->Args({200, 500})->Unit(benchmark::kMillisecond);
// Against the first pair, the second has ten times the sets and the third ten times the selected
// set's runs, so the cost of each kind of growth shows separately.
BENCHMARK(BM_EvalsHoverFrame)->Args({200, 50})->Args({2000, 50})->Args({200, 500})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvalsSearchKeystroke)->Args({200, 50})->Args({2000, 50})->Args({200, 500})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
