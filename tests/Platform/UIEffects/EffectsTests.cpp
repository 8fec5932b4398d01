/*
 * Checks the named pixel effects, the cached fills, the blur and the shadow by comparing whole
 * images or chosen pixels. Most tests pair an input image suited to the effect's kind with a
 * matching argument list, run the effect in place and compare the result with a copy taken before
 * or with a second run. The caches and their hit and miss counters are shared state: they are
 * cleared before each test, and the caching tests compare counters read before and after a call.
 * The last test writes pictures to a folder and skips itself unless an environment variable names
 * one.
 */
#include "Platform/UI/Effects/Effects.h"

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace fx = platform::ui::effects;

namespace {

// Clears the effect caches before each test and makes sure the process has its one
// QGuiApplication.
class EffectsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The application refers to argc and argv for its whole life, so they must outlive this
    // function.
    static int argc = 1;
    static char arg0[] = "effects-tests";
    static char* argv[] = {arg0, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  }
  void SetUp() override { fx::clearCaches(); }
};

const QColor kBackdrop(0x08, 0x09, 0x0A);

// Builds the argument list an effect expects, in order. The two grains take a strength alone and
// ignore `t` and `size`; the glow adds two scalars and two colours after size and time. A name not
// listed gets size and time, so a new effect with other arguments needs its own branch here, as
// several tests loop over knownNames().
std::vector<fx::Argument> argsFor(std::string_view name, float t = 1.5f, QSize size = {160, 100}) {
  if (name == "observatoryGrain") return {0.016f};
  if (name == "classicGrain") return {0.018f};
  if (name == "spanActiveGlow")
    return {fx::Float2{float(size.width()), float(size.height())}, t, 20.0f, 0.4f, QColor(0xEF4444), QColor(0x5E6AD2)};
  return {fx::Float2{float(size.width()), float(size.height())}, t};
}

// Draws a solid line along y = 20, a dashed one down x = 20 and a dashed one 10 pixels above the
// bottom edge, leaving the middle transparent. The glow tests pick their pixels by these places,
// so moving a line means checking them again.
QImage strokes(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // QColor built from a plain RGB number ignores the top byte, so these colours are opaque
  // although that byte is zero.
  p.setPen(QPen(QColor(0x5E6AD2), 2));
  p.drawLine(10, 20, size.width() - 10, 20);
  p.setPen(QPen(QColor(0xEF4444), 2, Qt::DashLine));
  p.drawLine(20, 30, 20, size.height() - 10);
  p.drawLine(20, size.height() - 10, size.width() - 20, size.height() - 10);
  return image;
}

// A layer effect gets strokes on a transparent ground; the others get one flat opaque colour, so
// any change in a pixel is the effect's doing.
QImage inputFor(std::string_view name, QSize size) {
  if (fx::kindOf(name) == fx::EffectKind::layerEffect) return strokes(size);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(name.find("Grain") != std::string_view::npos ? QColor(0x1A, 0x1B, 0x1E) : kBackdrop);
  return image;
}

TEST_F(EffectsTest, AllNamedEffectsAreKnown) {
  for (const char* name : {"observatoryGrain", "classicGrain", "onboardingFlux", "onboardingOrbit",
                           "onboardingConstellation", "onboardingLattice", "onboardingDepthField",
                           "onboardingCircuitBoard", "spanActiveGlow"}) {
    EXPECT_TRUE(fx::isKnown(name)) << name;
  }
  EXPECT_EQ(fx::kindOf("spanActiveGlow"), fx::EffectKind::layerEffect);
  EXPECT_EQ(fx::kindOf("classicGrain"), fx::EffectKind::colorEffect);
}

TEST_F(EffectsTest, SameInputGivesSamePixelsAndChangesTheImage) {
  for (std::string_view name : fx::knownNames()) {
    const auto args = argsFor(name);
    QImage a = inputFor(name, {160, 100});
    QImage b = inputFor(name, {160, 100});
    // apply() works in place, so the untouched pixels have to be copied first.
    const QImage original = a.copy();
    ASSERT_TRUE(fx::apply(name, a, args));
    ASSERT_TRUE(fx::apply(name, b, args));
    EXPECT_EQ(a, b) << name;
    // An effect that did nothing would pass the repeatability check, so it must also change
    // something.
    EXPECT_NE(a, original) << name << " left the image as it was";
  }
}

