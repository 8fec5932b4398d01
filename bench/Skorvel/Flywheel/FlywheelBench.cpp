// The Flywheel page at scale: decoding and mapping a run's detail with 1,000 and 10,000 case
// results; a Replay Runs frame after a case-row click with 500 runs, 5,000 (and 50,000) case
// results and 1,000 remediations; a catalogue frame with 10,000 provenance cases.
#include <benchmark/benchmark.h>

#include <string>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Models/Flywheel/FlywheelWireForm.h"
#include "Skorvel/Models/Flywheel/FlywheelWireMapping.h"
#include "Skorvel/Models/Flywheel/FlywheelWorkspaceState.h"
#include "Skorvel/Pages/Flywheel/FlywheelWorkspaceView.h"

namespace {

using namespace skorvel;
namespace pc = platform::concurrency;
namespace ui = platform::ui;
namespace fw = flywheelwire;

// Adds no escaping, so the text must hold no quotes, backslashes or control characters; the ids
// passed here hold none.
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The counters agree with each other: 3 improved, 2 regressed, 4 equivalent and 0 incomparable
// make the 9 that succeeded, and 1 failure brings it to 10. They stay at these values however many
// results detailBody() adds.
std::string runObject(const std::string& id) {
  return R"({"id":)" + quoted(id) +
         R"(,"workspace_id":"ws","eval_set_id":"es_1","candidate_evaluator_id":"ev","candidate_evaluator_version_id":"ev_v2",)"
         R"("baseline_replay_run_id":"","underlying_evaluator_run_id":"","status":"completed_with_regressions","dedupe_key":"",)"
         R"("requested_case_count":10,"completed_case_count":10,"succeeded_case_count":9,"failed_case_count":1,)"
         R"("improved_case_count":3,"regressed_case_count":2,"equivalent_case_count":4,"incomparable_case_count":0,)"
         R"("last_error":"","started_at":"2026-01-02T03:00:00Z","completed_at":"2026-01-02T03:05:00Z",)"
         R"("created_at":"2026-01-02T02:59:00Z","updated_at":"2026-01-02T03:05:00Z"})";
}

// Writes the results and then the comparisons as two arrays of equal length. Entry n of both names
// case_n and run rr_1, which is what ties a comparison to its result. With 0 results both arrays
// are empty and the body is still valid JSON.
std::string detailBody(int results) {
  std::string body = R"({"replay_run":)" + runObject("rr_1") + R"(,"results":[)";
  for (int i = 0; i < results; ++i) {
    const std::string n = std::to_string(i);
    if (i) body += ',';
    body += R"({"id":"res_)" + n + R"(","replay_run_id":"rr_1","eval_case_id":"case_)" + n +
            R"(","trace_summary_id":"ts_)" + n +
            R"(","trace_id":"","candidate_evaluator_run_id":"r","candidate_evaluator_job_id":"j","candidate_evaluator_result_id":"x",)"
            R"("status":"completed","overall_score":0.5,"labels_json":"{}","explanation":"fine","raw_output_text":"out",)"
            R"("error_kind":"","error_message":"","completed_at":"2026-01-02T03:00:00Z","created_at":"2026-01-02T03:00:00Z",)"
            R"("updated_at":"2026-01-02T03:00:00Z"})";
  }
  body += R"(],"comparisons":[)";
  for (int i = 0; i < results; ++i) {
    const std::string n = std::to_string(i);
    if (i) body += ',';
    body += R"({"id":"cmp_)" + n + R"(","replay_run_id":"rr_1","eval_case_id":"case_)" + n +
            R"(","baseline_source_kind":"replay","baseline_replay_run_id":"","baseline_replay_case_result_id":"",)"
            R"("baseline_evaluator_result_id":"","candidate_evaluator_result_id":"","baseline_status":"completed",)"
            R"("candidate_status":"completed","baseline_score":0.8,"candidate_score":0.5,"score_delta":-0.3,)"
            R"("outcome":")" + std::string(i % 3 ? "improved" : "regressed") +
            R"(","summary":"worse","details_json":"{}","created_at":"2026-01-02T03:00:00Z"})";
  }
  return body + R"(],"did_regress":true})";
}

