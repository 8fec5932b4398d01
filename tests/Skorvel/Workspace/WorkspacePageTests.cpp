// The production Workspace page: its table, its inspector and the selection they share.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Pages/Workspace/WorkspaceProductionViews.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelDeployVariant.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelPalette.h"

using namespace skorvel;
namespace ui = platform::ui;
using ui::test::Harness;

namespace {

AppSessionSnapshot twoWorkspaces() {
  AppSessionSnapshot s;
  s.email = "ada@example.com";
  s.workspaces = {{"ws-a", "Alpha Team", "alpha-team", WorkspaceEntitlementTier::pro},
                  {"ws-b", "Beta Lab", "beta-lab", WorkspaceEntitlementTier::enterprise}};
  s.selectedWorkspaceID = "ws-a";
  return s;
}

ui::Color foregroundOf(const ui::test::Found& f) { return f.element()->env->foregroundColor(); }

TEST(WorkspacePage, EmptyTableShowsItsEmptyState) {
  Harness h(ui::View(WorkspaceProductionTable{{}, "", std::nullopt, {}, {}}), {900, 500});
  EXPECT_TRUE(h.findText("Deployments").exists());
  EXPECT_TRUE(h.findText("0").exists());
  EXPECT_TRUE(h.findText("production").exists());
  EXPECT_TRUE(h.findText("Environment").exists());
  EXPECT_TRUE(h.findText("No workspaces match this filter.").exists());
  EXPECT_TRUE(h.findText("Clear the search or switch back to All.").exists());
}

// With no row on show the table says why: nobody is signed in, the session lists no workspace, or
// the filter hides them all. Only the last speaks of a filter.
TEST(WorkspacePage, TheEmptyTableSaysWhyNoRowShows) {
  AppSessionSnapshot noWorkspaces = twoWorkspaces();
  noWorkspaces.workspaces.clear();
  noWorkspaces.selectedWorkspaceID.clear();
  struct Case {
    const char* name;
    std::optional<AppSessionSnapshot> session;
    const char* chip;  // pressed before looking, or none
    const char* title;
    const char* detail;
  };
  const Case cases[] = {
      {"nobody signed in", std::nullopt, nullptr, "No workspaces to show.", "Not signed in."},
      {"nobody signed in, a status chosen", std::nullopt, "Error", "No workspaces to show.", "Not signed in."},
      {"a session without workspaces", noWorkspaces, nullptr, "No workspaces to show.", "This session lists no workspaces."},
      {"the status hides every workspace", twoWorkspaces(), "Error", "No workspaces match this filter.",
       "Clear the search or switch back to All."},
  };
  for (const auto& c : cases) {
    Harness h(ui::View(WorkspaceVercelDeployVariant{false, c.session, std::nullopt, {}}), {1440, 900});
    if (c.chip) {
      ASSERT_TRUE(h.press(c.chip)) << c.name;
    }
    EXPECT_TRUE(h.findText(c.title).exists()) << c.name;
    EXPECT_TRUE(h.findText(c.detail).exists()) << c.name;
    for (const char* other : {"No workspaces to show.", "Not signed in.", "This session lists no workspaces.",
                              "No workspaces match this filter.", "Clear the search or switch back to All."})
      if (std::string_view(other) != c.title && std::string_view(other) != c.detail) {
        EXPECT_FALSE(h.findText(other).exists()) << c.name << ": " << other;
      }
  }
}

// With nobody signed in the inspector shows no figure it does not know and speaks of no session.
TEST(WorkspacePage, WithNobodySignedInTheInspectorSaysWhatHolds) {
  Harness h(ui::View(WorkspaceVercelDeployVariant{false, std::nullopt, std::nullopt, {}}), {1440, 900});
  const auto devices = h.findText("Active devices").frame();
  const auto figure = h.findText("\u2014");
  ASSERT_TRUE(figure.exists());
  EXPECT_NEAR(figure.frame().midY(), devices.midY(), 2);
  EXPECT_TRUE(h.findText("Nobody is signed in, so no member roster is shown.").exists());
  EXPECT_FALSE(h.findText("No member roster is available in the local desktop session.").exists());
}

// The status line under the workspace's name takes a colour that agrees with its word.
TEST(WorkspacePage, TheStatusLineColourAgreesWithItsWord) {
  struct Case {
    const char* name;
    std::optional<AppSessionSnapshot> session;
    const char* word;
    ui::Color colour;
  };
  const Case cases[] = {{"nobody signed in", std::nullopt, "Unavailable", WorkspaceVercelPalette::textMuted},
                        {"a selected workspace", twoWorkspaces(), "Ready", WorkspaceVercelPalette::green}};
  for (const auto& c : cases) {
    Harness h(ui::View(WorkspaceVercelDeployVariant{false, c.session, std::nullopt, {}}), {1440, 900});
    // In the inspector the status line stands above the "Status" property, which shows the same
    // word in `text`.
    std::optional<ui::test::Found> statusLine;
    for (const auto& f : h.findAllText(c.word))
      if (f.frame().minX() > 1440 - WorkspaceVercelDeployVariant::inspectorWidth &&
          (!statusLine || f.frame().y < statusLine->frame().y))
        statusLine = f;
    ASSERT_TRUE(statusLine) << c.name;
    EXPECT_EQ(foregroundOf(*statusLine), c.colour) << c.name;
  }
}

TEST(WorkspacePage, ClickingBetweenCellsSelectsAndTheBadgeMoves) {
  std::vector<std::string> chosen;
  Harness h(ui::View(WorkspaceVercelDeployVariant{false, twoWorkspaces(), std::nullopt,
                                                  [&](const std::string& id) { chosen.push_back(id); }}),
            {1400, 800});
  ASSERT_EQ(h.findAllText("Current").size(), 1u);
  const auto alphaBadge = h.findText("Current").frame();
  const auto beta = h.findText("Beta Lab").frame();
  EXPECT_GT(beta.y, alphaBadge.y);
  // The region column of Beta's row is empty space at x = 700 between two cells.
  h.click({700, beta.midY()});
  EXPECT_EQ(chosen, (std::vector<std::string>{"ws-b"}));
  ASSERT_EQ(h.findAllText("Current").size(), 1u);
  EXPECT_NEAR(h.findText("Current").frame().midY(), beta.midY(), 12);
  // The inspector still follows the session's workspace until the session changes.
  EXPECT_TRUE(h.findText("ws-a").exists());
}

TEST(WorkspacePage, HoverReportsTheRowAndItsLeaving) {
  std::vector<std::optional<std::string>> hovers;
  const AppSessionSnapshot signedIn = twoWorkspaces();
  const auto snapshot = WorkspaceProductionSnapshot::make(&signedIn, nullptr);
  Harness h(ui::View(WorkspaceProductionTable{snapshot.rows, "ws-a", std::nullopt, {},
                                              [&](std::optional<std::string> id) { hovers.push_back(id); }}),
            {900, 500});
  const auto beta = h.findText("Beta Lab").frame();
  h.hover(ui::Point{400, beta.midY()});
  h.hover(ui::Point{400, 490});
  ASSERT_GE(hovers.size(), 2u);
  EXPECT_EQ(hovers.front(), std::optional<std::string>("ws-b"));
  EXPECT_EQ(hovers.back(), std::nullopt);
}

TEST(WorkspacePage, InspectorPlaceholdersWithoutASession) {
  Harness h(ui::View(WorkspaceProductionInspector{WorkspaceProductionSnapshot::make(nullptr, nullptr), std::nullopt, false}),
            {330, 900});
  for (const char* text : {"?", "No workspace selected", "NONE", "missing workspace", "Unavailable", "not synced", "none",
                           "Unknown", "0 visible", "Nobody is signed in, so no member roster is shown.",
                           "No remote workspace activity has been loaded by this desktop route."})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_EQ(WorkspaceProductionInspector::workspaceInitial(WorkspaceSummary{"x", "dava", "d"}), "d");
  EXPECT_EQ(WorkspaceProductionInspector::workspaceInitial(WorkspaceSummary{"x", "e\xCC\x81t", "d"}), "e\xCC\x81");
}

TEST(WorkspacePage, SignedInShowsTheCurrentWorkspaceAndItsPlan) {
  WorkspaceEntitlements entitlements;
  entitlements.plan.displayName = "Growth";
  entitlements.hostedIngest = true;
  entitlements.usage.includedDeviceAllowance = 5000;
  Harness h(ui::View(WorkspaceVercelDeployVariant{false, twoWorkspaces(), entitlements, {}}), {1400, 800});
  EXPECT_TRUE(h.findText("PRO").exists());
  EXPECT_TRUE(h.findText("Growth").exists());
  EXPECT_TRUE(h.findText("Hosted ingest enabled").exists());
  EXPECT_TRUE(h.findText("5.0K included").exists());
  EXPECT_TRUE(h.findText("1 visible").exists());
  // The filter chips count the rows they keep.
  ASSERT_TRUE(h.press("Ready"));
  EXPECT_FALSE(h.findText("Beta Lab").exists());
}

TEST(WorkspacePage, TheLiveDotGlowsWithThePulse) {
  const auto rest = WorkspaceProductionInspector::liveDotGlow(false, WorkspaceVercelPalette::green);
  const auto lit = WorkspaceProductionInspector::liveDotGlow(true, WorkspaceVercelPalette::green);
  EXPECT_NEAR(rest.color.alpha, 0.2, 1e-6);
  EXPECT_EQ(rest.radius, 1);
  EXPECT_NEAR(lit.color.alpha, 0.55, 1e-6);
  EXPECT_EQ(lit.radius, 3);
}

TEST(WorkspacePage, ANarrowTableGivesUpRegionAndUpdatedBeforeTheName) {
  const AppSessionSnapshot signedIn = twoWorkspaces();
  const auto snapshot = WorkspaceProductionSnapshot::make(&signedIn, nullptr);
  Harness wide(ui::View(WorkspaceProductionTable{snapshot.rows, "ws-a", std::nullopt, {}, {}}), {900, 400});
  EXPECT_TRUE(wide.findText("Region").exists());
  EXPECT_TRUE(wide.findText("Updated").exists());
  Harness narrow(ui::View(WorkspaceProductionTable{snapshot.rows, "ws-a", std::nullopt, {}, {}}), {620, 400});
  EXPECT_FALSE(narrow.findText("Region").exists());
  EXPECT_FALSE(narrow.findText("Updated").exists());
  EXPECT_GT(narrow.findText("Beta Lab").frame().width, 40);
}

// In the table a 1100-point window leaves (500 points), the narrow columns shrink to their titles
// and the names read whole, the current one's badge beside it.
TEST(WorkspacePage, ANarrowTableKeepsTheNamesWhole) {
  const AppSessionSnapshot signedIn = twoWorkspaces();
  const auto snapshot = WorkspaceProductionSnapshot::make(&signedIn, nullptr);
  Harness h(ui::View(WorkspaceProductionTable{snapshot.rows, "ws-a", std::nullopt, {}, {}}), {500, 400});
  for (const char* text : {"Alpha Team", "Beta Lab", "Current", "Environment", "Traces", "Status"}) {
    const auto shown = h.findText(text);
    ASSERT_TRUE(shown.exists()) << text;
    EXPECT_EQ(shown.element()->node->drawnCutText(*shown.element()), std::nullopt) << text;
  }
}

}  // namespace