// The backdrops move with their time; the glow takes one but stands still (what moves in it is
// its content), and says so, so that a view need not paint it again for a new time alone.
TEST_F(EffectsTest, AnimatedEffectsMoveWithTimeAndTheGlowStandsStill) {
  for (std::string_view name : fx::knownNames()) {
    // Grain has no time argument, so both runs would be given the same input.
    if (name.find("Grain") != std::string_view::npos) continue;
    QImage a = inputFor(name, {160, 100});
    QImage b = a.copy();
    fx::apply(name, a, argsFor(name, 0.5f));
    fx::apply(name, b, argsFor(name, 2.0f));
    // The expectation follows what the effect says of itself; the checks after the loop pin that
    // answer for two effects and for an unknown name.
    if (fx::standsStillInTime(name)) EXPECT_EQ(a, b) << name;
    else EXPECT_NE(a, b) << name;
  }
  EXPECT_TRUE(fx::standsStillInTime("spanActiveGlow"));
  EXPECT_FALSE(fx::standsStillInTime("onboardingFlux"));
  EXPECT_FALSE(fx::standsStillInTime("noSuchEffect"));
}

// The glow keeps the halos of the strokes it glowed last: glowing the same strokes again, at
// another moment, or strokes that differ by one pixel gives the pixels of glowing them on a
// thread that kept nothing.
TEST_F(EffectsTest, AGlowOfStrokesGlowedBeforeIsTheGlowOfThemAfresh) {
  const QImage strokesA = strokes({160, 100});
  QImage strokesB = strokesA.copy();
  // One opaque pixel in the empty middle, 30 pixels from the bottom stroke and farther from the
  // other two.
  strokesB.setPixel(80, 60, qRgba(200, 40, 40, 255));
  auto fresh = [](const QImage& input, float t) {
    QImage out = input.copy();
    // A new thread starts with no halos of its own. Joining it before the return also keeps the
    // captured references valid and the result complete.
    std::thread([&] { fx::apply("spanActiveGlow", out, argsFor("spanActiveGlow", t)); }).join();
    return out;
  };
  auto here = [](const QImage& input, float t) {
    QImage out = input.copy();
    fx::apply("spanActiveGlow", out, argsFor("spanActiveGlow", t));
    return out;
  };
  for (float t : {0.0f, 0.4f, 1.1f}) {
    // The two inputs alternate on this thread, so after the first call each glow follows one of
    // different strokes, and halos wrongly kept from the other input would show.
    EXPECT_EQ(here(strokesA, t), fresh(strokesA, t)) << "the same strokes at " << t;
    EXPECT_EQ(here(strokesB, t), fresh(strokesB, t)) << "one pixel more at " << t;
  }
  EXPECT_NE(here(strokesA, 0.0f), here(strokesB, 0.0f));  // one pixel more is glowed afresh
}

TEST_F(EffectsTest, SizeArgumentIsOptional) {
  // Without a size the effect takes the image's; the scalars keep their order.
  for (std::string_view name : {"onboardingOrbit", "onboardingLattice", "spanActiveGlow"}) {
    QImage withSize = inputFor(name, {120, 80});
    QImage bare = withSize.copy();
    auto args = argsFor(name, 2.5f, {120, 80});
    fx::apply(name, withSize, args);
    // Drops the leading Float2, so the time becomes the first argument. The size removed equals
    // the image's 120 by 80, so both calls must agree.
    args.erase(args.begin());
    fx::apply(name, bare, args);
    EXPECT_EQ(withSize, bare) << name;
  }
}

