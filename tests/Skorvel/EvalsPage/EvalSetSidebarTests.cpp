// The eval-set rail of the Evals workspace built with its global sidebar: its rows in order at the
// leading edge, the highlight shared by the two "active" rows, a tap on a set selecting it through
// the actions, the hover header, and no rail in the compact layout or the production route.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QColor>
#include <QImage>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Skorvel/Pages/Evals/EvalLinearWorkspaceVariant.h"
#include "Skorvel/Pages/Evals/LinearWorkspaceSidebar.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using ui::test::Found;
using ui::test::Harness;

// The actions the rail could call, counted.
struct Calls {
  // Keeps the ids in call order with repeats; an empty optional would be recorded too.
  std::vector<std::optional<std::string>> selectSet;
  int other = 0;
};

// Starts from the preview actions and replaces the callbacks the tests watch. The lambdas share
// ownership of the counters, so those live as long as any copy of the actions.
EvalLinearWorkspaceActions countingActions(const std::shared_ptr<Calls>& calls) {
  auto actions = EvalLinearWorkspaceActions::preview();
  actions.selectSet = [calls](std::optional<std::string> id) { calls->selectSet.push_back(std::move(id)); };
  actions.selectRun = [calls](std::optional<std::string>) { ++calls->other; };
  actions.selectItem = [calls](std::optional<std::string>) { ++calls->other; };
  actions.startRun = actions.pauseQueue = actions.resumeQueue = [calls] { ++calls->other; };
  return actions;
}

// The workspace as the design playground builds it, over a snapshot that follows selectSet as the
// production route's rebuilt snapshot does.
struct SelectingWorkspace {
  std::shared_ptr<Calls> calls;
  struct State {
    // The id of Release Gate in the preview snapshot, so that row is the selected one at the
    // start.
    std::optional<std::string> selectedSetID = "release";
  };
  ui::View body(State& s, ui::Context& ctx) const {
    // This handle is captured by the action below, which runs after the build has returned and so
    // should not lean on the reference s.
    auto st = ctx.state(s);
    auto snapshot = EvalLinearWorkspaceState::preview();
    snapshot.selectedSetID = s.selectedSetID;
    auto actions = countingActions(calls);
    // Overrides the counting version: it records the id and also writes it to the state, which
    // rebuilds the body with a snapshot selecting that set. Without the write the highlight would
    // stay on the old row.
    actions.selectSet = [st, calls = calls](std::optional<std::string> id) {
      calls->selectSet.push_back(id);
      st.update([id](State& v) { v.selectedSetID = id; });
    };
    return ui::View(EvalLinearWorkspaceVariant{std::make_shared<const EvalLinearWorkspaceState>(std::move(snapshot)),
                                               std::move(actions), true});
  }
};

// Looks at the found element and up to three of its parents, since the trait may sit on the row
// around the labelled element. The limit keeps a selected container further up from counting. A
// null element gives false.
bool isSelected(const Found& f) {
  int depth = 0;
  for (ui::Element* x = f.element(); x && depth < 4; x = x->parent, ++depth)
    if (auto* a = x->node->accessibility(); a && std::ranges::count(a->traits, "selected")) return true;
  return false;
}

// The order here is the order of highlightedNav's answer, so "Active runs" comes before "Active"
// in the expected lists.
const char* const kNavLabels[] = {"Inbox",  "My runs",   "Active runs",   "Triage",     "Active",     "Backlog",
                                  "Done",   "By status", "By evaluator", "Failures only", "Drift watch"};

// The labels of the navigation rows that are highlighted.
std::vector<std::string> highlightedNav(Harness& h) {
  std::vector<std::string> out;
  for (const char* label : kNavLabels)
    if (auto row = h.findLabel(label); row.exists() && isSelected(row)) out.push_back(label);
  return out;
}

class EvalSetSidebar : public ::testing::Test {
 protected:
  // Runs before each test's body, so the application is there before the first harness is built.
  EvalSetSidebar() { ui::test::ensureApplication(); }
  std::shared_ptr<Calls> calls = std::make_shared<Calls>();
  Harness workspace(ui::Size size) { return Harness(ui::View(SelectingWorkspace{calls}), size); }
};

