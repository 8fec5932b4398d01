// The evaluation preview tables: raw values both ways, the tab order, unique ids, and the Evals
// page's preview snapshot built one for one from the tables.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"

namespace skorvel {
namespace {

namespace data = EvaluationPreviewData;

TEST(EvaluationPreviewData, RawValuesConvertExactlyBothWays) {
  // Parsing accepts only the exact spelling: "passed" and the empty text give nullopt rather than
  // some default status.
  EXPECT_EQ(evaluationRunStatus("Passed"), EvaluationRunStatus::passed);
  EXPECT_EQ(evaluationRunStatus("Running"), EvaluationRunStatus::running);
  EXPECT_EQ(evaluationRunStatus("passed"), std::nullopt);
  EXPECT_EQ(evaluationRunStatus(""), std::nullopt);
  EXPECT_EQ(rawValue(EvaluationRunStatus::queued), "Queued");
  EXPECT_EQ(evaluationPreviewTab("Gates"), EvaluationPreviewTab::gates);
  EXPECT_EQ(evaluationPreviewTab("gates"), std::nullopt);

  std::vector<std::string> tabs;
  for (auto tab : kEvaluationPreviewTabs) tabs.emplace_back(rawValue(tab));
  // Compared as a list, so moving a tab fails as surely as renaming one.
  EXPECT_EQ(tabs, (std::vector<std::string>{"Runs", "Definitions", "Replay", "Gates", "Trends"}));
}

// The set drops repeated ids, so a duplicate leaves it smaller than the table: four rows with one
// id repeated give 3 against 4. An empty table counts as unique.
template <class Table>
bool idsAreUnique(const Table& table) {
  std::set<std::string> ids;
  for (const auto& row : table) ids.insert(row.id);
  return ids.size() == table.size();
}

TEST(EvaluationPreviewData, TablesHoldTheirRowsInDisplayOrderWithUniqueIds) {
  EXPECT_EQ(data::evalSets().size(), 5u);
  EXPECT_EQ(data::runs().size(), 6u);
  EXPECT_EQ(data::gates().size(), 4u);
  EXPECT_EQ(data::evidence().size(), 3u);
  EXPECT_EQ(data::nav().size(), 8u);
  EXPECT_EQ(data::activity().size(), 4u);
  EXPECT_TRUE(idsAreUnique(data::evalSets()));
  EXPECT_TRUE(idsAreUnique(data::runs()));
  EXPECT_TRUE(idsAreUnique(data::gates()));
  EXPECT_TRUE(idsAreUnique(data::evidence()));
  EXPECT_TRUE(idsAreUnique(data::nav()));
  EXPECT_TRUE(idsAreUnique(data::activity()));
  // The first set, the last run and the sixth nav row are pinned by position, because the size and
  // uniqueness checks above would still pass on a reordered table.
  EXPECT_EQ(data::evalSets().front().id, "release");
  EXPECT_EQ(data::runs().back().id, "run-8236");
  EXPECT_EQ(data::nav()[5].title, "Evals");

  int releaseRuns = 0, groundingRuns = 0;
  for (const auto& run : data::runs()) {
    // Runs refer to their set by its name in `suite`, not by its id. The comparison adds 1 for
    // each match.
    releaseRuns += run.suite == "Release Gate";
    groundingRuns += run.suite == "Grounding";
  }
  EXPECT_EQ(releaseRuns, 3);
  // A set may have no runs at all, so code that looks up a set's runs has to cope with an empty
  // result.
  EXPECT_EQ(groundingRuns, 0);
  const auto& queued = data::runs()[4];
  // Latency and start are display texts: a run that has not started holds a word here, so neither
  // field can be taken for a number or a time.
  EXPECT_EQ(queued.latency, "pending");
  EXPECT_EQ(queued.started, "queued");
}

TEST(EvaluationPreviewData, ThePagePreviewTakesItsRowsFromTheTables) {
  const auto preview = EvalLinearWorkspaceState::preview();
  // ASSERT rather than EXPECT: with unequal sizes the indexing in the loop below could run past
  // the shorter list, so the test stops here. The later tables are guarded the same way.
  ASSERT_EQ(preview.evalSets.size(), data::evalSets().size());
  for (std::size_t i = 0; i < preview.evalSets.size(); ++i) {
    const auto& row = preview.evalSets[i];
    const auto& set = data::evalSets()[i];
    // The tuples hold references and compare field by field. A failure means at least one of the
    // six fields differs; `row.id` tells the rows apart.
    EXPECT_EQ(std::tie(row.id, row.name, row.detail, row.runs, row.drift, row.score),
              std::tie(set.id, set.name, set.detail, set.runs, set.drift, set.score));
  }
  ASSERT_EQ(preview.runs.size(), data::runs().size());
  for (std::size_t i = 0; i < preview.runs.size(); ++i) {
    const auto& row = preview.runs[i];
    const auto& run = data::runs()[i];
    // The status is left out because the two sides use different enums, EvalLinearStatus and
    // EvaluationRunStatus; one converted status is checked after the loop.
    EXPECT_EQ(std::tie(row.id, row.evaluator, row.suite, row.score, row.latency, row.runtime, row.model, row.started,
                       row.issues),
              std::tie(run.id, run.evaluator, run.suite, run.score, run.latency, run.runtime, run.model, run.started,
                       run.issues));
  }
  EXPECT_EQ(preview.runs[1].status, EvalLinearStatus::running);
  ASSERT_EQ(preview.gates.size(), data::gates().size());
  // Only the value is compared for gates, and only the tint for activity, so a change to another
  // field of those rows goes unnoticed here.
  for (std::size_t i = 0; i < preview.gates.size(); ++i) EXPECT_EQ(preview.gates[i].value, data::gates()[i].value);
  ASSERT_EQ(preview.evidence.size(), data::evidence().size());
  EXPECT_EQ(preview.evidence[2].body, data::evidence()[2].body);
  // The tone belongs to the page's own status enum, so it is checked against a literal rather than
  // against the table's row.
  EXPECT_EQ(preview.evidence[0].tone, EvalLinearStatus::failed);
  ASSERT_EQ(preview.activity.size(), data::activity().size());
  for (std::size_t i = 0; i < preview.activity.size(); ++i) EXPECT_EQ(preview.activity[i].tint, data::activity()[i].tint);
  // The selection is held as ids, not positions: "release" is the id of the table's first set, and
  // both ids must keep naming existing rows if the tables change.
  EXPECT_EQ(preview.selectedSetID, "release");
  EXPECT_EQ(preview.selectedRunID, "run-8241");
  EXPECT_EQ(preview.qualityScore, 0.82);
}

}  // namespace
}  // namespace skorvel