TEST_F(EffectsTest, UnknownNameLeavesImageUnchanged) {
  QImage image = inputFor("onboardingFlux", {40, 30});
  const QImage before = image.copy();
  const std::vector<fx::Argument> args{1.0f};
  EXPECT_FALSE(fx::apply("noSuchEffect", image, args));
  EXPECT_EQ(image, before);
  EXPECT_FALSE(fx::isKnown("noSuchEffect"));
  // filled() has no image to leave alone, so it reports an unknown name with a null one.
  EXPECT_TRUE(fx::filled("noSuchEffect", {40, 30}, kBackdrop, args).isNull());
  QImage empty;
  // The name is known here; it is the null image that makes apply() refuse.
  EXPECT_FALSE(fx::apply("classicGrain", empty, args));
}

TEST_F(EffectsTest, GrainKeepsColourCloseAndAlphaIntact) {
  QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(40, 80, 120, 255));
  const std::vector<fx::Argument> args{0.018f};
  fx::apply("classicGrain", image, args);
  int changed = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const QRgb p = image.pixel(x, y);
      EXPECT_EQ(qAlpha(p), 255);
      // The fill is opaque, so premultiplying leaves green at 80 and the result can be compared
      // directly: 64 to 96 passes.
      EXPECT_NEAR(qGreen(p), 80, 16);
      changed += qGreen(p) != 80;
    }
  }
  // Closeness alone would accept an untouched image, so more than 2048 of the 4096 pixels must
  // have moved.
  EXPECT_GT(changed, 64 * 64 / 2);
}

TEST_F(EffectsTest, GrainStaysInsideTranslucentPixels) {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  // With alpha 0 a premultiplied pixel has room for no colour, so every pixel must stay exactly 0
  // even at full strength.
  image.fill(Qt::transparent);
  const std::vector<fx::Argument> args{1.0f};  // far above real use
  fx::apply("observatoryGrain", image, args);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(image.pixel(x, y), 0u);
}

TEST_F(EffectsTest, FilledIsCachedAndSharedOnSecondCall) {
  const std::vector<fx::Argument> args{0.016f};
  // The size is in device pixels and the ratio is recorded on the image: 300 by 200 at ratio 2
  // covers 150 by 100 points.
  const QImage first = fx::filled("observatoryGrain", {300, 200}, Qt::black, args, 2);
  const auto afterFirst = fx::cacheStats();
  const QImage second = fx::filled("observatoryGrain", {300, 200}, Qt::black, args, 2);
  const auto afterSecond = fx::cacheStats();
  // Only the change in the counters is compared, so the test does not depend on how many lookups
  // one first call makes.
  EXPECT_EQ(afterSecond.hits, afterFirst.hits + 1);
  EXPECT_EQ(afterSecond.misses, afterFirst.misses);
  EXPECT_EQ(first.cacheKey(), second.cacheKey());  // the same pixels, not a copy
  EXPECT_EQ(first.size(), QSize(300, 200));
  EXPECT_DOUBLE_EQ(first.devicePixelRatio(), 2);

  // Any change of size, fill or argument is a different picture.
  const std::vector<fx::Argument> other{0.02f};
  fx::filled("observatoryGrain", {300, 201}, Qt::black, args, 2);
  fx::filled("observatoryGrain", {300, 200}, QColor(1, 0, 0), args, 2);
  fx::filled("observatoryGrain", {300, 200}, Qt::black, other, 2);
  // Each of the three calls differs from the first in one thing, a single row, the fill or the
  // strength, and each must miss.
  EXPECT_EQ(fx::cacheStats().misses, afterSecond.misses + 3);
}

TEST_F(EffectsTest, FilledGrainMatchesApplyAtAnySize) {
  // Grain over a fill is built from a repeated tile; it must equal the effect run pixel by pixel.
  for (const char* name : {"classicGrain", "observatoryGrain"}) {
    for (QSize size : {QSize(50, 40), QSize(700, 300), QSize(256, 513)}) {
      const std::vector<fx::Argument> args{0.018f};
      const QImage viaFilled = fx::filled(name, size, QColor(30, 30, 30), args);
      QImage viaApply(size, QImage::Format_ARGB32_Premultiplied);
      viaApply.fill(QColor(30, 30, 30));
      fx::apply(name, viaApply, args);
      EXPECT_EQ(viaFilled, viaApply) << name << " " << size.width() << "x" << size.height();
    }
  }
}

