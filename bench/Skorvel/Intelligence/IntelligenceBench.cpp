// The Intelligence page at scale: ranking 10,000 clusters after a change and the cached reads
// between changes, reading a members answer of 10,000 and 100,000 members, and frames of the
// clusters tab (1,000 clusters, 5,000 members; then ten times both) at 1440x900.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include <QImage>
#include <QPainter>
#include <fmt/format.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/InMemorySecureStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Models/Intelligence/FailingIntelligenceAPIClient.h"
#include "Skorvel/Models/Intelligence/IntelligenceWireFormat.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"
#include "Skorvel/Pages/Intelligence/IntelligenceClustersView.h"
#include "bench/Skorvel/PageBenchApp.h"

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using namespace skorvel;

// The fixed seed makes repeated calls with the same count return identical clusters, which Page
// relies on when it builds the list twice. Scores run from 0 to 0.999 in thousandths, so 10,000
// clusters must contain ties for the ranking to deal with.
std::vector<IntelligenceCluster> clusters(std::size_t count) {
  std::mt19937 random(7);
  std::vector<IntelligenceCluster> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    auto& c = out[i];
    c.id = fmt::format("cluster_{:06}", i);
    c.workspaceID = "W";
    c.title = fmt::format("Cluster {} regresses on grounding under load", i);
    c.summary = "Tool invocations time out more often on the new release candidate.";
    c.priorityBand = allIntelligenceBands[random() % allIntelligenceBands.size()];
    c.priorityScore = double(random() % 1000) / 1000;
    c.status = random() % 2 ? IntelligenceClusterStatus::active : IntelligenceClusterStatus::monitoring;
    c.lastSeenAt = double(random() % 100000);
    c.traceCount = std::int64_t(random() % 500);
    c.projectID = "proj_1";
    c.model = "gpt-5.4";
  }
  return out;
}

// Trace ids are i + 1 as 32 hex digits, so they are distinct and never all zero: i = 254 ends in
// 00ff. Join times fall by one per member, so the list starts with the latest, while signal scores
// repeat every 100 members.
std::vector<IntelligenceClusterMembership> members(const std::string& clusterID, std::size_t count) {
  std::vector<IntelligenceClusterMembership> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    auto& m = out[i];
    m.clusterID = clusterID;
    m.workspaceID = "W";
    m.traceID = fmt::format("{:032x}", i + 1);
    m.projectID = "proj_1";
    m.appID = "app_1";
    m.environmentID = "env_prod";
    m.appVersion = "1.8.0";
    m.platform = "iOS";
    m.signalScore = double(i % 100) / 100;
    m.joinedAt = 800'000'000 - double(i);
  }
  return out;
}

