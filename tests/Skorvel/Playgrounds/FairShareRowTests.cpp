// A row of cards sharing its width: equal shares while every card shows whole in one, a card
// that needs more keeps its ideal width, and a row too narrow for them all shares it by ideal.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/UI/Shape.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/FairShareRow.h"

namespace skorvel::playgrounds::test {
namespace {

namespace ui = platform::ui;

TEST(FairShares, KeepIdealsWhileTheRowHoldsThem) {
  struct Case {
    const char* what;
    double width;
    std::vector<double> ideals, shares;
  };
  const Case cases[] = {
      {"all fit an equal share", 320, {40, 60, 80}, {100, 100, 100}},
      {"one wider than its share", 500, {60, 200, 60}, {140, 200, 140}},
      {"two wider, the second only once the first is served", 420, {150, 40, 130}, {150, 120, 130}},
      {"exactly the ideals", 290, {100, 80, 90}, {100, 80, 90}},
      {"too narrow: all cut alike", 110, {100, 50, 50}, {45, 22.5, 22.5}},
      {"no ideals", 100, {0, 0}, {45, 45}},
      {"none", 100, {}, {}},
      {"narrower than its gaps", 5, {10, 10}, {0, 0}},
  };
  for (const auto& c : cases) {
    const auto shares = fairShares(c.width, 10, c.ideals);
    ASSERT_EQ(shares.size(), c.shares.size()) << c.what;
    for (std::size_t i = 0; i < shares.size(); ++i) EXPECT_NEAR(shares[i], c.shares[i], 1e-9) << c.what << ", card " << i;
  }
}

// Laid out, each card gets its share at its place, on the row's height as asked.
TEST(FairShareRow, PlacesEachCardAtItsShare) {
  ui::test::ensureApplication();
  auto card = [](const char* name, double width, double height) {
    return ui::Rectangle().fill(ui::Color::white()).frame(ui::FrameBounds{.idealWidth = width, .maxWidth = ui::infinity,
                                                                           .minHeight = height, .maxHeight = height})
        .accessibilityLabel(name);
  };
  ui::test::Harness h(ui::View(FairShareRow(ui::VAlign::top, 10, {card("a", 60, 20), card("b", 200, 40), card("c", 60, 20)})
                                   .frame(500, std::nullopt, ui::Alignment::topLeading())),
                      {500, 100});
  const auto a = h.findLabel("a").frame(), b = h.findLabel("b").frame(), c = h.findLabel("c").frame();
  EXPECT_DOUBLE_EQ(a.width, 140);
  EXPECT_DOUBLE_EQ(b.width, 200);
  EXPECT_DOUBLE_EQ(c.width, 140);
  EXPECT_DOUBLE_EQ(b.minX(), a.maxX() + 10);
  EXPECT_DOUBLE_EQ(c.minX(), b.maxX() + 10);
  EXPECT_DOUBLE_EQ(a.minY(), b.minY());  // top-aligned, though shorter
}

}  // namespace
}  // namespace skorvel::playgrounds::test