TEST_F(EffectsTest, GrainDoesNotRepeatWithinATile) {
  QImage image(256, 2, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(128, 128, 128));
  const std::vector<fx::Argument> args{0.2f};
  fx::apply("classicGrain", image, args);
  int same = 0;
  // On a flat fill, equal neighbours mean the grain moved both alike. Of the 255 pairs in the row
  // at most 127 may match; grain constant along the row would match in all of them.
  for (int x = 0; x + 1 < 256; ++x) same += image.pixel(x, 0) == image.pixel(x + 1, 0);
  EXPECT_LT(same, 128);
}

TEST_F(EffectsTest, BlurSpreadsAndConservesInk) {
  QImage dot(21, 21, QImage::Format_ARGB32_Premultiplied);
  dot.fill(Qt::transparent);
  // A 5 by 5 opaque square centred on (10, 10), so the alpha before the blur sums to 25 * 255 =
  // 6375.
  for (int y = 8; y <= 12; ++y)
    for (int x = 8; x <= 12; ++x) dot.setPixel(x, y, qRgba(255, 255, 255, 255));
  const QImage out = fx::blur(dot, 8);
  const int m = fx::blurMargin(8);
  // The result grows by the margin on each side, so source pixel (x, y) lies at (x + m, y + m) in
  // it.
  EXPECT_EQ(out.size(), QSize(21 + 2 * m, 21 + 2 * m));
  long before = 0, after = 0;
  for (int y = 0; y < dot.height(); ++y)
    for (int x = 0; x < dot.width(); ++x) before += qAlpha(dot.pixel(x, y));
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) after += qAlpha(out.pixel(x, y));
  // Rounding may lose or add up to 3 percent, about 191 of the 6375.
  EXPECT_NEAR(double(after), double(before), before * 0.03);
  const QPoint c(10 + m, 10 + m);
  EXPECT_LT(qAlpha(out.pixel(c)), 255);               // the centre is spread out
  // Five to the right of the centre is source column 15, three past the square's last column, 12.
  EXPECT_GT(qAlpha(out.pixel(c + QPoint(5, 0))), 0);  // and reaches beyond the square
  // A corner still at zero shows that the margin leaves room for the blur to fade out there.
  EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);

  // Symmetric: a centred square blurs the same on both sides.
  EXPECT_EQ(qAlpha(out.pixel(c + QPoint(4, 0))), qAlpha(out.pixel(c - QPoint(4, 0))));
  EXPECT_EQ(qAlpha(out.pixel(c + QPoint(0, 4))), qAlpha(out.pixel(c - QPoint(0, 4))));

  const auto stats = fx::cacheStats();
  const QImage again = fx::blur(dot, 8);
  EXPECT_EQ(fx::cacheStats().hits, stats.hits + 1);
  EXPECT_EQ(again.cacheKey(), out.cacheKey());
}

TEST_F(EffectsTest, ZeroRadiusBlurIsTheSource) {
  QImage img = strokes({30, 30});
  // Images of different sizes are never equal, so this also requires that radius 0 adds no margin.
  EXPECT_EQ(fx::blur(img, 0), img);
}

