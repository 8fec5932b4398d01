// The inbox mock: the sample table (activity titles by id, sections), the selection fallback, the
// meta line's age rule, the linked runs and their bars, and the screen's pills and selection.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearInboxVariant.h"

namespace skorvel::evalruns {
namespace {

namespace ui = platform::ui;

TEST(RunInboxDesign, SampleTable) {
  const auto items = InboxItem::makeAll();
  // An assertion, not an expectation, because the lines below index up to items[8].
  ASSERT_EQ(items.size(), 10u);
  int today = 0, earlier = 0;
  // The conditional yields one of the two counters itself, so the increment changes that counter.
  for (const auto& item : items) (item.section == InboxSection::today ? today : earlier)++;
  EXPECT_EQ(today, 6);
  EXPECT_EQ(earlier, 4);
  EXPECT_EQ(items[0].title, "Release gate failed");
  EXPECT_EQ(items[1].title, "Replay run completed");
  EXPECT_EQ(items[8].title, "New eval set promoted");
  EXPECT_EQ(items[8].runID, "set-grounding");
  EXPECT_EQ(items[8].runtime, "\u2014");
  EXPECT_EQ(inboxShownRuns(items[8].runs).size(), 1u);
  EXPECT_EQ(items[0].evidence.size(), 3u);

  // Titles are taken by activity id; an activity table of three keeps the fourth title's own text.
  auto activity = EvaluationPreviewData::activity();
  // This edits a local copy of the activity table. The renamed entry was second before the swap,
  // and items[0] still shows its title, so position in the table does not matter.
  activity.pop_back();
  std::swap(activity[0], activity[1]);
  activity[0].title = "Renamed gate failure";
  const auto fromThree = InboxItem::makeAll(activity);
  EXPECT_EQ(fromThree[0].title, "Renamed gate failure");
  EXPECT_EQ(fromThree[1].title, "Replay run completed");
  EXPECT_EQ(fromThree[8].title, "New eval set promoted");
  // With no activity at all the item still has a title to show.
  EXPECT_EQ(InboxItem::makeAll({})[5].title, "Safety evaluator passed");
}

TEST(RunInboxDesign, SelectionAgeAndRunRules) {
  const auto items = InboxItem::makeAll();
  EXPECT_EQ(EvalLinearInboxVariant::selectedItem(items, "in-9")->id, "in-9");
  // An unknown id falls back to the first item. The result is a pointer and is null for an empty
  // list, so a caller must check it before reading the id.
  EXPECT_EQ(EvalLinearInboxVariant::selectedItem(items, "nope")->id, "in-1");
  EXPECT_EQ(EvalLinearInboxVariant::selectedItem({}, "in-1"), nullptr);
  EXPECT_EQ((EvalLinearInboxVariant{.items = {}}).makeState().selectedID, "");

  // Only digits followed by exactly one of s, m, h or d gain "ago". "queued" ends in d but has no
  // number, "m" lacks digits, "2x" has another unit and "2mm" has a letter too many, so these stay
  // as they are.
  for (const auto& [when, shown] : std::vector<std::pair<std::string, std::string>>{
           {"2m", "2m ago"}, {"19m", "19m ago"}, {"1h", "1h ago"}, {"30s", "30s ago"}, {"3d", "3d ago"}, {"queued", "queued"},
           {"", ""}, {"m", "m"}, {"2x", "2x"}, {"2mm", "2mm"}})
    EXPECT_EQ(inboxAgeText(when), shown) << when;

  EXPECT_NEAR(inboxScoreFill(0.71), 42.6, 1e-9);
  EXPECT_NEAR(inboxScoreFill(0.78), 46.8, 1e-9);
  EXPECT_EQ(inboxScoreFill(1.2), 60);
  // NaN fills this bar completely, unlike the run list's bar, which falls to its minimum of 2.
  // Rewriting the clamp can change this result, as comparisons with NaN are false.
  EXPECT_EQ(inboxScoreFill(std::nan("")), 60);
  EXPECT_EQ(inboxScoreFill(0), 0);
  EXPECT_EQ(inboxScoreText(0.71), "71");
  EXPECT_EQ(inboxScoreText(0), "0");
  EXPECT_EQ(inboxShownRuns(items[0].runs).size(), 2u);
  EXPECT_TRUE(inboxShownRuns({}).empty());
}

TEST(RunInboxDesign, ScreenPillsAndSelection) {
  // Comes before the harness in each screen test, so a test run on its own through a filter has
  // the application too.
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(EvalLinearInboxVariant{}), {1620, 940});
  for (const char* text : {"TODAY", "EARLIER", "12", "3 signals attached", "Reply or comment\u2026", "AI SUMMARY", "Linked runs",
                           "2m ago", "gpt-4.1-mini", "71", "78", "Send"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  // One link for each of the first item's three evidence entries, as that item is selected at the
  // start.
  EXPECT_EQ(h.findAllText("View trace \u2192").size(), 3u);

  const auto before = h.allTexts();
  EXPECT_TRUE(h.press("All"));
  EXPECT_TRUE(h.press("Snoozed"));
  EXPECT_EQ(h.allTexts(), before);  // the pills only move their highlight

  // The frame is looked up again on each tap, since choosing another item changes the texts on
  // screen.
  auto tap = [&](const char* text) {
    const auto f = h.findText(text).frame();
    h.click({f.x + f.width / 2, f.y + f.height / 2});
  };
  tap("from incident inc_2781 \u00b7 4 traces");
  EXPECT_TRUE(h.findText("set-grounding").exists());
  EXPECT_TRUE(h.findText("19m ago").exists());
  EXPECT_TRUE(h.findText("\u2014").exists());
  EXPECT_TRUE(h.findText("Promoted").exists());
  // 78 was on screen while the first item was selected, so its absence shows that the old detail
  // has gone.
  EXPECT_FALSE(h.findText("78").exists());  // one linked run

  // This item's age is the word "queued", so the meta line must print it without "ago".
  tap("Latency evaluator queued");
  EXPECT_TRUE(h.findText("run-8237").exists());
  EXPECT_FALSE(h.findText("queued ago").exists());
  EXPECT_EQ(h.findAllText("queued").size(), 2u);  // the row and the meta line
}

}  // namespace
}  // namespace skorvel::evalruns