TEST_F(EvalSetSidebar, RowsAndSectionsStandInOrderAtTheLeadingEdge) {
  Harness h = workspace({1600, 1000});
  const std::vector<std::string> expected{"Inbox",          "My runs",
                                          "Active runs",    "EVALS",
                                          "Triage",         "Active",
                                          "Backlog",        "Done",
                                          "EVAL SETS",      "Release Gate, failed, 18 runs",
                                          "Safety Regression, running, 7 runs", "Tool Use Accuracy, passed, 12 runs",
                                          "Grounding, queued, 4 runs",          "Latency Budget, failed, 21 runs",
                                          "VIEWS",          "By status",
                                          "By evaluator",   "Failures only",
                                          "Drift watch"};
  double lastY = 0;
  for (const auto& text : expected) {
    Found f = h.findLabel(text);
    // Rows are found by accessibility label; an entry without one, such as a section heading, is
    // found by its drawn text.
    if (!f.exists()) f = h.findText(text);
    ASSERT_TRUE(f.exists()) << text;
    const auto frame = f.frame();
    // Strictly below the entry before it, so two entries on one line or out of order fail.
    EXPECT_GT(frame.y, lastY) << text;
    EXPECT_GE(frame.x, 0) << text;
    EXPECT_LE(frame.x + frame.width, LinearWorkspaceSidebar::width) << text;
    lastY = frame.y;
  }
  // The rail's picture is kept while the workspace re-renders; hovering still reaches its rows.
  h.hover(h.findText("EVALS").frame().center());
  h.advanceSeconds(0.3);
  EXPECT_TRUE(h.findLabel("Add to evals").exists());
  // The board starts right of the rail and its 8-point gap.
  EXPECT_GE(h.findLabel("Selected eval set: Release Gate").frame().x, LinearWorkspaceSidebar::width + 8);
  // The badges are fixed, whatever the snapshot counts.
  auto trailingText = [&h](const char* row) {
    // A badge belongs to the row whose frame holds the badge's centre. Both digits are tried and
    // joined, so a row showing both would read "34" and fail.
    const auto frame = h.findLabel(row).frame();
    std::string found;
    for (const char* badge : {"3", "4"})
      for (const Found& f : h.findAllText(badge))
        if (frame.contains(f.frame().center())) found += badge;
    return found;
  };
  EXPECT_EQ(trailingText("Inbox"), "3");
  EXPECT_EQ(trailingText("Triage"), "3");
  EXPECT_EQ(trailingText("Active"), "4");
  for (const char* row : {"My runs", "Active runs", "Backlog", "Done", "By status", "Drift watch"})
    EXPECT_EQ(trailingText(row), "") << row;
}

TEST_F(EvalSetSidebar, TheTwoActiveRowsShareTheHighlightAndAViewRowTakesItAlone) {
  Harness h = workspace({1600, 1000});
  // One string holds the highlight, and both rows answer to the same value, so they light up
  // together.
  EXPECT_EQ(highlightedNav(h), (std::vector<std::string>{"Active runs", "Active"}));
  h.click(h.findLabel("By status").frame().center());
  h.settle();
  EXPECT_EQ(highlightedNav(h), (std::vector<std::string>{"By status"}));
  // Moving the highlight acts on nothing and leaves the selected set as it was.
  EXPECT_TRUE(calls->selectSet.empty());
  EXPECT_EQ(calls->other, 0);
  EXPECT_TRUE(isSelected(h.findLabel("Release Gate, failed, 18 runs")));
  h.click(h.findLabel("Active").frame().center());
  h.settle();
  EXPECT_EQ(highlightedNav(h), (std::vector<std::string>{"Active runs", "Active"}));
}

TEST_F(EvalSetSidebar, ATapOnASetSelectsItThroughTheActions) {
  Harness h = workspace({1600, 1000});
  // Moves the highlight off its starting rows first, so the check after the set's tap can tell an
  // untouched highlight from one that was reset.
  h.click(h.findLabel("By evaluator").frame().center());
  h.settle();
  h.click(h.findLabel("Tool Use Accuracy, passed, 12 runs").frame().center());
  h.settle();
  EXPECT_EQ(calls->selectSet, (std::vector<std::optional<std::string>>{"tool"}));
  EXPECT_TRUE(isSelected(h.findLabel("Tool Use Accuracy, passed, 12 runs")));
  EXPECT_FALSE(isSelected(h.findLabel("Release Gate, failed, 18 runs")));
  EXPECT_EQ(highlightedNav(h), (std::vector<std::string>{"By evaluator"}));  // untouched by the set's tap
  // The selected set once more: asked again all the same.
  h.click(h.findLabel("Tool Use Accuracy, passed, 12 runs").frame().center());
  h.settle();
  EXPECT_EQ(calls->selectSet, (std::vector<std::optional<std::string>>{"tool", "tool"}));
  const auto hint = h.findLabel("Tool Use Accuracy, passed, 12 runs").accessibilityHint();
  EXPECT_EQ(hint.value_or(""), "Select eval set");
}