// Builds the JSON text by hand. Doubled braces are fmt's escape for a literal brace, and argument
// 0 is used twice, in decimal for the summary id and as 32 hex digits for the trace id. The raw
// string keeps its backslashes, so membership_reason_json is a string that itself holds JSON. The
// comma goes before each member but the first, and a count of 0 still gives a valid empty array.
std::string membersBody(std::size_t count) {
  std::string body = R"({"members":[)";
  for (std::size_t i = 0; i < count; ++i) {
    if (i) body += ',';
    body += fmt::format(
        R"({{"cluster_id":"c1","workspace_id":"W","trace_summary_id":"ts_{0}","trace_id":"{0:032x}","project_id":"proj_1",)"
        R"("app_id":"app_1","environment_id":"env_prod","app_version":"1.8.0","platform":"iOS","device":"iPhone 15",)"
        R"("provider":"OpenAI","model":"gpt-5.4","tool_path":"a -> b","membership_reason_json":"{{\"reason\":\"x\"}}",)"
        R"("signal_score":0.{1},"joined_at":"2025-01-31T09:30:00Z"}})",
        i + 1, i % 100);
  }
  return body + "]}";
}

// The client is constructed with an error and an empty string follows it; the benchmarks supply
// their data through replaceState instead of fetching it.
IntelligenceWorkspaceState makeState() {
  return IntelligenceWorkspaceState(
      std::make_shared<FailingIntelligenceAPIClient>(IntelligenceAPIError::of(IntelligenceAPIError::Kind::invalidBaseURL)), "");
}

// A change of the clusters, then the reads a frame makes: ranked list, selection and counts.
void BM_RankAfterChange10k(benchmark::State& st) {
  platform::concurrency::ManualExecutor manual;
  // The executor is a local, so the global pointer to it has to be cleared before this function
  // returns.
  platform::concurrency::setMainExecutor(&manual);
  auto state = makeState();
  const auto source = clusters(10'000);
  for (auto _ : st) {
    st.PauseTiming();
    // replaceState consumes its list, so each pass needs a fresh copy; copying 10,000 clusters is
    // kept outside the timing.
    auto copy = source;
    st.ResumeTiming();
    state.replaceState(std::move(copy), {}, {}, {}, IntelligenceSegmentDimension::project);
    // The reads sit in the timed part together with the change, so ranking is counted whether it
    // happens in replaceState or is put off until the first read. front() needs a list that is not
    // empty.
    benchmark::DoNotOptimize(state.rankedClusters().front());
    benchmark::DoNotOptimize(state.selectedCluster());
    benchmark::DoNotOptimize(state.criticalClusterCount() + state.activeClusterCount());
  }
  platform::concurrency::setMainExecutor(nullptr);
}

void BM_CachedReads10k(benchmark::State& st) {
  platform::concurrency::ManualExecutor manual;
  platform::concurrency::setMainExecutor(&manual);
  auto state = makeState();
  // The state is filled once, ahead of the loop, and nothing changes it afterwards, so the passes
  // measure repeated reads alone.
  state.replaceState(clusters(10'000), {}, {}, {}, IntelligenceSegmentDimension::project);
  for (auto _ : st) {
    benchmark::DoNotOptimize(state.rankedClusters().front());
    benchmark::DoNotOptimize(state.selectedCluster());
    benchmark::DoNotOptimize(state.criticalClusterCount() + state.activeClusterCount());
  }
  platform::concurrency::setMainExecutor(nullptr);
}

void decodeMembers(benchmark::State& st, std::size_t count) {
  const std::string body = membersBody(count);
  for (auto _ : st) {
    auto decoded = intelligencewire::decodeMembersBody(body);
    // A body that fails to decode turns the result into an error, so a quick rejection can't pass
    // for a fast decode.
    if (!decoded) st.SkipWithError("the body did not decode");
    benchmark::DoNotOptimize(decoded);
  }
  st.counters["members"] = double(count);
}
void BM_DecodeMembers10k(benchmark::State& st) { decodeMembers(st, 10'000); }
void BM_DecodeMembers100k(benchmark::State& st) { decodeMembers(st, 100'000); }

// Page, the view host, the target image and the painted rectangle all take this size, so one point
// of layout is one pixel of the image.
const ui::Size kWindow{1440, 900};

// An application state with no traces, and the clusters tab over a filled page state.
struct Page : bench::PageBenchApp {
  // Fills the state twice, because the summary and the members must be keyed by the selected
  // cluster's id, which is known only after the state has received its clusters. clusterCount must
  // be at least 1, since the selection is dereferenced.
  Page(std::size_t clusterCount, std::size_t memberCount)
      : PageBenchApp(kWindow, "/nonexistent-intelligence-bench",
                     [](AppStateEnvironment& env) { env.ollamaLogsDirectory = "/nonexistent-intelligence-bench/none"; }) {
    auto list = clusters(clusterCount);
    IntelligenceIssueSummary summary;
    summary.scoreBreakdownJSON = R"({"impact":0.88,"recurrence":0.61,"feedback":0.73})";
    state.replaceState(std::move(list), {}, {}, {}, IntelligenceSegmentDimension::project);
    summary.clusterID = *state.selectedClusterID();
    const std::string selected = *state.selectedClusterID();
    // The first list was moved away, so it is generated again; the seeded generator gives the same
    // ids, and the id read above still names a cluster in the new list.
    state.replaceState(clusters(clusterCount), {summary}, {{selected, members(selected, memberCount)}}, {},
                       IntelligenceSegmentDimension::project);
  }
  IntelligenceWorkspaceState state = makeState();
};


// Paints the whole window rather than a changed region. The painter is local and finishes when the
// function returns, which frees the image for the next frame's painter.
void paint(ui::ViewHost& host, QImage& target) {
  QPainter q(&target);
  host.paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
}

// A page of the member table scrolled each frame, down and back up, with the list and detail on
// show beside it.
void clustersTabFrames(benchmark::State& st, std::size_t clusterCount, std::size_t memberCount) {
  // Qt needs its application object before text is laid out or painted, so this precedes the page
  // and the host.
  ui::test::ensureApplication();
  Page page(clusterCount, memberCount);
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  // The host is declared after the page and so is destroyed first, while the state and app handed
  // to its environment still exist.
  ui::ViewHost host(ui::View(IntelligenceClustersView{}).environment(page.state).environment(*page.app), kWindow);
  // The first layout and paint happen here, untimed, so the loop measures frames of a page already
  // on show.
  paint(host, target);
  int k = 0;
  for (auto _ : st) {
    // The direction flips every 8 frames: k = 0 to 7 scrolls by 600, 8 to 15 by -600, then it
    // repeats. A run of any length therefore keeps moving over the same stretch, at most 4,800
    // points from one turn to the next.
    const double dy = (k++ / 8) % 2 ? -600 : 600;
    host.scrollWheel({1200, 500}, 0, dy);
    // The update comes between the wheel event and the paint, so a timed frame covers handling the
    // scroll, refreshing the view and drawing it.
    host.update();
    paint(host, target);
  }
}
void BM_ClustersTabFrame1k(benchmark::State& st) { clustersTabFrames(st, 1'000, 5'000); }
// Members grow tenfold along with clusters, so a slower frame than in the 1k case doesn't tell by
// itself which of the two lists costs more.
void BM_ClustersTabFrame10k(benchmark::State& st) { clustersTabFrames(st, 10'000, 50'000); }

}  // namespace

BENCHMARK(BM_RankAfterChange10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedReads10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeMembers10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMembers100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClustersTabFrame1k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClustersTabFrame10k)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
