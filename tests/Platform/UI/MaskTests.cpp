// A mask keeps the content only where the mask draws; a strikethrough draws its own colour
// across a text's middle and leaves the rest of the text's box alone.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "Platform/UI/Mask.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextDecoration.h"
#include "Platform/UI/UI.h"

namespace platform::ui {
namespace {

QColor pixelAt(QImage& image, double x, double y) { return image.pixelColor(int(x), int(y)); }

TEST(MaskModifier, ContentShowsOnlyWhereTheMaskDraws) {
  test::ensureApplication();
  // The mask fills the left half only; the content fills everything red.
  auto content = mask(Rectangle().fill(Color::rgb(1, 0, 0)).frame(100, 40),
                      HStack(VAlign::center, 0, {Rectangle().fill(Color::white()).frame(50, 40), Spacer(0)}).frame(100, 40));
  test::Harness h(ZStack(Alignment::topLeading(), {Rectangle().fill(Color::rgb(0, 0, 1)), content}), {100, 40});
  QImage image = h.render(1);
  EXPECT_GT(pixelAt(image, 25, 20).red(), 200);
  EXPECT_LT(pixelAt(image, 25, 20).blue(), 50);
  EXPECT_LT(pixelAt(image, 75, 20).red(), 50);  // the blue behind shows through
  EXPECT_GT(pixelAt(image, 75, 20).blue(), 200);
  // An empty mask hides the content entirely; the mask itself never shows.
  test::Harness none(ZStack(Alignment::topLeading(), {Rectangle().fill(Color::rgb(0, 0, 1)),
                                                      mask(Rectangle().fill(Color::rgb(1, 0, 0)), EmptyView())}),
                     {100, 40});
  QImage hidden = none.render(1);
  EXPECT_GT(pixelAt(hidden, 50, 20).blue(), 200);
  EXPECT_LT(pixelAt(hidden, 50, 20).red(), 50);
}

TEST(Strikethrough, DrawsItsOwnColourAcrossTheMiddle) {
  test::ensureApplication();
  test::Harness h(strikethrough(Text("0.78 old value").foreground(Color::clear()), Color::rgb(0, 1, 0)), {300, 60});
  const Rect frame = h.findText("0.78 old value").frame();
  ASSERT_GT(frame.width, 20);
  QImage image = h.render(1);
  const double middle = frame.y + frame.height / 2;
  auto isRule = [&](double x, double y) {
    const QColor c = pixelAt(image, x, y);
    return c.green() > 150 && c.red() < 160 && c.blue() < 160;
  };
  // The rule may straddle two pixel rows; one of the rows around the middle carries it.
  EXPECT_TRUE(isRule(frame.x + frame.width / 2, middle - 1) || isRule(frame.x + frame.width / 2, middle) ||
              isRule(frame.x + frame.width / 2, middle + 1))
      << frame.y << " " << frame.height;
  EXPECT_FALSE(isRule(frame.x + frame.width / 2, frame.y + 1));
  EXPECT_FALSE(isRule(frame.x + frame.width + 5, middle));  // not past the text
  EXPECT_TRUE(h.findText("0.78 old value").exists());  // the text is still read
}

}  // namespace
}  // namespace platform::ui
