// The lazy positioned layer and the viewport-sized layer effect.
#include <gtest/gtest.h>

#include "Platform/UI/LayerEffect.h"
#include "Platform/UI/PositionedLayer.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

// Rows 40 high every 48 points, indented by i % 5.
Rect rowFrame(std::size_t i) { return Rect(16 + double(i % 5) * 32, 16 + double(i) * 48, 400, 40); }

// The last row ends 8 points above the layer's bottom. A given counter goes up each time an item
// is built, and must outlive the layer because the lambda keeps the pointer.
PositionedItems rows(std::size_t n, int* made = nullptr) {
  return {.size = {600, 16 + double(n) * 48},
          .count = n,
          .frame = rowFrame,
          .key = [](std::size_t i) { return uint64_t(i); },
          .item = [made](std::size_t i) {
            if (made) ++*made;
            return View(Text("node " + std::to_string(i)));
          },
          .overscan = 0};
}

std::size_t shownRows(Harness& h) {
  std::size_t n = 0;
  h.host().rootElement()->visit([&](Element& e) {
    // rfind from position 0 is a prefix test, so other elements' text is not counted.
    if (e.node->text().rfind("node ", 0) == 0) ++n;
  });
  return n;
}

TEST(LazyPositionedLayer, MakesOnlyTheItemsInTheViewportOnBothAxes) {
  int made = 0;
  Harness h(ScrollView(LazyPositionedLayer(rows(10000, &made)), ScrollAxes::both).frame(300, 200), {300, 200});
  // Rows 0 to 3 meet [0, 200]: row 3 ends at 200, row 4 starts at 208.
  EXPECT_EQ(shownRows(h), 4u);
  // Bounds the items built, not just those left in the tree.
  EXPECT_LT(made, 50);
  EXPECT_EQ(h.findText("node 2").frame(), Rect(16 + 2 * 32, 16 + 2 * 48, 400, 40));
  // Row 5000 now lies 16 below the viewport's top, and row 4999 still reaches 8 points into it, so
  // five rows meet the view.
  h.scroll({150, 100}, 40, 48 * 5000);
  EXPECT_TRUE(h.findText("node 5000").exists());
  EXPECT_FALSE(h.findText("node 2").exists());
  EXPECT_DOUBLE_EQ(h.findText("node 5000").frame().x, 16 + 0 * 32 - 40);
  EXPECT_LE(shownRows(h), 6u);
}

TEST(LazyPositionedLayer, VisibleRunFindsFramesMeetingARange) {
  struct Case {
    double top, bottom;
    std::pair<std::size_t, std::size_t> run;
  };
  // Runs are half-open index pairs, and a frame that only touches the range counts: row 0 ends at
  // 56 and row 1 starts at 64, so 56 to 64 gives both. In the gap from 57 to 63 the run is empty
  // at the next row's index, and past the end it is empty at the count.
  const Case cases[] = {{0, 15, {0, 0}}, {0, 16, {0, 1}}, {56, 64, {0, 2}}, {57, 63, {1, 1}}, {100000, 200000, {10, 10}}};
  for (const auto& c : cases) EXPECT_EQ(visibleRun(10, rowFrame, c.top, c.bottom), c.run) << c.top << " " << c.bottom;
}

TEST(LayerEffect, RendersOnlyTheVisiblePartGrownByItsReach) {
  // Grown by 30 the view is (-30, 470, 360, 260); cut to the content it starts at 0 and is 330
  // wide.
  EXPECT_EQ(layerEffectArea(Rect(0, 0, 1000, 10000), Rect(0, 500, 300, 200), {30, 30}), Rect(0, 470, 330, 260));
  EXPECT_TRUE(layerEffectArea(Rect(0, 0, 100, 100), Rect(0, 500, 300, 200), {30, 30}).isEmpty());
  // Painting through the effect leaves layout alone and keeps the content reachable.
  Harness h(layerEffect(Text("glowing"), "spanActiveGlow",
                        {Size{200, 40}, 0.5, 20.0, 0.4, Color::rgb(1, 0, 0), Color::rgb(0, 0, 1)}, {30, 30})
                .frame(200, 40),
            {200, 40});
  EXPECT_TRUE(h.findText("glowing").exists());
  QImage img = h.render(1);
  EXPECT_EQ(img.width(), 200);
}

}  // namespace