TEST_F(EvalSetSidebar, OnlyTheRegularLayoutOfTheDesignShowsTheRail) {
  struct Case {
    ui::Size size;
    bool globalSidebar;
    bool rail;
  };
  // The rail needs both the flag and enough width: 1440 shows it, 1439 does not, and 1600 without
  // the flag does not either.
  for (const Case c : {Case{{1600, 1000}, true, true}, Case{{1440, 900}, true, true}, Case{{1439, 900}, true, false},
                       Case{{1280, 800}, true, false}, Case{{700, 900}, true, false}, Case{{1600, 1000}, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.size.width << (c.globalSidebar ? " with" : " without") << " the global sidebar");
    Harness h(ui::View(EvalLinearWorkspaceVariant{
                  std::make_shared<const EvalLinearWorkspaceState>(EvalLinearWorkspaceState::preview()),
                  countingActions(calls), c.globalSidebar}),
              c.size);
    for (const char* text : {"Inbox", "EVAL SETS", "Drift watch"}) EXPECT_EQ(h.findTextContaining(text).exists(), c.rail) << text;
    EXPECT_EQ(h.findLabel("Release Gate, failed, 18 runs").exists(), c.rail);
  }
}

// The rail alone, over a snapshot of the test's choosing.
struct Rail {
  EvalLinearWorkspaceState snapshot;
  std::string nav = "active";
  // Separate from the fixture's counters, so tests that use Rail check rail.calls.
  std::shared_ptr<Calls> calls = std::make_shared<Calls>();
  ui::View view() {
    // The binding writes straight into nav, so a tap shows up there; the Rail must therefore
    // outlive the harness drawn from it. The snapshot is copied here, so later changes to it do
    // not reach the view.
    return ui::View(LinearWorkspaceSidebar{std::make_shared<const EvalLinearWorkspaceState>(snapshot),
                                           countingActions(calls), ui::Binding<std::string>::of(nav)});
  }
};

// The name, status and run count make up the row's label; the values not taken as parameters are
// fixed fillers.
EvalLinearWorkspaceState::EvalSetRow setRow(std::string id, std::string name, EvalLinearStatus status, int runs) {
  return {std::move(id), std::move(name), "detail", status, runs, 2, 0.5};
}

TEST_F(EvalSetSidebar, NoSetIsHighlightedWithoutAMatchingSelection) {
  // Nothing selected, then an id that no set carries.
  for (std::optional<std::string> selected : {std::optional<std::string>(), std::optional<std::string>("gone")}) {
    Rail rail;
    rail.snapshot.evalSets = {setRow("a", "Alpha", EvalLinearStatus::passed, 1), setRow("b", "Beta", EvalLinearStatus::failed, 2)};
    rail.snapshot.selectedSetID = selected;
    Harness h(rail.view(), {224, 900});
    EXPECT_FALSE(isSelected(h.findLabel("Alpha, passed, 1 runs"))) << selected.value_or("none");
    EXPECT_FALSE(isSelected(h.findLabel("Beta, failed, 2 runs"))) << selected.value_or("none");
  }
}

TEST_F(EvalSetSidebar, WithoutSetsTheHeaderStaysAndALongNameKeepsToItsLine) {
  Rail empty;
  Harness bare(empty.view(), {224, 900});
  const auto header = bare.findText("EVAL SETS").frame();
  const auto views = bare.findText("VIEWS").frame();
  EXPECT_NEAR(views.y - header.y, header.height + 16, 6);  // nothing between the header and the next section

  Rail rail;
  rail.snapshot.evalSets = {setRow("n", "Nightly", EvalLinearStatus::running, 0),
                            setRow("l", "A very long evaluation set name that cannot fit the rail", EvalLinearStatus::queued, 128)};
  Harness h(rail.view(), {224, 900});
  EXPECT_TRUE(h.findLabel("Nightly, running, 0 runs").exists());
  const auto row = h.findLabel("A very long evaluation set name that cannot fit the rail, queued, 128 runs").frame();
  const auto count = h.findText("128").frame();
  // The count must stay inside the row however long the name is, with its right edge within the
  // last 12 points.
  EXPECT_LE(count.x + count.width, row.x + row.width);
  EXPECT_GT(count.x + count.width, row.x + row.width - 12);  // at the trailing edge, less the padding
  // The count shares the row's middle to within one point, and the row is at most 30 high, so the
  // long name has not wrapped.
  EXPECT_NEAR(count.y + count.height / 2, row.y + row.height / 2, 1);
  EXPECT_LE(row.height, 30);
}

// How much lighter than the rail's backdrop a rectangle is drawn.
double ink(Harness& h, ui::Rect r) {
  // Scale 1 makes one pixel of the image one point of the layout, so the frame's coordinates can
  // be used as they are.
  const QImage image = h.render(1);
  // The backdrop is sampled 30 pixels left of the rectangle at half its height, so the rectangle
  // needs that much plain rail beside it.
  const QColor base = image.pixelColor(int(r.x) - 30, int(r.y + r.height / 2));
  // Sums the brightness gained per pixel; darker pixels add 0 instead of cancelling lighter ones.
  // A 10 by 10 area that is 0.2 lighter throughout gives 20.
  double sum = 0;
  for (int y = int(r.y); y < int(r.y + r.height); ++y)
    for (int x = int(r.x); x < int(r.x + r.width); ++x) sum += std::max(0.0, double(image.pixelColor(x, y).valueF() - base.valueF()));
  return sum;
}

TEST_F(EvalSetSidebar, HoveringASectionHeaderShowsAnAddGlyphThatDoesNothing) {
  ui::EnvironmentValues env;
  env.reduceMotion = true;  // the header's glyph fades all the same
  Rail rail;
  rail.snapshot = EvalLinearWorkspaceState::preview();
  Harness h(rail.view(), {224, 900}, env);
  EXPECT_FALSE(h.findLabel("Add to eval sets").exists());
  h.hover(h.findText("EVAL SETS").frame().center());
  // Short enough to catch the glyph mid-fade; the further 0.3 seconds below let it finish.
  h.advanceSeconds(0.05);
  ASSERT_TRUE(h.findLabel("Add to eval sets").exists());
  const double fading = ink(h, h.findLabel("Add to eval sets").frame());
  h.advanceSeconds(0.3);
  const double shown = ink(h, h.findLabel("Add to eval sets").frame());
  // Between a tenth and nine tenths of the final brightness, so the glyph neither waits nor pops
  // in at once. Were nothing drawn, shown would be 0 and no value could pass both checks.
  EXPECT_GT(fading, 0.1 * shown);
  EXPECT_LT(fading, 0.9 * shown);
  // The other heading stays bare: hovering one does not light the rest.
  EXPECT_FALSE(h.findLabel("Add to evals").exists());
  h.click(h.findLabel("Add to eval sets").frame().center());
  h.settle();
  EXPECT_TRUE(rail.calls->selectSet.empty());
  EXPECT_EQ(rail.nav, "active");
  h.hover(h.findText("VIEWS").frame().center());
  h.advanceSeconds(0.3);
  EXPECT_TRUE(h.findLabel("Add to views").exists());
}

TEST_F(EvalSetSidebar, ANavigationTapWritesOnlyTheHighlight) {
  Rail rail;
  rail.snapshot = EvalLinearWorkspaceState::preview();
  Harness h(rail.view(), {224, 900});
  h.click(h.findLabel("Drift watch").frame().center());
  // The binding is written within the click itself, so no settle is needed before reading it.
  EXPECT_EQ(rail.nav, "v-drift");
  EXPECT_TRUE(rail.calls->selectSet.empty());
  // The set's tap reports through the actions and leaves nav alone; the snapshot here is fixed, so
  // the drawn selection does not follow.
  h.click(h.findLabel("Grounding, queued, 4 runs").frame().center());
  EXPECT_EQ(rail.nav, "v-drift");
  EXPECT_EQ(rail.calls->selectSet, (std::vector<std::optional<std::string>>{"grounding"}));
}

}  // namespace
}  // namespace skorvel
