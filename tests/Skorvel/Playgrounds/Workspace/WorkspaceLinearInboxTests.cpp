// The inbox: grouping by the age's unit, tabs that only move their highlight, a click that moves
// the inspector, and an unknown selection.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceLinearInboxVariant.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;

std::vector<std::string> names(const InboxGroup& g) {
  std::vector<std::string> out;
  for (const auto& w : g.items) out.push_back(w.name);
  return out;
}

TEST(WorkspaceInbox, SampleGroupsAndCounts) {
  const auto groups = inboxGroups(WorkspacePreviewData::workspaces());
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].day, "Recently created");
  EXPECT_EQ(names(groups[0]), (std::vector<std::string>{"Anchor"}));
  EXPECT_EQ(groups[1].day, "This year");
  EXPECT_EQ(names(groups[1]), (std::vector<std::string>{"Dava iOS", "Orbit Labs"}));
  EXPECT_EQ(groups[2].day, "Earlier");
  EXPECT_EQ(names(groups[2]), (std::vector<std::string>{"Galdro Cash", "Reverie", "Mosaic"}));
}

TEST(WorkspaceInbox, MarkersAreIndependentPasses) {
  WorkspacePreview both = WorkspacePreviewData::workspaces().front();
  both.createdAgo = "2 dmo";  // two markers: listed twice
  WorkspacePreview none = both;
  none.id = "ws-none";
  none.createdAgo = "soon";  // no marker: listed nowhere
  const auto groups = inboxGroups({both, none});
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].items.size(), 1u);
  EXPECT_EQ(groups[1].items.size(), 1u);
  EXPECT_EQ(groups[0].items[0].id, both.id);
  EXPECT_TRUE(inboxGroups({}).empty());
}

class WorkspaceInboxView : public ::testing::Test {
 protected:
  WorkspaceInboxView() { ui::test::ensureApplication(); }
};

TEST_F(WorkspaceInboxView, ShowsTheListAndTheInspector) {
  ui::test::Harness h(ui::View(WorkspaceLinearInboxVariant{}), {1620, 1400});
  for (const char* text : {"Recently created", "This year", "Earlier", "1 workspaces", "2 workspaces", "3 workspaces",
                           "Stay in workspace", "6 total", "Ctrl+K", "1,842,106", "17,240", "Owner", "13 mo ago"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_EQ(h.findAllText("CURRENT").size(), 1u);

  // Tabs move only their highlight: every workspace stays listed.
  ASSERT_TRUE(h.press("Archived"));
  for (const char* name : {"Anchor", "Galdro Cash", "Mosaic"}) EXPECT_TRUE(h.findText(name).exists()) << name;

  h.click(h.findText("Reverie").frame().center());
  EXPECT_TRUE(h.findText("Enter workspace").exists());
  EXPECT_TRUE(h.findText("3,104,557").exists());
  EXPECT_EQ(h.findAllText("CURRENT").size(), 1u);  // still on the home workspace
}

TEST_F(WorkspaceInboxView, AnUnknownSelectionShowsTheFirstWorkspace) {
  ui::test::Harness h(ui::View(WorkspaceLinearInboxVariant{.initialSelectedID = "ws-gone"}), {1620, 1400});
  EXPECT_TRUE(h.findText("Stay in workspace").exists());  // the first sample is the home workspace
  EXPECT_TRUE(h.findText("1,842,106").exists());
}

}  // namespace
}  // namespace skorvel
