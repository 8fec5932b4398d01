// The shared workspace chrome: the hex colour reader, the tier chip, the mark's and avatar's text
// sizes and the avatar's initials.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Pages/Workspace/VercelTriangle.h"
#include "Skorvel/Pages/Workspace/WorkspaceChrome.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;

TEST(WorkspaceChrome, HexColoursReadOrGiveBlack) {
  const ui::Color violet = ui::Color::rgb8(0xB1, 0x96, 0xFF);
  for (const char* text : {"B196FF", "#B196FF", "#b196ff", "+B196FF", "#+b196ff", "FFB196FF", "00B196FF"})
    EXPECT_EQ(wsHex(text), violet) << text;
  EXPECT_EQ(wsHex("FFB196FF").alpha, 1.0f);  // the top byte gives no transparency
  const ui::Color black = ui::Color::rgb8(0, 0, 0);
  for (const char* text : {"#", "", " B196FF", "##B196FF", "G0", "1B196FF00", "+", "-B196FF", "B196FF ", "0x10"})
    EXPECT_EQ(wsHex(text), black) << '"' << text << '"';
  EXPECT_EQ(wsHex("FFF"), ui::Color::rgb8(0, 0x0F, 0xFF));  // no short form
  EXPECT_EQ(wsHex("000000000B196FF"), violet);             // leading zeros are allowed
}

TEST(WorkspaceChrome, TierChipColoursAndWord) {
  EXPECT_EQ(WorkspaceTierChip::color(WorkspaceTier::free), LinearPalette::textMuted);
  EXPECT_EQ(WorkspaceTierChip::color(WorkspaceTier::pro), LinearPalette::accentHi);
  EXPECT_EQ(WorkspaceTierChip::color(WorkspaceTier::enterprise), wsHex("B196FF"));
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(WorkspaceTierChip{WorkspaceTier::enterprise}), {200, 40});
  EXPECT_TRUE(h.findText("ENTERPRISE").exists());
}

TEST(WorkspaceChrome, MarkAndAvatarTextSizesHaveFloors) {
  EXPECT_EQ(WorkspaceMark::textSize(14), 9);
  EXPECT_EQ(WorkspaceMark::textSize(48), 24);
  EXPECT_EQ(WorkspaceAvatar::textSize(18), 8);
  EXPECT_DOUBLE_EQ(WorkspaceAvatar::textSize(40), 16.8);
}

TEST(WorkspaceChrome, AvatarInitials) {
  const std::pair<const char*, const char*> cases[] = {
      {"Mira Okafor Lind", "MO"},
      {"\u00DFanna Weiss", "SSW"},  // the sharp s upper-cases to two letters
      {"   ", ""},
      {"", ""},
      {"solo", "S"},
      {"e\u0301lise  du", "E\u0301D"},  // one user-perceived character, accent kept
  };
  for (const auto& [name, initials] : cases) EXPECT_EQ(WorkspaceAvatar::initials(name), initials) << name;
}

TEST(WorkspaceChrome, TriangleRunsFromTheTopMiddle) {
  const QPainterPath path = vercelTrianglePath({10, 20, 40, 30});
  ASSERT_EQ(path.elementCount(), 4);
  EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(30, 20));
  EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(50, 50));
  EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(10, 50));
}

}  // namespace
}  // namespace skorvel
