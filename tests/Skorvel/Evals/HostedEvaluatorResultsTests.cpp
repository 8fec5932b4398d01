// Hosted evaluator results: the outcome's text values, equality and hashing of results and their
// provenance, the service error's equality, and the workspace state's observation.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "Skorvel/Evals/EvaluatorWorkspaceState.h"
#include "Skorvel/Evals/HostedEvaluatorResults.h"
#include "Skorvel/Evals/HostedEvaluatorService.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using Outcome = EvaluatorResultOutcome;

// Built afresh on each call, so comparing two calls compares separate objects by value. The values
// are positional and follow the struct's field order; a field inserted in the middle would shift
// them.
EvaluatorProvenance provenance() { return {"ev-1", "v3", "run-9", "job/abc", 800'000'060, 1.25}; }

// Score, label, reason and the optional parts of the provenance are all filled, so that resetting
// one of them in the equality test is a real change.
EvaluatorResult result() {
  return {"res-1", "ev-1", "Groundedness", "v3", "run-9", "4bf92f3577b34da6a3ce929d0e0e4736",
          0.82,    "grounded", Outcome::warn, "two claims lack a source", 0.9, provenance()};
}

TEST(HostedEvaluatorResults, OutcomesReadBackFromTheirExactTextOnly) {
  const std::pair<const char*, Outcome> expected[] = {
      {"pass", Outcome::pass}, {"warn", Outcome::warn}, {"fail", Outcome::fail}, {"info", Outcome::info}};
  // Stops the test on a mismatch, since the loop below indexes the list of outcomes by the table's
  // positions.
  ASSERT_EQ(allEvaluatorResultOutcomes.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(allEvaluatorResultOutcomes[i], expected[i].second);
    EXPECT_EQ(rawValue(expected[i].second), expected[i].first);
    EXPECT_EQ(evaluatorEnumFromRawValue<Outcome>(expected[i].first), expected[i].second);
  }
  // Near misses in letter case, surrounding space and length: parsing neither trims nor folds case
  // nor accepts a prefix, so "pass " and "passed" both give no outcome.
  for (const char* text : {"Pass", "PASS", " pass", "pass ", "passed", "warning", ""})
    EXPECT_FALSE(evaluatorEnumFromRawValue<Outcome>(text)) << text;
}

TEST(HostedEvaluatorResults, EveryFieldTakesPartInEqualityAndHashing) {
  const EvaluatorResult base = result();
  EXPECT_EQ(base, result());
  EXPECT_EQ(std::hash<EvaluatorResult>{}(base), std::hash<EvaluatorResult>{}(result()));
  // Each entry alters one field of a copy and is named for the failure message. An absent label
  // and an empty one are separate entries, because an optional holding an empty string differs
  // from one holding nothing.
  const std::pair<const char*, std::function<void(EvaluatorResult&)>> changes[] = {
      {"id", [](EvaluatorResult& r) { r.id = "res-2"; }},
      {"definitionName", [](EvaluatorResult& r) { r.definitionName = "groundedness"; }},
      {"traceID", [](EvaluatorResult& r) { r.traceID = "other"; }},
      {"score absent", [](EvaluatorResult& r) { r.score.reset(); }},
      {"label absent", [](EvaluatorResult& r) { r.label.reset(); }},
      {"label empty", [](EvaluatorResult& r) { r.label = ""; }},
      {"outcome", [](EvaluatorResult& r) { r.outcome = Outcome::fail; }},
      {"reason absent", [](EvaluatorResult& r) { r.reason.reset(); }},
      {"confidence", [](EvaluatorResult& r) { r.confidence = 0.5; }},
      {"provenance run", [](EvaluatorResult& r) { r.provenance.runID = "run-10"; }},
      {"provenance job absent", [](EvaluatorResult& r) { r.provenance.backendJobReference.reset(); }},
      {"provenance date", [](EvaluatorResult& r) { r.provenance.producedAt += 1; }},
      {"provenance duration absent", [](EvaluatorResult& r) { r.provenance.executionDurationSeconds.reset(); }},
  };
  // Collects the base and the changed results, so an insert succeeds when the value differs from
  // all those before it, not just from the base.
  std::unordered_set<EvaluatorResult> set{base};
  for (const auto& [what, change] : changes) {
    EvaluatorResult changed = base;
    change(changed);
    EXPECT_NE(changed, base) << what;
    // Unequal values may in general share a hash. For these values a difference is demanded, which
    // exposes a field left out of the hash.
    EXPECT_NE(std::hash<EvaluatorResult>{}(changed), std::hash<EvaluatorResult>{}(base)) << what;
    EXPECT_TRUE(set.insert(changed).second) << what;
  }
  EXPECT_FALSE(set.insert(result()).second);
  // Equal values hash alike: a zero score of either sign.
  EvaluatorResult zero = base, negativeZero = base;
  // 0.0 and -0.0 compare equal but differ in their sign bit, so a hash taken over the raw bytes
  // would tell equal results apart.
  zero.score = 0.0;
  negativeZero.score = -0.0;
  EXPECT_EQ(zero, negativeZero);
  EXPECT_EQ(std::hash<EvaluatorResult>{}(zero), std::hash<EvaluatorResult>{}(negativeZero));
}

