// The terminal: fitting texts to columns, the 92-character rules, a row click that rewrites the
// detail output, hover between touching rows, and the cursor's fade.
#include <gtest/gtest.h>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceDesignKit.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceVercelCLIVariant.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;

TEST(WorkspaceTerminal, FitColumn) {
  const std::pair<std::string, std::string> cases[][1] = {{{fitColumn("Free", 5), "Free "}},
                                                          {{fitColumn("Enterprise", 5), "Enter"}},
                                                          {{fitColumn("abcdefghijklmnopqrstuvw", 22), "abcdefghijklmnopqrstuv"}},
                                                          {{fitColumn("12345", 4), "1234"}},
                                                          {{fitColumn("e\u0301x", 2), "e\u0301x"}},
                                                          {{fitColumn("e\u0301", 2), "e\u0301 "}},
                                                          {{fitColumn("", 3), "   "}},
                                                          {{fitColumn("abc", 0), ""}}};
  for (const auto& c : cases) EXPECT_EQ(c[0].first, c[0].second);
  // Fitting never splits a character.
  EXPECT_EQ(fitColumn("\u00e9\u00e9\u00e9", 2), "\u00e9\u00e9");
  EXPECT_EQ(fitColumn("\U0001F469\u200D\U0001F4BB!", 1), "\U0001F469\u200D\U0001F4BB");
}

TEST(WorkspaceTerminal, RulesAre92Characters) {
  for (const std::string* rule : {&WorkspaceVercelCLIVariant::tableTopRule(), &WorkspaceVercelCLIVariant::tableMidRule(),
                                  &WorkspaceVercelCLIVariant::tableBottomRule()})
    EXPECT_EQ(platform::foundation::graphemeCount(*rule), 92u) << *rule;
}

TEST(WorkspaceTerminal, HoverLeaveAndEnterInEitherOrder) {
  using workspace_design::hoverChange;
  using Hover = std::optional<std::string>;
  // Leave row 2, then enter row 3; and enter row 3 before row 2's leave arrives.
  EXPECT_EQ(hoverChange(hoverChange(Hover("r2"), "r2", false), "r3", true), Hover("r3"));
  EXPECT_EQ(hoverChange(hoverChange(Hover("r2"), "r3", true), "r2", false), Hover("r3"));
  EXPECT_EQ(hoverChange(Hover("r3"), "r3", false), std::nullopt);
  EXPECT_EQ(hoverChange(std::nullopt, "r3", false), std::nullopt);
}

class WorkspaceTerminalView : public ::testing::Test {
 protected:
  WorkspaceTerminalView() { ui::test::ensureApplication(); }
  ui::test::Harness h{ui::View(WorkspaceVercelCLIVariant{}), {1620, 1400}};
};

TEST_F(WorkspaceTerminalView, ARowClickRewritesTheDetails) {
  for (const char* text : {"zsh \u2014 zolva workspace ls \u2014 142x36", "  \u25C0 current", "zolva workspace info dava-ios", "1,842,106",
                           "Ctrl+N", "Ctrl+W", "zolva workspace ls --account jorvan@example.com --pretty"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_TRUE(h.findText("\u2502 \u25B8 ").exists());

  const auto row6 = h.findTextContaining("6 Mosaic");
  ASSERT_TRUE(row6.exists());
  h.click(row6.frame().center());
  h.render(1);
  for (const char* text : {"zolva workspace info mosaic", "50,000,000", "28,000,000", "\u2502 Enter", "mosaic.skorvel.app"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  // The tag stays on the first row; the marker moved with the selection.
  const auto tag = h.findText("  \u25C0 current").frame();
  EXPECT_NEAR(tag.center().y, h.findTextContaining("1 Dava iOS").frame().center().y, 2);
  EXPECT_EQ(h.findAllText("\u2502 \u25B8 ").size(), 1u);
  EXPECT_NEAR(h.findText("\u2502 \u25B8 ").frame().center().y, row6.frame().center().y, 2);
}

TEST_F(WorkspaceTerminalView, TheCursorFadesOutAndBack) {
  auto cursor = [&] { return h.findLabel("Cursor"); };
  ASSERT_TRUE(cursor().exists());
  // Half way, as near as the step of an endless animation shows it (a step holds its start's value).
  h.advanceSeconds(0.275);
  EXPECT_NEAR(cursor().opacity(), 0.5, 0.1);
  h.advanceSeconds(0.275);
  EXPECT_NEAR(cursor().opacity(), 0, 0.02);
  h.advanceSeconds(0.55);
  EXPECT_NEAR(cursor().opacity(), 1, 0.02);
}

}  // namespace
}  // namespace skorvel
