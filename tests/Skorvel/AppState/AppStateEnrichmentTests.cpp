// Enrichment orchestration of the application state: cache per trace id, statuses, one task per
// trace id, staleness, pruning, and what selections and loads request.
#include "tests/Skorvel/AppState/AppStateTestSupport.h"

#include "Platform/Foundation/Date.h"

namespace skorvel::test {
namespace {

namespace pc = platform::concurrency;

// A provider that answers only when the test says so.
class ControlledProvider final : public TraceEnrichmentProviding {
 public:
  explicit ControlledProvider(TraceEnrichmentProviderKind kind) : kind_(kind) {}
  TraceEnrichmentProviderKind providerKind() const override { return kind_; }
  // Records the request, then parks the resolver and suspends. The call therefore counts in
  // requests as soon as it reaches the provider, even if the test never answers it.
  pc::Task<TraceEnrichmentOutcome> enrich(TraceEnrichmentRequest request) override {
    requests.push_back(request);
    // The lambda keeps a pointer to this provider, so the provider must outlive the calls it has
    // in flight. The fixture's shared pointers see to that, even after the state is destroyed.
    auto starter = [this](pc::Resolver<TraceEnrichmentOutcome> resolve) { pending.push_back(std::move(resolve)); };
    TraceEnrichmentOutcome outcome = co_await pc::awaitCompletion<TraceEnrichmentOutcome>(std::move(starter));
    co_return outcome;
  }

  // Grows in step with pending, so requests[1] is answered through pending[1]. This holds only
  // until a test clears one of the two lists; after that, use back() for the newest call.
  std::vector<TraceEnrichmentRequest> requests;
  // Answering does not remove a resolver, so the size counts calls made so far, not calls still
  // waiting.
  std::vector<pc::Resolver<TraceEnrichmentOutcome>> pending;

 private:
  TraceEnrichmentProviderKind kind_;
};

// Only the goal, provider and time are filled in. Tests tell snapshots apart by the goal and
// choose their age through generatedAt.
TraceEnrichmentSnapshot snapshotAt(double generatedAt, std::string goal = "goal",
                                   TraceEnrichmentProviderKind provider = TraceEnrichmentProviderKind::foundationModels) {
  TraceEnrichmentSnapshot snapshot;
  snapshot.summary.goal = std::move(goal);
  snapshot.provider = provider;
  snapshot.generatedAt = generatedAt;
  return snapshot;
}

// Seconds as a plain number, so an age is simple subtraction: now() - 2 * 86'400 is two days ago.
double now() { return platform::foundation::currentDate(); }

// Runs the state against two providers that the test answers by hand. The providers belong to the
// fixture, so they keep their requests and resolvers when a test destroys or rebuilds the state.
class EnrichmentTest : public AppStateFixture {
 protected:
  // Replaces any earlier state, so references from a former call are dead. Files written before
  // this call are already in traces() when it returns, because settle() lets the first load
  // finish.
  AppState& makeControlled() {
    auto env = environment();
    env.enrichmentCoordinator = std::make_shared<TraceEnrichmentCoordinator>(primary, fallback);
    state = std::make_unique<AppState>(std::move(env));
    settle();
    return *state;
  }

  // An empty result means there is no entry for the trace id, which is different from loading.
  // Tests use it to prove that nothing was requested or that the entry was pruned.
  std::optional<TraceEnrichmentStatus> status(const tk::Trace& t) const {
    const auto& map = state->enrichmentStatusByTraceID();
    auto it = map.find(t.traceID().text());
    if (it == map.end()) return std::nullopt;
    return it->second;
  }

  // Answers the newest primary request with a snapshot and lets the task apply it.
  void answerPrimary(TraceEnrichmentSnapshot snapshot) {
    // Guards back() against an empty list. A request reaches the provider only when the queue
    // runs, so call manual.runUntilIdle() between requestEnrichment and this helper. A failure
    // here leaves the helper, not the calling test.
    ASSERT_FALSE(primary->pending.empty());
    primary->pending.back()(TraceEnrichmentOutcome(std::move(snapshot)));
    manual.runUntilIdle();
  }