TEST(HostedEvaluatorResults, ResultsAndProvenanceServeAsMapKeys) {
  std::unordered_map<EvaluatorProvenance, int> byProvenance{{provenance(), 1}};
  EvaluatorProvenance other = provenance();
  other.definitionVersion = "v4";
  // This key differs from the first in the definition version alone, v4 against v3, and that is
  // enough for a second entry.
  byProvenance[other] = 2;
  EXPECT_EQ(byProvenance.size(), 2u);
  EXPECT_EQ(byProvenance.at(provenance()), 1);
  std::unordered_map<EvaluatorResult, std::string> byResult{{result(), "first"}};
  byResult[result()] = "again";
  ASSERT_EQ(byResult.size(), 1u);
  EXPECT_EQ(byResult.at(result()), "again");
}

TEST(EvaluatorServiceError, EqualWhenTheCaseAndAMalformedAnswersTextAgree) {
  using E = EvaluatorServiceError;
  EXPECT_EQ(E::malformedResponse("missing results"), E::malformedResponse("missing results"));
  EXPECT_NE(E::malformedResponse("missing results"), E::malformedResponse("Missing results"));
  // An empty text does not make a malformed answer equal to another case: the kind is compared as
  // well.
  EXPECT_NE(E::malformedResponse(""), E::backendUnavailable());
  EXPECT_EQ(E::backendUnavailable(), E::backendUnavailable());
  EXPECT_EQ(E::unauthorized(), E::unauthorized());
  EXPECT_NE(E::unauthorized(), E::backendUnavailable());
  EXPECT_EQ(E::malformedResponse("x").kind(), E::Kind::malformedResponse);
  EXPECT_EQ(E::malformedResponse("x").message(), "x");
  EXPECT_EQ(E::unauthorized().message(), "");
}

// Answers nothing: the state only holds it.
class SilentService final : public EvaluatorService {
 public:
  platform::concurrency::Task<EvaluatorServiceResult<std::vector<EvaluatorResult>>> results(std::string,
                                                                                           std::string) override {
    // co_return makes this a coroutine, and the failure travels inside the result as a value
    // instead of being thrown.
    co_return std::unexpected(EvaluatorServiceError::backendUnavailable());
  }
};

// Counts the notifications one member sends to a reader that read it once.
struct Reader {
  std::shared_ptr<ui::ObservationSubscriber> subscriber = std::make_shared<ui::ObservationSubscriber>();
  int changes = 0;
  // Runs the read once inside an observation scope, which ties the subscriber to the members read.
  // The scope closes with the constructor, so later reads by the test are not tied to it, while
  // the one subscription goes on counting write after write.
  template <class Read>
  explicit Reader(Read read) {
    // The callback keeps the address of this Reader, so a Reader must stay where it was built;
    // after a copy or move the callback would still count on the old object.
    subscriber->onChange = [this] { ++changes; };
    ui::ObservationRegistrar::Scope scope(subscriber);
    read();
  }
};

