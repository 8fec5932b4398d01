// The project page: the eight properties of a workspace, the overflow chip, the first eight
// activity entries and a rail click that moves the page.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceLinearProjectVariant.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;

// Unknown ids throw, so a mistyped id ends the test at once. The reference points into the list
// workspaces() returns, so that list must outlive this call.
const WorkspacePreview& sample(std::string_view id) {
  for (const auto& w : WorkspacePreviewData::workspaces())
    if (w.id == id) return w;
  throw std::runtime_error("no sample");
}

TEST(WorkspaceProject, PropertiesOfTheHomeWorkspace) {
  std::vector<std::string> values;
  for (const auto& [label, value] : projectProperties(sample("ws-dava-ios"))) values.push_back(value);
  EXPECT_EQ(values, (std::vector<std::string>{"Pro", "24", "7", "1,842,106", "5,000,000", "17,240 / 25.0K", "13 mo ago", "Owner"}));
  // Index 5 is the used / limit pair. The used figure keeps its digits and commas, while the limit
  // is shortened to one decimal, as in 612,990 of 1.0M.
  EXPECT_EQ(projectProperties(sample("ws-anchor"))[5].second, "412 / 1.0K");
  EXPECT_EQ(projectProperties(sample("ws-mosaic"))[5].second, "612,990 / 1.0M");
}

TEST(WorkspaceProject, OverflowChip) {
  // The chip counts the members beyond the first ten: 24 members give +14, 11 give +1, and exactly
  // 10 give +0.
  EXPECT_EQ(projectOverflowChip(sample("ws-dava-ios").memberCount), "+14");
  EXPECT_EQ(projectOverflowChip(sample("ws-anchor").memberCount), "+0");
  EXPECT_EQ(projectOverflowChip(sample("ws-orbit").memberCount), "+1");
  EXPECT_EQ(projectOverflowChip(10), "+0");
}

TEST(WorkspaceProject, PageFeedAndRail) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(WorkspaceLinearProjectVariant{}), {1620, 1400});
  for (const char* text : {"Currently active", "17,240 / 25.0K", "+14", "24 total", "Today \u00B7 09:00", "12 seats \u00B7 Pro", "ACTIVE"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_TRUE(h.findTextContaining("System billed $240.00").exists());
  const auto& activity = WorkspacePreviewData::activity();
  // Stops here on any other size, because the lines below index entries 7 to 9.
  ASSERT_EQ(activity.size(), 10u);
  EXPECT_TRUE(h.findTextContaining(activity[7].verb + " " + activity[7].object).exists());  // a8
  // Looks for the verb alone, which is stricter than verb and object: no other text on the page
  // may hold this verb followed by a space.
  EXPECT_FALSE(h.findTextContaining(activity[8].verb + " ").exists());                      // a9, a10 never
  EXPECT_FALSE(h.findTextContaining(activity[9].verb + " ").exists());

  h.click(h.findAllText("Orbit Labs").front().frame().center());
  for (const char* text : {"Enter workspace", "+1", "11 total", "orbit-labs.skorvel.app", "ACTIVE"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
}

TEST(WorkspaceProject, TheKeyTheHintNamesSwitchesWorkspace) {
  ui::test::ensureApplication();
  const auto& all = WorkspacePreviewData::workspaces();
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(nextWorkspaceID(all[0].id), all[1].id);
  // The last workspace wraps to the first, and an id that is not in the list also leads to the
  // first.
  EXPECT_EQ(nextWorkspaceID(all.back().id), all[0].id);  // round to the first
  EXPECT_EQ(nextWorkspaceID("ws-none"), all[0].id);

  ui::test::Harness h(ui::View(WorkspaceLinearProjectVariant{.initialSelectedID = all[0].id}), {1620, 1400});
  EXPECT_TRUE(h.findText("O").exists());  // "Press O to switch"
  // The name is already on screen before the key, so finding it afterwards would prove nothing;
  // the number of matches has to grow.
  const std::size_t before = h.findAllText(all[1].name).size();  // the rail's row
  EXPECT_TRUE(h.key('o'));
  EXPECT_GT(h.findAllText(all[1].name).size(), before);  // and now the breadcrumb and the page
}

}  // namespace
}  // namespace skorvel
