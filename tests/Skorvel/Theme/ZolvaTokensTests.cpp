#include <gtest/gtest.h>

#include <string>

#include "Skorvel/Theme/NodeTypeColor.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

using platform::ui::Color;
using skorvel::colorFromHex;

namespace {

Color rgb(int r, int g, int b) { return Color::rgb8(uint8_t(r), uint8_t(g), uint8_t(b)); }

struct HexCase {
  const char* text;
  Color expected;
};

class HexColorTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexColorTest, ReadsLikeTheTextScanner) {
  const auto& c = GetParam();
  EXPECT_EQ(colorFromHex(std::string(c.text)), c.expected) << c.text;
  EXPECT_EQ(colorFromHex(std::string(c.text)).alpha, 1.f);
}

INSTANTIATE_TEST_SUITE_P(Cases, HexColorTest,
                         ::testing::Values(HexCase{"14B8A6", rgb(20, 184, 166)}, HexCase{"#14b8a6", rgb(20, 184, 166)},
                                           HexCase{"##14B8A6#", rgb(20, 184, 166)}, HexCase{"", rgb(0, 0, 0)},
                                           HexCase{"#", rgb(0, 0, 0)}, HexCase{"zz", rgb(0, 0, 0)},
                                           HexCase{"FFF", rgb(0, 15, 255)}, HexCase{"FF112233", rgb(0x11, 0x22, 0x33)},
                                           HexCase{"0x1A2B3C", rgb(0x1A, 0x2B, 0x3C)},
                                           HexCase{"  1A2B3C", rgb(0x1A, 0x2B, 0x3C)},
                                           HexCase{"12G456", rgb(0, 0, 0x12)},
                                           HexCase{"#12#34", rgb(0, 0, 0x12)},
                                           HexCase{"FFFFFFFFFFFFFFFFFFFF123456", rgb(0x12, 0x34, 0x56)}));

TEST(ChartColor, StableIndexFromTheNameHash) {
  using skorvel::Zolva::Color::chartColor;
  EXPECT_EQ(chartColor(""), colorFromHex("14B8A6"));
  EXPECT_EQ(chartColor("a"), colorFromHex("3B82F6"));
  EXPECT_EQ(chartColor("abc"), colorFromHex("14B8A6"));
  EXPECT_EQ(chartColor("tool"), colorFromHex("B47AFF"));
  std::string longName(10000, 'x');
  EXPECT_EQ(chartColor(longName), chartColor(longName));
}

TEST(Tokens, DerivedColoursAndNodeTypes) {
  namespace C = skorvel::Zolva::Color;
  EXPECT_EQ(C::errorBg, C::error.opacity(0.12));
  EXPECT_EQ(C::chart.size(), 6u);
  EXPECT_EQ(C::chart[5], colorFromHex("EC4899"));
  using skorvel::NodeTypeColor;
  EXPECT_EQ(skorvel::color(NodeTypeColor::stage), skorvel::color(NodeTypeColor::generic));
  EXPECT_EQ(skorvel::color(NodeTypeColor::stage), colorFromHex("71717A"));
  EXPECT_EQ(skorvel::color(NodeTypeColor::embedding), C::accent);
  EXPECT_EQ(skorvel::background(NodeTypeColor::tool), colorFromHex("FF6B2C").opacity(0.15));
  EXPECT_EQ(skorvel::Zolva::Font::dataMd.size, 10);
  EXPECT_EQ(skorvel::Zolva::Linear::Color::rowHover, skorvel::Zolva::Linear::Color::hairlineFaint);
}

}  // namespace

#include "Skorvel/Theme/LinearStyle.h"

namespace {

TEST(LinearStyle, AliasesReadThroughAndOwnColoursDiffer) {
  namespace L = skorvel::Zolva::Linear::Color;
  EXPECT_EQ(&skorvel::LinearPalette::hairline, &L::hairlineFaint);
  EXPECT_EQ(skorvel::LinearPalette::hairlineMd, L::hairline);
  EXPECT_EQ(skorvel::LinearPalette::canvasLift, L::panel);
  EXPECT_NE(skorvel::LinearPalette::info, skorvel::LinearPalette::accent);
  EXPECT_EQ(skorvel::LinearPalette::accent, colorFromHex("7170FF"));
  EXPECT_TRUE(skorvel::LinearType::kpi.monospacedDigits);
  EXPECT_EQ(skorvel::LinearType::kpi.design, platform::ui::FontDesign::default_);
  EXPECT_EQ(skorvel::LinearType::monoSm.design, platform::ui::FontDesign::monospaced);
}

}  // namespace
