// The Evals page over the real application state: layout switch, board, inspector and search.
#include <gtest/gtest.h>

#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/TextDump.h"
#include "Platform/UI/Testing/ImageDifference.h"
#include "Skorvel/Components/RelativeClock.h"
#include "Skorvel/Pages/Evals/EvalLinearProductionRoute.h"
#include "Skorvel/Pages/Evals/EvalLinearWorkspaceVariant.h"
#include "Skorvel/Pages/Evals/EvalsStillPart.h"
#include "Skorvel/Pages/Evals/LinearWorkspaceCenter.h"
#include "Skorvel/Pages/Evals/LinearRunRow.h"
#include "Skorvel/Pages/Evals/LinearWorkspaceInspector.h"
#include "tests/Skorvel/Shell/ShellFixture.h"

namespace {

namespace ui = platform::ui;
using skorvel::EvalLinearWorkspaceState;

struct EvalsPage : shelltest::Fixture {
  std::unique_ptr<ui::test::Harness> harness(ui::Size size) {
    auto h = std::make_unique<ui::test::Harness>(wrap(ui::View(skorvel::EvalLinearProductionRoute{})), size);
    h->settle();
    return h;
  }
};

// The page's size in a window: the window less the sidebar (240) and the content frame's
// trailing inset (12), and less the tab bar above it and the assistant line below it.
ui::Size pageInWindow(double width, double height) { return {width - 252, height - 75}; }

// A text on screen whole, nothing of it cut off by a scroll view or the window, at or right of
// `minX` (the inspector's texts, where the board's column titles read the same).
std::optional<ui::VisibleText> shownWhole(ui::test::Harness& h, std::string_view text, double minX = 0) {
  for (const auto& entry : ui::visibleTexts(h.host()))
    if (entry.text == text && !entry.clipped && entry.frame.x >= minX && entry.frame.y + entry.frame.height <= h.host().size().height)
      return entry;
  return std::nullopt;
}

TEST(EvalsPageView, DemoWorkspaceShowsBoardGatesTrendAndInspector) {
  EvalsPage f;
  f.applyDemoData();
  auto hHolder = f.harness({1680, 1000});
  auto& h = *hHolder;
  for (const char* text : {"Evals", "Demo Release Gate", "TRIAGE", "IN PROGRESS", "QUEUED", "COMPLETED", "Quality gates",
                           "Trend", "QUALITY", "SUB-ISSUES", "ACTIVITY"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_TRUE(h.findTextContaining("snapshots").exists() || h.findText("No snapshots").exists());
  // A group's title is read with the count beside it.
  bool countedTitle = false;
  for (const auto& entry : ui::visibleTexts(h.host()))
    countedTitle = countedTitle || (entry.role == "label" && entry.text.starts_with("COMPLETED, "));
  EXPECT_TRUE(countedTitle);
  h.writePng("evals-demo-1680.png", 1);
}

TEST(EvalsPageView, NarrowWindowsShowTheCompactBoardBesideTheInspector) {
  EvalsPage f;
  f.applyDemoData();
  auto wideHolder = f.harness({1200, 900});
  auto& wide = *wideHolder;
  EXPECT_TRUE(wide.findText("Latency").exists());  // the regular table header
  EXPECT_FALSE(wide.findText("Result").exists());
  auto narrowHolder = f.harness({1199, 900});
  auto& narrow = *narrowHolder;
  EXPECT_TRUE(narrow.findText("Run").exists());
  EXPECT_TRUE(narrow.findText("Result").exists());
  // The inspector still stands beside the board, at its ideal width.
  const auto header = narrow.findText("Result").frame(), status = narrow.findText("Status").frame();
  EXPECT_GT(status.x, header.x + header.width);
  EXPECT_GE(status.x, 1199 - 320);
  EXPECT_LT(status.y, 300);
  narrow.writePng("evals-demo-1199.png", 1);
  // Only where the board would get less than its compact rows need do the panes stack: the page
  // in the smallest window (708 points wide) keeps them side by side.
  auto stackedHolder = f.harness({707, 700});
  auto& stacked = *stackedHolder;
  EXPECT_GT(stacked.findText("Status").frame().y, stacked.findText("Result").frame().y + 100);
}

// In the windows a user opens most (the default 1440x900 and smaller ones down to 1100x760) the
// inspector shows the selected run's rows, and at 1440x900 the gates under the board show too;
// the wheel over the inspector scrolls it and the board shows all four runs of the demo set.
TEST(EvalsPageView, NarrowWindowsShowTheRunsRowsTheGatesAndEveryRun) {
  EvalsPage f;
  f.applyDemoData();
  for (ui::Size window : {ui::Size{1440, 900}, ui::Size{1280, 800}, ui::Size{1100, 760}}) {
    SCOPED_TRACE(window.width);
    const ui::Size page = pageInWindow(window.width, window.height);
    auto hHolder = f.harness(page);
    auto& h = *hHolder;
    const double inspectorX = page.width - 340;
    for (const char* row : {"Status", "Score", "Latency"}) EXPECT_TRUE(shownWhole(h, row, inspectorX)) << row;
    if (window.width == 1440) {
      EXPECT_TRUE(shownWhole(h, "Quality gates"));
    }
    for (const char* run : {"Replay, Demo Release Gate, score 73", "Replay, Demo Release Gate, score 82",
                            "Replay, Demo Release Gate, score 0", "Replay, Demo Release Gate, score 96"})
      EXPECT_TRUE(shownWhole(h, run)) << run;

    const auto before = h.findText("Status").frame();
    h.scroll(before.center(), 0, 120);
    h.settle();
    EXPECT_LT(h.findText("Status").frame().y, before.y - 20);
  }
}

// In the smallest window the inspector's rows it cannot show at once come in under the wheel.
TEST(EvalsPageView, TheSmallestWindowScrollsTheInspectorToItsLastRow) {
  EvalsPage f;
  f.applyDemoData();
  const ui::Size page = pageInWindow(960, 600);
  auto h = f.harness(page);
  ASSERT_TRUE(shownWhole(*h, "Status", page.width - 340));
  const auto status = h->findText("Status").frame();
  for (int i = 0; i < 20 && !shownWhole(*h, "Select evidence 4: Runtime pin stability \u00B7 zolva.session"); ++i) {
    h->scroll(status.center(), 0, 60);
    h->settle();
  }
  EXPECT_TRUE(shownWhole(*h, "Select evidence 4: Runtime pin stability \u00B7 zolva.session"));
  EXPECT_TRUE(shownWhole(*h, "Post comment"));  // the composer stays under the sections
}

// Stacked under the board the inspector is a short band: its rows, sub-issues and composer come
// in under the wheel, and the gates and trend under the board's.
TEST(EvalsPageView, StackedPanesKeepEveryPartWithinReach) {
  EvalsPage f;
  f.applyDemoData();
  auto h = f.harness({707, 700});
  h->writePng("evals-demo-stacked.png", 1);
  ASSERT_TRUE(shownWhole(*h, "Status"));
  const auto status = h->findText("Status").frame();
  for (int i = 0; i < 30 && !shownWhole(*h, "Post comment"); ++i) {
    h->scroll(status.center(), 0, 60);
    h->settle();
  }
  EXPECT_TRUE(shownWhole(*h, "Post comment"));
  EXPECT_FALSE(shownWhole(*h, "Status"));  // scrolled away with the sections above it
  const auto board = h->findText("Result").frame();
  for (int i = 0; i < 30 && !shownWhole(*h, "Last 12d"); ++i) {
    h->scroll({board.x, board.y + 60}, 0, 60);
    h->settle();
  }
  EXPECT_TRUE(shownWhole(*h, "Quality gates") || shownWhole(*h, "Token increase"));
  EXPECT_TRUE(shownWhole(*h, "Last 12d"));
}

// The demo's run ids read whole in the table (its ID column widens to them) and in the inspector
// (under the status where the row beside it cannot hold them), at the page's width in a
// 1552-point window and a wider one; the column header stays over its cells.
TEST(EvalsPageView, RunIdsReadWholeWhereThereIsRoom) {
  EvalsPage f;
  f.applyDemoData();
  for (ui::Size size : {ui::Size{1312, 900}, ui::Size{1680, 1000}}) {
    SCOPED_TRACE(size.width);
    auto h = f.harness(size);
    const double idColumn = h->findText("ID").frame().x, evaluatorColumn = h->findText("Evaluator").frame().x;
    for (const char* id : {"DEMO-RUN-DEMO-RELEASE-GATE-LATEST", "DEMO-RUN-DEMO-RELEASE-GATE-WARNING", "DEMO-QUEUE-DEMO-RELEASE-GATE",
                           "DEMO-RUN-DEMO-RELEASE-GATE-GREEN"}) {
      const auto shown = h->findAllText(id);
      ASSERT_FALSE(shown.empty()) << id;
      for (const auto& text : shown) EXPECT_EQ(text.element()->node->drawnCutText(*text.element()), std::nullopt) << id;
      EXPECT_NEAR(shown.front().frame().x, idColumn, 1) << id;
    }
    const auto evaluators = h->findAllText("Replay");  // the four rows' evaluator, and the inspector's title
    EXPECT_EQ(std::ranges::count_if(evaluators, [&](const auto& e) { return std::abs(e.frame().x - evaluatorColumn) <= 1; }), 4);
  }
}

// The inspector's meta line reads whole at the page's width in the default windows (1440 and 1552
// points): a narrow inspector wraps it rather than cut the runtime out of its middle.
TEST(EvalsPageView, TheInspectorsMetaLineReadsWhole) {
  EvalsPage f;
  f.applyDemoData();
  for (ui::Size size : {ui::Size{1200, 860}, ui::Size{1312, 900}}) {
    SCOPED_TRACE(size.width);
    auto h = f.harness(size);
    const auto meta = h->findText("Started 2m ago \u00B7 CoreML \u00B7 llama-3.2-3b-coreml");
    ASSERT_TRUE(meta.exists());
    EXPECT_EQ(meta.element()->node->drawnCutText(*meta.element()), std::nullopt);
  }
}

// From the smallest window up (the page 708, 848 and 1188 points wide) the set's name, the board's
// summary lines and the sub-issue titles read whole: a summary gives way clause by clause and a
// long title goes on to a second line.
TEST(EvalsPageView, SummariesAndSubIssueTitlesReadWholeFromTheSmallestWindow) {
  EvalsPage f;
  f.applyDemoData();
  for (ui::Size size : {ui::Size{708, 526}, ui::Size{848, 760}, ui::Size{1188, 900}}) {
    SCOPED_TRACE(size.width);
    auto h = f.harness(size);
    std::size_t checked = 0;
    for (const auto& text : ui::visibleTexts(h->host())) {
      if (text.role != "text" || text.cutsOnPurpose) continue;
      if (!text.text.starts_with("4 visible") && !text.text.starts_with("Demo Release Gate") && !text.text.starts_with("Tool route accuracy"))
        continue;
      ++checked;
      EXPECT_EQ(text.drawnCut, std::nullopt) << text.text;
    }
    EXPECT_GE(checked, 3u);
  }
}

TEST(EvalsPageView, SearchWithoutMatchesShowsTheFilteredEmptyState) {
  EvalsPage f;
  f.applyDemoData();
  auto hHolder = f.harness({1440, 900});
  auto& h = *hHolder;
  auto field = h.find(ui::test::role::textField);
  ASSERT_TRUE(field.exists());
  h.click({field.frame().x + 5, field.frame().y + field.frame().height / 2});
  h.type("zzzz-no-such-run");
  h.settle();
  EXPECT_TRUE(h.findText("No runs match these filters").exists());
  EXPECT_TRUE(h.findText("0 visible \u00B7 grouped by status \u00B7 sorted by started").exists());
}

TEST(EvalsPageView, TheSnapshotIsBuiltOncePerChangeOfItsInputs) {
  using Route = skorvel::EvalLinearProductionRoute;
  EvalsPage f;
  f.applyDemoData();
  skorvel::RelativeClock clock;
  ui::test::Harness h(f.wrap(ui::View(Route{})).environment(clock), {1440, 900});
  h.settle();
  const auto built = Route::snapshotBuildCount();

  // A hover, a keystroke that keeps the same first run, and the Ctrl-F focus reuse it.
  auto row = h.findText("Replay");
  ASSERT_TRUE(row.exists());
  h.hover(row.frame().center());
  h.unhover();
  auto field = h.find(ui::test::role::textField);
  ASSERT_TRUE(field.exists());
  h.click({field.frame().x + 5, field.frame().y + field.frame().height / 2});
  h.type("replay");
  h.key(ui::KeyEquivalent('f'), ui::EventModifiers::command);
  h.settle();
  EXPECT_TRUE(h.findTextContaining("visible").exists());
  EXPECT_EQ(Route::snapshotBuildCount(), built);

  // A change of a set, the relative clock's tick and the receiver's texts each build it once.
  auto& evals = f.app.evaluations();
  skorvel::EvalGateConfig gates;
  gates.maxTierDropBands = 5;
  evals.updateEvalSetGateConfig(*evals.selectedEvalSetID(), gates);
  h.settle();
  EXPECT_EQ(Route::snapshotBuildCount(), built + 1);
  EXPECT_TRUE(h.findText("Allowed drop 5 bands from baseline").exists());
  clock.setTick(1);
  h.settle();
  EXPECT_EQ(Route::snapshotBuildCount(), built + 2);
  evals.isEvalQueuePaused = true;
  h.settle();
  EXPECT_EQ(Route::snapshotBuildCount(), built + 3);
  EXPECT_TRUE(h.findLabel("Resume eval queue").exists() || h.findText("Resume eval queue").exists());
}

TEST(EvalsPageView, AKeystrokeOrAGateEditBuildsOnlyThePanesItChanges) {
  EvalsPage f;
  f.applyDemoData();
  auto hHolder = f.harness({1440, 900});
  auto& h = *hHolder;
  auto field = h.find(ui::test::role::textField);
  ASSERT_TRUE(field.exists());
  h.click({field.frame().x + 5, field.frame().y + field.frame().height / 2});
  h.settle();
  const auto shown = h.findTextContaining("visible").text();
  const auto before = skorvel::evalsstill::bodyCount.load();

  // Every run's suite holds an "e": the rows stay, so no pane is built again.
  h.type("e");
  h.settle();
  EXPECT_EQ(h.findTextContaining("visible").text(), shown);
  EXPECT_EQ(skorvel::evalsstill::bodyCount.load(), before);

  // A gate edit changes the gates panel only; the counters above the table follow it.
  auto& evals = f.app.evaluations();
  skorvel::EvalGateConfig gates;
  gates.maxTierDropBands = 5;
  evals.updateEvalSetGateConfig(*evals.selectedEvalSetID(), gates);
  h.settle();
  EXPECT_EQ(skorvel::evalsstill::bodyCount.load(), before + 1);
  EXPECT_TRUE(h.findText("Allowed drop 5 bands from baseline").exists());

  // A query that drops rows builds the table and the summary line again.
  h.type("zzzz");
  h.settle();
  EXPECT_TRUE(h.findText("No runs match these filters").exists());
  EXPECT_GT(skorvel::evalsstill::bodyCount.load(), before + 1);
}

TEST(EvalsPageView, KeptPanesPaintWhatADirectPaintShows) {
  for (ui::Size size : {ui::Size{1440, 900}, ui::Size{1100, 900}}) {
    EvalsPage f;
    f.applyDemoData();
    auto hHolder = f.harness(size);
    auto& h = *hHolder;
    const QImage direct = h.render(1);
    const auto made = ui::keptPicturesMade();
    (void)h.render(1);  // the same picture twice: the panes keep theirs
    const QImage kept = h.render(1);
    EXPECT_GT(ui::keptPicturesMade(), made) << size.width;
    EXPECT_LE(ui::test::largestChannelDifference(direct, kept), 1) << size.width;
  }
}

TEST(EvalsPageView, ABoardOfManyRunsMakesOnlyTheRowsOnShow) {
  EvalsPage f;
  skorvel::EvalArtifacts artifacts;
  skorvel::EvalSet set;
  set.id = "big";
  set.name = "Big Set";
  skorvel::EvalItem item;
  item.id = "big-item";
  set.items = {item};
  artifacts.sets = {set};
  const double now = platform::foundation::currentDate();
  for (int i = 0; i < 300; ++i) {
    skorvel::EvalRun run;
    run.id = fmt::format("run-{:03}", i);
    run.evalSetID = "big";
    run.startedAt = now - 100 - i;
    run.completedAt = run.startedAt + 1;
    artifacts.runs.push_back(run);
  }
  f.app.evaluations().applyDemoArtifacts(artifacts);
  auto h = f.harness({1440, 900});
  EXPECT_TRUE(h->findText("300 visible · grouped by status · sorted by started").exists());
  EXPECT_TRUE(h->findText("RUN-000").exists());
  EXPECT_FALSE(h->findText("RUN-299").exists());  // far below the fold: not made
  // Rows keep their table height, so the list scrolls to its last row.
  auto first = h->findText("RUN-000").frame();
  auto second = h->findText("RUN-001").frame();
  EXPECT_DOUBLE_EQ(second.y - first.y, skorvel::EvalRunTable::rowHeight + 2);
  for (int i = 0; i < 40 && !h->findText("RUN-299").exists(); ++i) h->scroll(first.center(), 0, 400);
  EXPECT_TRUE(h->findText("RUN-299").exists());
}

TEST(EvalsPageView, EmptyApplicationShowsNoEvalSets) {
  EvalsPage f;
  auto hHolder = f.harness({1440, 900});
  auto& h = *hHolder;
  EXPECT_TRUE(h.findText("No eval sets").exists());
  EXPECT_TRUE(h.findText("NO-RUN").exists());
  EXPECT_TRUE(h.findText("Started n/a \u00B7 n/a \u00B7 n/a").exists());
  EXPECT_TRUE(h.findText("Backlog").exists());
}

TEST(EvalsPageView, ModelInitialsAndTints) {
  using I = skorvel::LinearWorkspaceInspector;
  EXPECT_EQ(I::modelInitials("gpt-4o"), "GP");
  EXPECT_DOUBLE_EQ(I::assigneeTintOpacity("gpt-4o"), 0.14);
  EXPECT_EQ(I::modelInitials("llama3.2:3b"), "LL");
  EXPECT_DOUBLE_EQ(I::assigneeTintOpacity("llama3.2:3b"), 0.10);
  EXPECT_EQ(I::modelInitials("qwen2.5-coder"), "QW");
  EXPECT_DOUBLE_EQ(I::assigneeTintOpacity("qwen2.5-coder"), 0.12);
  EXPECT_EQ(I::modelInitials("-mini"), "MI");
  EXPECT_EQ(I::modelInitials("---"), "AI");
  EXPECT_EQ(I::modelInitials(""), "AI");
  EXPECT_DOUBLE_EQ(I::assigneeTintOpacity(""), 0.08);
}

TEST(EvalsPageView, TrendChangeAndSortOrders) {
  using C = skorvel::LinearWorkspaceCenter;
  auto [down, downGood] = C::trendChange({0.80, 0.70, 0.60});
  EXPECT_NEAR(down, -25.0, 1e-9);
  EXPECT_FALSE(downGood);
  EXPECT_EQ(C::trendChange({0.5}), std::make_pair(0.0, true));
  EXPECT_EQ(C::trendChange({0.0, 0.5}), std::make_pair(0.0, true));

  EvalLinearWorkspaceState s;
  auto row = [](std::string id, double score, int issues) {
    EvalLinearWorkspaceState::RunRow r;
    r.id = std::move(id);
    r.score = score;
    r.issues = issues;
    return r;
  };
  s.runs = {row("a", 0.5, 1), row("b", 0.9, 0), row("c", 0.5, 3), row("d", std::nan(""), 3)};
  auto ids = [&](skorvel::EvalLinearSortOrder order) {
    std::string out;
    for (const auto& r : C::visibleRuns(s, "", order)) out += r.id;
    return out;
  };
  EXPECT_EQ(ids(skorvel::EvalLinearSortOrder::started), "abcd");
  EXPECT_EQ(ids(skorvel::EvalLinearSortOrder::score), "bacd");
  EXPECT_EQ(ids(skorvel::EvalLinearSortOrder::issues), "cdab");
}

}  // namespace