TEST(EvaluatorWorkspaceState, StartsEmptyWithNothingFilteredOrSelected) {
  auto service = std::make_shared<SilentService>();
  EvaluatorWorkspaceState state(service, "ws-1");
  EXPECT_EQ(state.service.peek(), service);
  EXPECT_EQ(state.workspaceID.peek(), "ws-1");
  EXPECT_TRUE(state.definitions.peek().empty());
  EXPECT_TRUE(state.runs.peek().empty());
  EXPECT_TRUE(state.jobsByTrace.peek().empty());
  EXPECT_TRUE(state.resultsByTrace.peek().empty());
  EXPECT_FALSE(state.policy.peek());
  EXPECT_TRUE(state.driftRecords.peek().empty());
  EXPECT_FALSE(state.isLoading.peek());
  EXPECT_FALSE(state.loadError.peek());
  EXPECT_FALSE(state.catalogCategoryFilter.peek());
  EXPECT_FALSE(state.catalogLifecycleFilter.peek());
  EXPECT_FALSE(state.selectedDefinitionID.peek());
  EXPECT_FALSE(state.runStatusFilter.peek());
  EXPECT_FALSE(state.selectedRunID.peek());
}

// Each member tells its own readers of a change, once; the same value written again is silent,
// and readers of the other members hear nothing.
TEST(EvaluatorWorkspaceState, EveryMemberNotifiesItsReadersOfAChange) {
  EvaluatorWorkspaceState state(std::make_shared<SilentService>(), "ws-1");
  using S = EvaluatorWorkspaceState;
  // Pairs a tracked read through get() with a write. The write has to set something other than the
  // initial value, or the first round would hear nothing, and has to give an equal value when
  // called again in the second round.
  struct Member {
    const char* name;
    std::function<void(const S&)> read;
    std::function<void(S&)> write;
  };
  // This and the next two values are captured by copy in the write closures, so a repeated write
  // hands over an equal value.
  const EvaluatorJob job{"job-1", "run-9", "ev-1", "ev-1@3", "t1", EvaluatorJobStatus::running, 1, 3, {}, 0, {}, {}};
  const EvaluatorWorkspacePolicy policy{"ws-1", true, false, 0.25, 4, 100, 500, 3, 60, 90, "{}", {}, 0};
  const EvaluatorDriftRecord drift{"d-1", "ev-1", "ev-1@3", "run-9", "shift", EvaluatorDriftSeverity::warning, "", "{}", 0};
  const std::vector<Member> members{
      {"service", [](const S& s) { (void)s.service.get(); }, [](S& s) { s.service = std::make_shared<SilentService>(); }},
      {"workspaceID", [](const S& s) { (void)s.workspaceID.get(); }, [](S& s) { s.workspaceID = "ws-2"; }},
      {"definitions", [](const S& s) { (void)s.definitions.get(); },
       [](S& s) { s.definitions = {EvaluatorDefinition{.id = "ev-1", .name = "Groundedness"}}; }},
      {"runs", [](const S& s) { (void)s.runs.get(); }, [](S& s) { s.runs = {EvaluatorRun{.id = "run-9"}}; }},
      {"jobsByTrace", [](const S& s) { (void)s.jobsByTrace.get(); }, [job](S& s) { s.jobsByTrace = {{"t1", {job}}}; }},
      {"resultsByTrace", [](const S& s) { (void)s.resultsByTrace.get(); },
       [](S& s) { s.resultsByTrace = {{result().traceID, {result()}}}; }},
      {"policy", [](const S& s) { (void)s.policy.get(); }, [policy](S& s) { s.policy = policy; }},
      {"driftRecords", [](const S& s) { (void)s.driftRecords.get(); }, [drift](S& s) { s.driftRecords = {drift}; }},
      {"isLoading", [](const S& s) { (void)s.isLoading.get(); }, [](S& s) { s.isLoading = true; }},
      {"loadError", [](const S& s) { (void)s.loadError.get(); },
       [](S& s) { s.loadError = EvaluatorServiceError::malformedResponse("no results"); }},
      {"catalogCategoryFilter", [](const S& s) { (void)s.catalogCategoryFilter.get(); },
       [](S& s) { s.catalogCategoryFilter = EvaluatorCategory::safety; }},
      {"catalogLifecycleFilter", [](const S& s) { (void)s.catalogLifecycleFilter.get(); },
       [](S& s) { s.catalogLifecycleFilter = EvaluatorLifecycle::enabled; }},
      {"selectedDefinitionID", [](const S& s) { (void)s.selectedDefinitionID.get(); },
       [](S& s) { s.selectedDefinitionID = "ev-1"; }},
      {"runStatusFilter", [](const S& s) { (void)s.runStatusFilter.get(); },
       [](S& s) { s.runStatusFilter = EvaluatorRunStatus::failed; }},
      {"selectedRunID", [](const S& s) { (void)s.selectedRunID.get(); }, [](S& s) { s.selectedRunID = "run-9"; }},
  };
  // Taken by reference, because the check below recognises the written member by its address in
  // the vector.
  for (const auto& member : members) {
    // Held by pointer, so that the growing vector moves the pointers and not the readers, whose
    // callbacks refer to their own address.
    std::vector<std::unique_ptr<Reader>> readers;
    // A new reader for each member before each write: with 15 members, the written one's counter
    // must stand at 1 and the other 14 at 0.
    for (const auto& each : members) readers.push_back(std::make_unique<Reader>([&] { each.read(state); }));
    member.write(state);
    for (std::size_t i = 0; i < members.size(); ++i)
      EXPECT_EQ(readers[i]->changes, &members[i] == &member ? 1 : 0) << member.name << " written, " << members[i].name << " read";
  }
  // Written again with what they hold, the members stay silent (the service is a new one each time).
  for (const auto& member : members) {
    if (std::string_view(member.name) == "service") continue;
    Reader reader([&] { member.read(state); });
    member.write(state);
    EXPECT_EQ(reader.changes, 0) << member.name;
  }
}