TEST_F(EffectsTest, ShadowCoversShapeAndIsCachedPerShape) {
  QPainterPath shape;
  shape.addRoundedRect(QRectF(10, 10, 40, 20), 6, 6);
  QPointF origin;
  const QImage a = fx::shadow(shape, QColor(0, 0, 0, 128), 10, 1, &origin);
  // The origin is where the image's top left belongs in the shape's coordinates: the left edge at
  // 10, less the margin.
  EXPECT_NEAR(origin.x(), 10 - fx::blurMargin(10), 1e-9);
  // (30, 20) is the middle of the rectangle; subtracting the origin turns it into a pixel of the
  // shadow image.
  const QPoint centre = (QPointF(30, 20) - origin).toPoint();
  // The colour's alpha is 128, so the middle may lose some strength to the blur but must stay
  // above 100.
  EXPECT_GT(qAlpha(a.pixel(centre)), 100);
  EXPECT_EQ(qAlpha(a.pixel(0, 0)), 0);
  const auto stats = fx::cacheStats();
  // The origin is optional, and leaving it out must still find the same cached shadow.
  const QImage b = fx::shadow(shape, QColor(0, 0, 0, 128), 10, 1, nullptr);
  EXPECT_EQ(fx::cacheStats().hits, stats.hits + 1);
  EXPECT_EQ(a.cacheKey(), b.cacheKey());
  // A shape moved by one unit counts as another shape, although its shadow looks alike, because
  // position is part of what the cache tells apart.
  QPainterPath moved = shape.translated(1, 0);
  fx::shadow(moved, QColor(0, 0, 0, 128), 10, 1, nullptr);
  EXPECT_EQ(fx::cacheStats().misses, stats.misses + 1);
}

TEST_F(EffectsTest, GlowReachesAroundStrokesButNotFar) {
  QImage layer = strokes({200, 120});
  const QImage before = layer.copy();
  fx::apply("spanActiveGlow", layer, argsFor("spanActiveGlow", 0, {200, 120}));
  // The point lies 6 below the stroke at y = 20. It must be empty beforehand, or the next check
  // would not show the glow's work.
  EXPECT_EQ(qAlpha(before.pixel(100, 26)), 0);
  EXPECT_GT(qAlpha(layer.pixel(100, 26)), 0);    // 6 points from the stroke: lit
  // In a 200 by 120 layer the strokes lie at y = 20, x = 20 and y = 110, so this point is 50, 100
  // and 40 away from them.
  EXPECT_EQ(qAlpha(layer.pixel(120, 70)), 0);    // more than 30 points from every stroke: untouched
}

// Renders each effect for people to look at (SKORVEL_WRITE_PNGS=folder).
TEST_F(EffectsTest, WritesEffectPngs) {
  const char* dir = std::getenv("SKORVEL_WRITE_PNGS");
  // An empty value counts as unset. GTEST_SKIP returns from the test, so nothing below runs
  // without a folder.
  if (!dir || !*dir) GTEST_SKIP() << "set SKORVEL_WRITE_PNGS to a folder to write effect pictures";
  const QSize size(640, 400);
  for (std::string_view name : fx::knownNames()) {
    QImage image;
    if (fx::kindOf(name) == fx::EffectKind::layerEffect) {
      image = strokes(size);
      fx::apply(name, image, argsFor(name, 0.4f, size));
      // The glow's picture is mostly transparent, so it is laid over the dark backdrop before it
      // is saved.
      QImage onDark(size, QImage::Format_ARGB32_Premultiplied);
      onDark.fill(kBackdrop);
      // The temporary painter ends with this statement, so painting is finished before the image
      // is handed on.
      QPainter(&onDark).drawImage(0, 0, image);
      image = onDark;
    } else if (name.find("Grain") != std::string_view::npos) {
      // Grain at ten times its real strength so it can be seen.
      const float strength = name == "classicGrain" ? 0.18f : 0.16f;
      const std::vector<fx::Argument> args{strength};
      image = fx::filled(name, size, name == "classicGrain" ? QColor(0x1C, 0x1D, 0x21) : QColor(Qt::black), args);
    } else {
      image = fx::filled(name, size, kBackdrop, argsFor(name, 3.0f, size));
    }
    ASSERT_FALSE(image.isNull()) << name;
    // A string_view need not end in a zero byte, so its length is passed along. save() returns
    // false when the file cannot be written, for instance into a folder that does not exist, and
    // the loop then goes on to the next effect.
    EXPECT_TRUE(image.save(QDir(dir).filePath(QString::fromUtf8("effect-%1.png").arg(QString::fromUtf8(name.data(), int(name.size()))))));
  }
}

}  // namespace