// The text is built once outside the loop, so only decoding and mapping are timed. The decoded
// value is used unchecked, so the body must stay in step with what the decoder accepts.
void BM_DecodeAndMapReplayRun(benchmark::State& state) {
  const std::string body = detailBody(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto wire = fw::decodeReplayRunDetail(body);
    auto run = fw::mapReplayRunDetail(*wire);
    benchmark::DoNotOptimize(run);
  }
}
BENCHMARK(BM_DecodeAndMapReplayRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Answers every operation at once from fixed records.
class FixedClient final : public FlywheelAPIClient {
 public:
  // The benchmarks fill these before Page::show(). The answers read the members without moving
  // from them, so a repeated request gets the same records.
  std::vector<FlywheelEvalSetEntry> sets;
  EvalSetProvenance provenance;
  std::vector<ReplayRun> runs;
  ReplayRun detail;
  std::vector<RemediationLink> links;

  Operation<std::vector<FlywheelEvalSetEntry>> listEvalSets(std::string, std::string) override { co_return sets; }
  Operation<EvalSetProvenance> getEvalSetProvenance(std::string, std::string) override { co_return provenance; }
  Operation<PromotionResponse> promoteToEvalSet(std::string, std::string, PromotionRequest) override { co_return PromotionResponse{}; }
  Operation<std::vector<ReplayRun>> listReplayRuns(std::string, std::string, std::optional<std::string>) override { co_return runs; }
  Operation<ReplayRun> getReplayRun(std::string, std::string) override { co_return detail; }
  Operation<ComparisonSummary> getComparisonSummary(std::string, std::string) override { co_return ComparisonSummary{}; }
  Operation<std::vector<RemediationLink>> listRemediations(std::string, std::string, std::optional<std::string>) override {
    co_return links;
  }
  Operation<ReleaseQualitySummary> getReleaseQualitySummary(std::string, std::string) override { co_return ReleaseQualitySummary{}; }
};

// Installs its own manual executor as the main one, so work queued there waits until it is run by
// hand. The destructor clears the main executor, so two pages must not be alive at the same time.
struct Page {
  pc::ManualExecutor manual;
  std::shared_ptr<FixedClient> client = std::make_shared<FixedClient>();
  std::unique_ptr<FlywheelWorkspaceState> state;
  std::unique_ptr<ui::test::Harness> harness;

  Page() { pc::setMainExecutor(&manual); }
  ~Page() {
    // The order matters: the view goes first because it refers to the state, the queued work then
    // runs while state and client still exist, and the executor is unset before the member behind
    // it is destroyed.
    harness.reset();
    manual.runUntilIdle();
    pc::setMainExecutor(nullptr);
  }
  void show(FlywheelPage page) {
    ui::test::ensureApplication();
    state = std::make_unique<FlywheelWorkspaceState>(client, "ws");
    state->activePage.set(page);
    harness = std::make_unique<ui::test::Harness>(ui::View(FlywheelWorkspaceView{}).environment(*state), ui::Size{1440, 900});
    settle();
  }
  void settle() {
    // Running queued work can change the view, and settling the view can queue more work, so the
    // two take turns. Four rounds is a fixed limit, not a wait until nothing is left; a longer
    // chain of requests would need more.
    for (int i = 0; i < 4; ++i) {
      manual.runUntilIdle();
      harness->settle();
    }
  }
};

void BM_ReplayRunsFrameAfterRowClick(benchmark::State& bench) {
  Page page;
  const auto results = static_cast<int>(bench.range(0));
  for (int i = 0; i < 500; ++i) {
    ReplayRun run;
    run.id = "rr_" + std::to_string(i);
    run.candidateLabel = "Candidate " + std::to_string(i);
    run.startedAt = 1000 - i;
    run.completedAt = 1100 - i;
    run.status = ReplayRunStatus::completedWithRegressions;
    page.client->runs.push_back(run);
  }
  // Copied while the run has no case results, so the detail shares its id and times with the first
  // listed run, and the 500 list entries stay light.
  page.client->detail = page.client->runs[0];
  for (int i = 0; i < results; ++i) {
    ReplayRunCaseResult r;
    r.id = "res_" + std::to_string(i);
    r.label = "Case " + std::to_string(i);
    r.outcome = i % 3 ? CaseOutcome::improved : CaseOutcome::regressed;
    r.baselineScore = 0.8;
    r.candidateScore = 0.5;
    r.scoreDelta = -0.3;
    r.durationMs = 842;
    if (r.outcome == CaseOutcome::regressed) r.regressionDetails.push_back(RegressionDetail{"cmp_" + std::to_string(i), "score"});
    page.client->detail.caseResults.push_back(std::move(r));
  }
  for (int i = 0; i < 1000; ++i) {
    RemediationLink link;
    link.id = "rem_" + std::to_string(i);
    link.issueTitle = "Fix " + std::to_string(i);
    // Regressed cases are the multiples of 3, so each link meets a real regression: i = 2 names
    // cmp_6, recorded by case 6. The last is cmp_2997, so fewer than 2,998 results would leave
    // some links without a case.
    link.linkedRegressionIDs = {"cmp_" + std::to_string(i * 3)};
    page.client->links.push_back(link);
  }
  page.show(FlywheelPage::replayRuns);
  bool first = true;
  for (auto _ : bench) {
    // Both cases are regressions with a linked remediation, so the two selections are alike in
    // kind, and alternating makes each click a change.
    page.state->selectCaseResult(first ? std::optional<std::string>("res_0") : std::optional<std::string>("res_3"));
    first = !first;
    page.harness->settle();
  }
}
BENCHMARK(BM_ReplayRunsFrameAfterRowClick)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_CatalogueFrame(benchmark::State& bench) {
  Page page;
  FlywheelEvalSetEntry entry;
  entry.id = "es";
  entry.name = "Release Gate";
  entry.caseCount = 10000;
  page.client->sets = {entry};
  // Has to match entry.caseCount and the number of cases added below, as nothing here derives one
  // from another.
  page.client->provenance.totalCases = 10000;
  for (int i = 0; i < 10000; ++i) {
    EvalCaseProvenance c;
    c.id = "prov_" + std::to_string(i);
    c.evalItemID = "case_" + std::to_string(i);
    c.kind = EvalCaseProvenanceKind::traceSummary;
    c.sourceTraceID = "trace_" + std::to_string(i) + "_0123456789";
    page.client->provenance.cases.push_back(std::move(c));
  }
  page.show(FlywheelPage::catalog);
  bool on = false;
  for (auto _ : bench) {
    on = !on;
    // The cases stay the same; turning an error message on and off is what gives each frame
    // something to update.
    page.state->lastErrorMessage.set(on ? std::optional<std::string>("HTTP 503") : std::nullopt);
    page.harness->settle();
  }
}
BENCHMARK(BM_CatalogueFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