// A load's course as the screens see it: only a different error is news; the same one again,
// as a retry that fails alike ends, is not.
TEST(EvaluatorWorkspaceState, OnlyADifferentLoadErrorIsNews) {
  EvaluatorWorkspaceState state(std::make_shared<SilentService>(), "ws-1");
  Reader errors([&] { (void)state.loadError.get(); });
  state.loadError = EvaluatorServiceError::unauthorized();
  state.loadError = EvaluatorServiceError::unauthorized();
  EXPECT_EQ(errors.changes, 1);
  state.loadError = EvaluatorServiceError::malformedResponse("a");
  state.loadError = EvaluatorServiceError::malformedResponse("a");
  EXPECT_EQ(errors.changes, 2);
  // Same kind, other text: that counts as a different error and raises the count to 3.
  state.loadError = EvaluatorServiceError::malformedResponse("b");
  EXPECT_EQ(errors.changes, 3);
  // Clearing the error is news once, for a count of 4; clearing it when already empty is not.
  state.loadError = std::nullopt;
  state.loadError = std::nullopt;
  EXPECT_EQ(errors.changes, 4);
  EXPECT_FALSE(state.loadError.peek());
}

TEST(EvaluatorWorkspaceState, ReleasingTheStateReleasesItsService) {
  auto service = std::make_shared<SilentService>();
  // Watches the service without owning it, so the watch itself does not keep it alive.
  std::weak_ptr<SilentService> held = service;
  {
    // The move hands over the test's own reference. With a copy, the local pointer would keep the
    // service alive past the state and the last check would fail.
    EvaluatorWorkspaceState state(std::move(service), "ws-1");
    EXPECT_FALSE(held.expired());
  }
  EXPECT_TRUE(held.expired());
}

}  // namespace
}  // namespace skorvel
