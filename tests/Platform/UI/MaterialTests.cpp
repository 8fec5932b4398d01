// Materials read by their pixels over a half-black, half-white backdrop: under the material the
// edge ramps over the blur's reach, beside it the edge stays sharp, a thicker material spreads
// wider (a window: tests/Platform/Host/Views); and the blur is made again only when the backdrop changes.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <QPainter>

#include "Platform/UI/Material.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Testing/ImageDifference.h"
#include "Platform/UI/UI.h"

namespace platform::ui {
namespace {

constexpr Size kSize{400, 200};

// Black on the left half, white on the right; the material card covers the middle of the upper
// half (x 100 to 300, y 20 to 100), so the edge at x = 200 runs under it and, below y 100, beside it.
struct Backdrop {
  Material material = Material::ultraThin;
  double edge = 200;
  std::string front = "front";
  Color spot = Color::rgb(0.9, 0.2, 0.1);  // a square behind the card's lower edge, most of it below
  View body(Context&) const {
    return ZStack(Alignment::topLeading(),
                  {HStack(0, {Color_(Color::black()).frame(edge, kSize.height), Color_(Color::white())}),
                   Color_(spot).frame(30, 30).offset(140, 96),
                   MaterialFill(material).frame(200, 80).offset(100, 20),
                   Text(front).foreground(Color::white()).offset(120, 40)})
        .frame(kSize.width, kSize.height, Alignment::topLeading())
        .transformEnvironment([](EnvironmentValues& e) { e.colorScheme = ColorScheme::dark; });
  }
};

double grey(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) / 255.0; }

// How many columns around the edge, on row y, are neither near black nor near the far side's level.
int rampWidth(const QImage& image, int y, double scale) {
  const double low = grey(image, int(110 * scale), y), high = grey(image, int(290 * scale), y);
  int columns = 0;
  for (int x = int(110 * scale); x < int(290 * scale); ++x) {
    const double g = grey(image, x, y);
    if (g > low + 0.1 * (high - low) && g < high - 0.1 * (high - low)) ++columns;
  }
  return columns;
}

QImage rendered(Backdrop backdrop, double scale = 1) {
  test::ensureApplication();
  test::Harness h(View(backdrop), kSize);
  return h.render(scale);
}

TEST(Material, BlursTheEdgeBehindItAndLeavesTheEdgeBesideItSharp) {
  const QImage image = rendered({});
  const int under = rampWidth(image, 60, 1), beside = rampWidth(image, 150, 1);
  EXPECT_LE(beside, 2);
  EXPECT_GE(under, 8);  // about the blur's width either side of the edge
  EXPECT_LE(under, int(2 * materialReach(Material::ultraThin)) + 2);
  // Darker than the backdrop's white under the tint, lighter than its black.
  EXPECT_LT(grey(image, 290, 60), 0.95);
  EXPECT_GT(grey(image, 110, 60), 0.0);
}

TEST(Material, ThickSpreadsWiderThanUltraThinAtAnyScale) {
  for (double scale : {1.0, 2.0}) {
    const int thin = rampWidth(rendered({.material = Material::ultraThin}, scale), int(60 * scale), scale);
    const int thick = rampWidth(rendered({.material = Material::thick}, scale), int(60 * scale), scale);
    EXPECT_GT(thick, thin + int(6 * scale)) << scale;
  }
  EXPECT_LT(materialLook(Material::ultraThin).blurRadius, materialLook(Material::thin).blurRadius);
  EXPECT_LT(materialLook(Material::regular).blurRadius, materialLook(Material::thick).blurRadius);
  EXPECT_LT(materialLook(Material::ultraThin).darkTint.alpha, materialLook(Material::thick).darkTint.alpha);
}

TEST(Material, BlursAgainOnlyWhenWhatIsBehindChanges) {
  test::ensureApplication();
  Backdrop backdrop;
  test::Harness h(View(backdrop), kSize);
  QImage target(int(kSize.width), int(kSize.height), QImage::Format_ARGB32_Premultiplied);
  auto frame = [&] {
    QPainter q(&target);
    h.host().paint(q, Rect(0, 0, kSize.width, kSize.height));
  };
  frame();
  const auto afterFirst = materialBlursMade();
  frame();  // a steady frame
  EXPECT_EQ(materialBlursMade(), afterFirst);

  h.host().setRoot(View(Backdrop{.edge = 210}));  // the edge behind moves
  h.settle();
  frame();
  EXPECT_EQ(materialBlursMade(), afterFirst + 1);
  // What was blurred again for the change looks as a blur made afresh does.
  test::Harness fresh(View(Backdrop{.edge = 210}), kSize);
  QImage expected(target.size(), QImage::Format_ARGB32_Premultiplied);
  {
    QPainter q(&expected);
    fresh.host().paint(q, Rect(0, 0, kSize.width, kSize.height));
  }
  int differing = 0;
  for (int y = 0; y < target.height(); ++y)
    for (int x = 0; x < target.width(); ++x)
      differing += std::abs(qGray(target.pixel(x, y)) - qGray(expected.pixel(x, y))) > 2 ? 1 : 0;
  EXPECT_EQ(differing, 0);
  const auto afterMove = materialBlursMade();  // the fresh host made one of its own

  h.host().setRoot(View(Backdrop{.edge = 210, .front = "changed"}));  // only what is in front changes
  h.settle();
  frame();
  EXPECT_EQ(materialBlursMade(), afterMove);
}

// The window's picture after its first paint, over a black window, as the tests below paint on.
QImage firstPaintOverBlack(test::Harness& h) {
  h.host().windowBackground = Color::black();
  h.settle();
  QImage shown(int(kSize.width), int(kSize.height), QImage::Format_ARGB32_Premultiplied);
  shown.fill(Qt::black);
  h.host().paintDirty(shown);
  return shown;
}

// A change behind the material, where only its blur reaches the card, painted as a window paints
// its damage: the card is painted again as far as the blur carries the change, from what lies
// behind it now, and the window then shows what a whole repaint shows, to the pixel.
TEST(Material, AChangeBehindItsReachShowsAsAWholeRepaintShowsIt) {
  test::ensureApplication();
  test::Harness h(View(Backdrop{}), kSize);
  QImage shown = firstPaintOverBlack(h);
  for (const Color spot : {Color::rgb(0.1, 0.3, 0.9), Color::rgb(1, 1, 0.2), Color::rgb(0.9, 0.2, 0.1)}) {
    h.host().setRoot(View(Backdrop{.spot = spot}));
    h.settle();
    h.host().paintDirty(shown);
    EXPECT_EQ(test::differingFromWholeRepaint(h.host(), shown), 0) << "after the square turned " << spot.red << "," << spot.green << "," << spot.blue;
  }
}

// A change in front of the material reads nothing it blurs: it is painted again where it lies,
// not as far around it as the blur reaches, and the window still shows the whole repaint.
TEST(Material, AChangeInFrontOfItIsPaintedOnlyWhereItLies) {
  test::ensureApplication();
  test::Harness h(View(Backdrop{}), kSize);
  QImage shown = firstPaintOverBlack(h);
  double before = h.findText("front").frame().maxX();
  for (const std::string front : {"changed", "front"}) {
    h.host().setRoot(View(Backdrop{.front = front}));
    h.settle();
    const Rect text = h.findText(front).frame();
    const Rect dirty = h.host().dirtyRect();
    // Right of and below the text: no further than its old frame and an antialiased edge's margin.
    EXPECT_LT(dirty.maxX(), std::max(text.maxX(), before) + 12) << front;
    EXPECT_LT(dirty.maxY(), text.maxY() + 12) << front;
    before = text.maxX();
    h.host().paintDirty(shown);
    EXPECT_EQ(test::differingFromWholeRepaint(h.host(), shown), 0) << front;
  }
}

}  // namespace
}  // namespace platform::ui