// In the smallest window (960 by 600 points) the page is 708 points wide and its table 377:
// Environment and Traces step aside, so the names, the badge and the status read whole, and the
// filter chips keep their words while the search field narrows.
TEST(WorkspacePage, TheSmallestWindowKeepsNamesAndChipsWhole) {
  const AppSessionSnapshot signedIn = twoWorkspaces();
  const auto snapshot = WorkspaceProductionSnapshot::make(&signedIn, nullptr);
  Harness table(ui::View(WorkspaceProductionTable{snapshot.rows, "ws-a", std::nullopt, {}, {}}), {377, 400});
  for (const char* text : {"Alpha Team", "Beta Lab", "Current", "Name", "Status"}) {
    const auto shown = table.findText(text);
    ASSERT_TRUE(shown.exists()) << text;
    EXPECT_EQ(shown.element()->node->drawnCutText(*shown.element()), std::nullopt) << text;
  }
  EXPECT_FALSE(table.findText("Environment").exists());
  EXPECT_FALSE(table.findText("Traces").exists());

  Harness page(ui::View(WorkspaceVercelDeployVariant{false, twoWorkspaces(), std::nullopt, {}}), {708, 526});
  for (const char* chip : {"All", "Ready", "Building", "Error"}) {
    const auto shown = page.findText(chip);
    ASSERT_TRUE(shown.exists()) << chip;
    EXPECT_EQ(shown.element()->node->drawnCutText(*shown.element()), std::nullopt) << chip;
    EXPECT_LT(shown.frame().height, 20) << chip << ": on one line";
  }
}