  std::shared_ptr<ControlledProvider> primary =
      std::make_shared<ControlledProvider>(TraceEnrichmentProviderKind::foundationModels);
  std::shared_ptr<ControlledProvider> fallback = std::make_shared<ControlledProvider>(TraceEnrichmentProviderKind::rules);
};

TEST_F(EnrichmentTest, AReadyResultIsCachedUnderTheLowerCaseTraceID) {
  AppState& s = makeControlled();
  const tk::Trace t = trace("800000000001", 0xABCDEF, 10, 11);
  // Asking without a trace is allowed and gives no snapshot.
  EXPECT_FALSE(s.traceEnrichment(std::nullopt));
  s.requestEnrichment(t);
  // Checked before the queue has run: the request itself sets the loading status, not the task it
  // starts.
  EXPECT_EQ(status(t), TraceEnrichmentStatus::loading());
  manual.runUntilIdle();
  answerPrimary(snapshotAt(now()));
  EXPECT_EQ(status(t), TraceEnrichmentStatus::ready(TraceEnrichmentProviderKind::foundationModels));
  ASSERT_TRUE(s.traceEnrichment(t));
  // The id 0xABCDEF becomes lower-case hex digits with leading zeros. A lookup with upper-case or
  // unpadded text would miss the entry.
  EXPECT_TRUE(s.enrichmentByTraceID().contains("00000000000000000000000000abcdef"));
  // A finished task must take itself out of the table, or finished work would still count as
  // running.
  EXPECT_EQ(s.traceEnrichmentOrchestrator().taskCount(), 0u);
}

TEST_F(EnrichmentTest, AResultForAnOlderRequestNeverReplacesTheNewerOne) {
  AppState& s = makeControlled();
  const tk::Trace t = trace("800000000001", 7, 10, 11);
  s.requestEnrichment(t);
  manual.runUntilIdle();
  s.requestEnrichment(t);  // no snapshot yet: the first task is cancelled
  manual.runUntilIdle();
  // Cancelling the first task does not take back its provider call, so two resolvers exist while
  // only one task is counted.
  ASSERT_EQ(primary->pending.size(), 2u);
  EXPECT_EQ(s.traceEnrichmentOrchestrator().taskCount(), 1u);

  // Answers the cancelled call first. Its result must neither be stored nor end the loading
  // status, which by now belongs to the second request.
  primary->pending[0](TraceEnrichmentOutcome(snapshotAt(now(), "older")));
  manual.runUntilIdle();
  EXPECT_EQ(status(t), TraceEnrichmentStatus::loading());
  EXPECT_FALSE(s.traceEnrichment(t));

  primary->pending[1](TraceEnrichmentOutcome(snapshotAt(now(), "newer")));
  manual.runUntilIdle();
  ASSERT_TRUE(s.traceEnrichment(t));
  EXPECT_EQ(s.traceEnrichment(t)->summary.goal, "newer");
  EXPECT_EQ(s.traceEnrichmentOrchestrator().taskCount(), 0u);
}

TEST_F(EnrichmentTest, DisabledRequestsStartNothingAndKeepTheSnapshot) {
  AppState& s = makeControlled();
  const tk::Trace t = trace("800000000001", 7, 10, 11);
  s.requestEnrichment(t);
  manual.runUntilIdle();
  answerPrimary(snapshotAt(now()));
  s.setTraceEnrichmentEnabled(false);
  s.requestEnrichment(t);
  manual.runUntilIdle();
  // The snapshot is still fresh, so without the setting this request would restate ready. Seeing
  // unavailable shows that the setting is checked before freshness.
  EXPECT_EQ(status(t), TraceEnrichmentStatus::unavailable("AI enrichment disabled in settings."));
  EXPECT_EQ(primary->requests.size(), 1u);
  // Turning enrichment off changes the status only; what was already made stays readable.
  EXPECT_TRUE(s.traceEnrichment(t));
}

TEST_F(EnrichmentTest, AFreshFallbackKeepsItsStatusUntilPruned) {
  AppState& s = makeControlled();
  // The trace comes from a real file, so that deleting the file later makes a load prune it.
  writeFile("800000000001", {span(7, 701, 10, 11)});
  s.requestReload();
  settle();
  ASSERT_EQ(s.traces().size(), 1u);
  // A copy, because the reload further down replaces the list that front() points into.
  const tk::Trace t = s.traces().front();
  s.requestEnrichment(t);
  manual.runUntilIdle();
  // An unavailable primary hands the request to the fallback provider, and its message "no model"
  // becomes the reason shown in the fallback status.
  primary->pending.back()(TraceEnrichmentOutcome(std::unexpect, TraceEnrichmentError::unavailable("no model")));
  manual.runUntilIdle();
  ASSERT_EQ(fallback->pending.size(), 1u);
  fallback->pending.back()(TraceEnrichmentOutcome(snapshotAt(now(), "rules", TraceEnrichmentProviderKind::rules)));
  manual.runUntilIdle();
  const auto expected = TraceEnrichmentStatus::fallback(TraceEnrichmentProviderKind::rules, "no model");
  EXPECT_EQ(status(t), expected);

  s.requestEnrichment(t);  // fresh: only restates the status
  EXPECT_EQ(status(t), expected);
  // Still one primary request: a fresh fallback result does not send the trace back to the primary
  // provider.
  EXPECT_EQ(primary->requests.size(), 1u);

  // A load without the trace drops its snapshot, status and task.
  fs::remove(tracesFolder / "800000000001");
  s.requestReload();
  settle();
  EXPECT_TRUE(s.enrichmentByTraceID().empty());
  EXPECT_TRUE(s.enrichmentStatusByTraceID().empty());
  s.requestEnrichment(t);
  // Loading instead of the old fallback status proves that nothing was left to reuse, so the work
  // starts anew.
  EXPECT_EQ(status(t), TraceEnrichmentStatus::loading());
}

TEST_F(EnrichmentTest, PruningToNoTracesCancelsEveryTask) {
  AppState& s = makeControlled();
  s.requestEnrichment(trace("800000000001", 7, 10, 11));
  s.requestEnrichment(trace("800000000002", 8, 10, 11));
  manual.runUntilIdle();
  // Different trace ids do not cancel each other; both tasks wait at the provider side by side.
  EXPECT_EQ(s.traceEnrichmentOrchestrator().taskCount(), 2u);
  s.requestReload();  // the folder is empty
  settle();
  EXPECT_EQ(s.traceEnrichmentOrchestrator().taskCount(), 0u);
  EXPECT_TRUE(s.enrichmentStatusByTraceID().empty());
  // The resolvers outlive the cancelled tasks. These late answers must not bring back entries for
  // traces that were pruned.
  for (auto& resolve : primary->pending) resolve(TraceEnrichmentOutcome(snapshotAt(now())));
  manual.runUntilIdle();
  EXPECT_TRUE(s.enrichmentByTraceID().empty());
}

TEST_F(EnrichmentTest, StalenessDependsOnOpenSpans) {
  // A trace with an open span goes stale after 300 seconds, an ended one somewhere between 23 and
  // 25 hours. Each pair of cases sits on both sides of its limit.
  struct Case {
    const char* name;
    double spanLength;  // 0: the span has no length yet
    double age;
    bool stale;
  };
  for (const Case& c : {Case{"open, 299 s", 0, 299, false}, Case{"open, 301 s", 0, 301, true},
                        Case{"ended, 23 h", 1, 23 * 3600, false}, Case{"ended, 25 h", 1, 25 * 3600, true}}) {
    SCOPED_TRACE(c.name);
    // The provider is shared by all four cases, so its request count has to start again at zero.
    // Old resolvers stay in pending, which is why answers go to back().
    primary->requests.clear();
    AppState& s = makeControlled();
    // Start and end are both 100 when the length is 0, and that is what makes the span count as
    // open.
    const tk::Trace t = trace("800000000001", 9, 100, 100 + c.spanLength);
    s.requestEnrichment(t);
    manual.runUntilIdle();
    // The age is measured against the real clock. At 299 seconds the second request has about one
    // second before the snapshot would pass the limit.
    answerPrimary(snapshotAt(now() - c.age, "cached"));
    s.requestEnrichment(t);
    manual.runUntilIdle();
    EXPECT_EQ(primary->requests.size(), c.stale ? 2u : 1u);
    EXPECT_EQ(status(t), c.stale ? TraceEnrichmentStatus::loading()
                                 : TraceEnrichmentStatus::ready(TraceEnrichmentProviderKind::foundationModels));
    // A stale snapshot stays readable until it is replaced.
    ASSERT_TRUE(s.traceEnrichment(t));
    EXPECT_EQ(s.traceEnrichment(t)->summary.goal, "cached");
    // The stale cases leave a task waiting at the provider. It is dropped with its state and the
    // queue is drained before the next case begins.
    state.reset();
    manual.runUntilIdle();
  }
  // The limit itself still counts as fresh.
  const tk::Trace open = trace("800000000001", 9, 100, 100);
  // 1300 - 1000 is exactly 300 seconds and still fresh; half a second more is stale. Passing the
  // time in avoids the real clock here.
  EXPECT_FALSE(TraceEnrichmentOrchestrator::isSnapshotStale(snapshotAt(1000), open, 1300));
  EXPECT_TRUE(TraceEnrichmentOrchestrator::isSnapshotStale(snapshotAt(1000), open, 1300.5));
}

TEST_F(EnrichmentTest, AFailureAfterASnapshotKeepsTheSnapshot) {
  AppState& s = makeControlled();
  const tk::Trace t = trace("800000000001", 7, 10, 11);
  s.requestEnrichment(t);
  manual.runUntilIdle();
  // Two days old, which is past the limit for an ended trace, so the next request really starts
  // work.
  answerPrimary(snapshotAt(now() - 2 * 86'400, "old"));
  s.requestEnrichment(t);  // stale
  manual.runUntilIdle();
  primary->pending.back()(TraceEnrichmentOutcome(std::unexpect, TraceEnrichmentError::failed("model crashed")));
  manual.runUntilIdle();
  // The fallback has a resolver only because the queue ran after the primary failed; without that
  // run back() would read an empty list.
  fallback->pending.back()(TraceEnrichmentOutcome(std::unexpect, TraceEnrichmentError::timeout()));
  manual.runUntilIdle();
  // When both providers fail, the status carries the fallback's error, the timeout, and not the
  // primary's "model crashed".
  EXPECT_EQ(status(t), TraceEnrichmentStatus::failed("Timed out generating enrichment."));
  ASSERT_TRUE(s.traceEnrichment(t));
  EXPECT_EQ(s.traceEnrichment(t)->summary.goal, "old");
}

TEST_F(EnrichmentTest, TracesSharingATraceIDShareOneEntry) {
  AppState& s = makeControlled();
  const tk::Trace first = trace("800000000001", 7, 10, 11);
  // Another file but the same id number 7, hence the same trace id. The snapshot made for the
  // first trace also serves this one.
  const tk::Trace second = trace("800000000002-other", 7, 10, 11);
  s.requestEnrichment(first);
  manual.runUntilIdle();
  answerPrimary(snapshotAt(now()));
  s.requestEnrichment(second);
  EXPECT_EQ(primary->requests.size(), 1u);
  EXPECT_EQ(s.enrichmentByTraceID().size(), 1u);
  EXPECT_TRUE(s.traceEnrichment(second));
}

TEST_F(EnrichmentTest, RequestsCopyTheSettingsWhenTheyAreMade) {
  AppState& s = makeControlled();
  s.setTraceEnrichmentPayloadsEnabled(true);
  s.setTraceEnrichmentMaxLatencyMs(50);
  const tk::Trace t = trace("800000000001", 7, 10, 11);
  s.requestEnrichment(t);
  manual.runUntilIdle();
  // The first request already holds its own copy of the settings, so this change can only show in
  // the next one.
  s.setTraceEnrichmentPayloadsEnabled(false);
  ASSERT_EQ(primary->requests.size(), 1u);
  EXPECT_TRUE(primary->requests[0].includePayloads);
  EXPECT_EQ(primary->requests[0].maxLatencyMs, 50);  // as the member holds it
  s.requestEnrichment(t);  // replaces the running task
  manual.runUntilIdle();
  ASSERT_EQ(primary->requests.size(), 2u);
  EXPECT_FALSE(primary->requests[1].includePayloads);
}

TEST_F(EnrichmentTest, SelectionAndLoadsRequestTheSelectedTrace) {
  AppState& s = make();  // the application's pair: the model stand-in, then the rules
  writeFile("800000000001", {span(7, 701, 10, 11, false, "agent.run")});
  s.requestReload();
  settle();
  ASSERT_EQ(s.traces().size(), 1u);
  const tk::Trace t = s.traces().front();
  s.selectTrace(t);
  // Selecting a trace does not enrich it directly: the request follows once its graph is ready.
  // Hence the wait for the status instead of a single run of the queue.
  ASSERT_TRUE(manual.runUntil([&] {
    auto st = status(t);
    return st && std::holds_alternative<TraceEnrichmentStatus::Fallback>(st->value);
  }));
  const auto fallbackStatus = std::get<TraceEnrichmentStatus::Fallback>(status(t)->value);
  EXPECT_EQ(fallbackStatus.provider, TraceEnrichmentProviderKind::rules);
  EXPECT_EQ(fallbackStatus.reason, "Foundation Models requires macOS 15 or later.");
  ASSERT_TRUE(s.traceEnrichment(t));
  EXPECT_EQ(s.traceEnrichment(t)->traceID, t.traceID().text());

  // A load re-requests the selected trace; the fresh fallback stays as it is.
  s.requestReload();
  settle();
  // No task remains because the request made by the load found a fresh snapshot and stopped there.
  EXPECT_EQ(s.traceEnrichmentOrchestrator().taskCount(), 0u);
  EXPECT_TRUE(std::holds_alternative<TraceEnrichmentStatus::Fallback>(status(t)->value));
}

TEST_F(EnrichmentTest, AGraphForAnOlderSelectionRequestsNothing) {
  AppState& s = makeControlled();
  const tk::Trace a = trace("800000000001", 7, 10, 11);
  const tk::Trace b = trace("800000000002", 8, 10, 11);
  s.selectTrace(a);
  // Selects the second trace before the first one's graph has been applied, so that graph belongs
  // to an older selection when it arrives.
  s.selectTrace(b);
  ASSERT_TRUE(manual.runUntil([&] { return s.flowGraphModel() != nullptr && status(b).has_value(); }));
  // Give the older build time to finish too (bounded, real time).
  manual.runUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_FALSE(status(a).has_value());
  // Remains loading because the test never answers the provider.
  EXPECT_EQ(status(b), TraceEnrichmentStatus::loading());
}

// One trace of `count` spans: a root and its children.
std::vector<tk::TelemetrySpan> spansOfOneTrace(std::size_t count) {
  std::vector<tk::TelemetrySpan> spans;
  for (std::size_t i = 0; i < count; ++i) {
    // Ids run from 900 and starts are one millisecond apart, so the span at i = 3 has id 903 and
    // starts at 10.003. All of them end at 20.
    spans.push_back(span(9, 900 + i, 10 + double(i) * 0.001, 20));
    // Every later span names 900, the first span's id, as its parent, which leaves a single root.
    if (i > 0) spans.back().parentSpanId = tk::TelemetrySpanId{900};
  }
  return spans;
}

TEST_F(EnrichmentTest, ALargeSelectionBuildsItsGraphOnlyWhenAskedFor) {
  struct Case {
    std::size_t spans;
    bool atOnce;
  };
  constexpr std::size_t eager = AppState::eagerSelectionWorkSpanCount;
  // The limit is inclusive: a trace with exactly eagerSelectionWorkSpanCount spans gets its graph
  // at once, one more span makes it wait for a request.
  for (const Case c : {Case{eager, true}, Case{eager + 1, false}}) {
    SCOPED_TRACE(c.spans);
    // Written before the state is made, so its first load finds the file. The second case
    // overwrites the first one's file.
    writeFile("800000000009", spansOfOneTrace(c.spans));
    AppState& s = makeControlled();
    ASSERT_EQ(s.traces().size(), 1u);
    const tk::Trace t = s.traces().front();
    s.selectTrace(t);
    // The long wait ends as soon as the graph appears. The short one runs out in full, since it
    // has to show that nothing comes.
    const auto wait = std::chrono::milliseconds(c.atOnce ? 10'000 : 200);
    const bool built = manual.runUntil([&] { return s.flowGraphModel() != nullptr; }, wait);
    EXPECT_EQ(built, c.atOnce);
    EXPECT_EQ(status(t).has_value(), c.atOnce);
    if (!c.atOnce) {
      // Reloads leave it waiting too.
      s.requestReload();
      settle();
      EXPECT_FALSE(status(t).has_value());
      EXPECT_EQ(s.flowGraphModel(), nullptr);
      s.requestSelectedTraceGraph();
      ASSERT_TRUE(manual.runUntil([&] { return s.flowGraphModel() != nullptr; }));
      EXPECT_EQ(s.flowGraphModel()->nodes().size(), c.spans);
      // From then on the selection is enriched like any other.
      s.requestReload();
      settle();
      EXPECT_EQ(status(t), TraceEnrichmentStatus::loading());
    }
    state.reset();
    manual.runUntilIdle();
    // The provider lives on into the next case, so its old resolvers are dropped here, once the
    // state they served is gone.
    primary->pending.clear();
  }
}

// Once a view asked for a large selection's enrichment (its first step card does), reloads keep
// it fresh like a small selection's: a stale snapshot is made again.
TEST_F(EnrichmentTest, AShownLargeSelectionIsEnrichedByReloads) {
  writeFile("800000000009", spansOfOneTrace(AppState::eagerSelectionWorkSpanCount + 1));
  AppState& s = makeControlled();
  ASSERT_EQ(s.traces().size(), 1u);
  const tk::Trace t = s.traces().front();
  s.selectTrace(t);
  s.requestReload();
  settle();
  EXPECT_FALSE(status(t).has_value());  // nothing shows it yet
  s.requestEnrichmentIfAbsent(t);
  manual.runUntilIdle();
  ASSERT_EQ(primary->pending.size(), 1u);
  // Generated at time 0, so the snapshot is stale at once, yet its status is still ready: age only
  // matters when a new request is made.
  answerPrimary(snapshotAt(0));  // long past freshness
  ASSERT_EQ(status(t), TraceEnrichmentStatus::ready(TraceEnrichmentProviderKind::foundationModels));
  // Unlike requestEnrichment, this call does not look at the age. Any snapshot counts as present,
  // even this stale one.
  s.requestEnrichmentIfAbsent(t);  // a second card reuses what is there
  manual.runUntilIdle();
  EXPECT_EQ(primary->pending.size(), 1u);

  s.requestReload();
  settle();
  EXPECT_EQ(status(t), TraceEnrichmentStatus::loading());
  // Two, because the answered resolver is still in the list next to the one from the reload.
  EXPECT_EQ(primary->pending.size(), 2u);
}

TEST_F(EnrichmentTest, ALargeSelectionDropsThePreviousGraph) {
  writeFile("800000000009", spansOfOneTrace(AppState::eagerSelectionWorkSpanCount + 1));
  AppState& s = makeControlled();
  s.selectTrace(trace("800000000001", 7, 10, 11));
  ASSERT_TRUE(manual.runUntil([&] { return s.flowGraphModel() != nullptr; }));
  s.selectTrace(s.traces().front());
  // Checked without running the queue: the old graph must go during the selection itself, or it
  // would be shown for the wrong trace until a new one is asked for.
  EXPECT_EQ(s.flowGraphModel(), nullptr);
}

TEST_F(EnrichmentTest, DestroyingTheStateDropsTasksInFlight) {
  AppState& s = makeControlled();
  s.requestEnrichment(trace("800000000001", 7, 10, 11));
  manual.runUntilIdle();
  ASSERT_EQ(primary->pending.size(), 1u);
  // The task is still waiting and the fixture's provider holds its resolver, so the answer below
  // arrives after the state is gone.
  state.reset();
  primary->pending[0](TraceEnrichmentOutcome(snapshotAt(now())));
  manual.runUntilIdle();  // nothing left to apply to; must not touch the freed state
  SUCCEED();
}

}  // namespace
}  // namespace skorvel::test
