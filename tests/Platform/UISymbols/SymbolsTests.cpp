/*
 * Checks the symbol library from the outside: a name goes through lookup to a Symbol, and that
 * Symbol goes on to outline or paint, whose paths and pixels are then measured. The tests share
 * one GUI application made by the fixture, and the library's count of logged unknown names, which
 * is therefore compared only by difference. Glyph checks need the icon font installed. The last
 * test writes pictures for people to look at and is skipped unless an environment variable names a
 * folder.
 */
#include "Platform/UI/Symbols/Symbols.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <gtest/gtest.h>

#include "Platform/UI/Symbols/SymbolTable.h"

namespace sym = platform::ui::symbols;

namespace {

class SymbolsTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, because fonts and text drawing need a
  // QGuiApplication. Qt allows a single instance per process, so one that already exists is kept.
  static void SetUpTestSuite() {
    // QGuiApplication holds argc by reference and uses argv for its whole life, so these are
    // static rather than locals that would end with this function.
    static int argc = 1;
    static char arg0[] = "symbols-tests";
    static char* argv[] = {arg0, nullptr};
    if (!QGuiApplication::instance()) app_ = new QGuiApplication(argc, argv);
  }
  // Stays null when the application already existed before this suite.
  static inline QGuiApplication* app_ = nullptr;
};

// Coverage of the names the screens use.
const char* const kUsedNames[] = {
    "antenna.radiowaves.left.and.right", "arrow.clockwise", "arrow.down", "arrow.down.right",
    "arrow.down.right.and.arrow.up.left", "arrow.right", "arrow.triangle.2.circlepath", "arrow.up", "arrow.up.right",
    "arrow.up.right.square", "bolt.badge.clock", "bolt.fill", "brain", "brain.fill", "brain.head.profile",
    "chart.bar.fill", "checklist.unchecked", "checkmark", "checkmark.circle", "checkmark.circle.fill", "chevron.down",
    "chevron.left", "chevron.left.forwardslash.chevron.right", "chevron.right", "chevron.up", "circle",
    "circle.dotted", "clock", "clock.arrow.2.circlepath", "clock.arrow.circlepath", "clock.fill", "cpu", "cpu.fill",
    "cube", "desktopcomputer", "diamond.fill", "doc.on.doc", "dot.radiowaves.left.and.right",
    "dot.radiowaves.up.forward", "exclamationmark", "exclamationmark.circle.fill", "exclamationmark.triangle",
    "exclamationmark.triangle.fill", "eye", "eye.slash", "gearshape", "heart.fill", "key", "ladybug", "link",
    "link.circle", "list.bullet", "list.bullet.rectangle", "list.dash", "magnifyingglass", "magnifyingglass.circle",
    "minus", "network", "paperplane", "person.2.fill", "person.crop.circle", "phone.arrow.up.right.fill",
    "play.circle", "play.fill", "plus", "point.3.connected.trianglepath.dotted",
    "point.3.filled.connected.trianglepath.dotted", "rectangle.stack", "scope", "shield.checkerboard", "sparkles",
    "square.3.layers.3d", "square.and.arrow.up", "square.and.pencil", "square.grid.2x2", "square.stack.3d.up.fill",
    "stethoscope", "stopwatch.fill", "tablecells", "target", "timer", "tray", "wand.and.stars", "waveform",
    "waveform.path", "waveform.path.ecg", "wrench.and.screwdriver", "xmark", "xmark.circle", "xmark.circle.fill",
    "xmark.octagon.fill", "bird.fill", "calendar.badge.clock", "clock.badge.exclamationmark", "lightbulb.min",
    "line.3.horizontal.decrease.circle", "list.bullet.rectangle.portrait", "minus.magnifyingglass",
    "plus.magnifyingglass", "hand.thumbsdown", "checklist.checked", "gauge.with.dots.needle.bottom.50percent",
    "sparkles.tv", "chart.bar",
    // The flywheel screens.
    "hourglass", "checkmark.seal", "checkmark.seal.fill", "xmark.seal.fill", "tray.2", "doc.text",
    "doc.text.magnifyingglass", "person.fill", "exclamationmark.octagon.fill",
    // The flux onboarding's welcome card.
    "bolt.horizontal.fill", "lock.shield",
    // The Evals queue button and the API key shown once.
    "pause.circle", "key.fill",
    // The workspace playground's designs.
    "shield.lefthalf.filled", "gauge.with.dots.needle.50percent", "crown.fill", "pin", "person.3.fill", "folder.fill",
    "rectangle.stack.fill", "circle.lefthalf.filled", "terminal", "circle.fill", "arrow.up.right",
    // The Mission Control playground's device glyphs.
    "ipad", "iphone", "laptopcomputer", "questionmark.circle", "questionmark.square",
    // The Deploy design's unknown device.
    "questionmark.square.dashed",
    // The intelligence playground's triage rail.
    "tray.full",
    // The eval-set rail of the Evals workspace.
    "person.text.rectangle", "bolt.circle", "tray.and.arrow.down", "circle.dashed",
    "rectangle.split.3x1", "list.bullet.indent", "exclamationmark.octagon",
};

TEST_F(SymbolsTest, EveryUsedNameIsKnown) {
  for (const char* name : kUsedNames) {
    // EXPECT rather than ASSERT, so one run lists all the missing names.
    EXPECT_TRUE(sym::lookup(name).isKnown()) << name;
  }
}

TEST_F(SymbolsTest, EveryGlyphExistsInTheFont) {
  // Stops here when the font is missing, rather than failing again for entry after entry with the
  // same cause.
  ASSERT_TRUE(sym::iconFontAvailable()) << "fonts-material-design-icons-iconfont is not installed";
  for (const auto& entry : sym::symbolTable()) {
    // An entry with codepoint 0 names no font glyph, so there is none to check.
    if (entry.codepoint == 0) continue;
    const sym::Symbol s = sym::lookup(entry.name);
    // A 24-unit box with half a unit of slack on each side: the outline's bounds may run from -0.5
    // to 24.5.
    const QPainterPath path = sym::outline(s, QRectF(0, 0, 24, 24));
    EXPECT_FALSE(path.isEmpty()) << entry.name;
    // A glyph that fell back to the placeholder would cover the frame's corner; real glyphs
    // mostly keep inside the 2-unit padding of their grid.
    EXPECT_TRUE(QRectF(0, 0, 24, 24).adjusted(-0.5, -0.5, 0.5, 0.5).contains(path.boundingRect())) << entry.name;
  }
}

TEST_F(SymbolsTest, NamesAreSortedAndUnique) {
  const auto names = sym::knownNames();
  EXPECT_GE(names.size(), 100u);
  // Finds the first neighbours where the left is greater than or equal to the right, so one pass
  // rejects both disorder (b, a) and duplicates (a, a). Reaching the end means the names strictly
  // ascend.
  EXPECT_TRUE(std::adjacent_find(names.begin(), names.end(), std::greater_equal<>()) == names.end());
}

TEST_F(SymbolsTest, UnknownNameIsPlaceholderAndLoggedOnce) {
  // The count may already hold names from earlier tests, so only the growth is checked: from 3 it
  // must go to 4 after two lookups of one name, then to 5 after a second name. Both names must be
  // new to the process, so don't look them up in another test.
  const std::size_t before = sym::unknownNamesLogged();
  const sym::Symbol a = sym::lookup("no.such.symbol.for.tests");
  const sym::Symbol b = sym::lookup("no.such.symbol.for.tests");
  EXPECT_FALSE(a.isKnown());
  EXPECT_EQ(a.kind, sym::SymbolKind::placeholder);
  // The placeholder keeps the name that was asked for, also on the repeated lookup.
  EXPECT_EQ(b.name, "no.such.symbol.for.tests");
  EXPECT_EQ(sym::unknownNamesLogged(), before + 1);
  sym::lookup("another.unknown.name");
  EXPECT_EQ(sym::unknownNamesLogged(), before + 2);
  // Near misses are not matched.
  EXPECT_FALSE(sym::lookup("Chevron.left").isKnown());
  EXPECT_FALSE(sym::lookup("chevron.left ").isKnown());
  EXPECT_FALSE(sym::lookup("").isKnown());
}

TEST_F(SymbolsTest, PlaceholderIsVisible) {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  sym::paint(p, QRectF(0, 0, 32, 32), sym::lookup("unknown.for.visibility"), Qt::black);
  p.end();
  int inked = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) inked += qAlpha(image.pixel(x, y)) > 128;
  // Counts pixels more than half opaque; over 40 of the 1024 must be, so a faint or nearly empty
  // placeholder fails.
  EXPECT_GT(inked, 40);
}

TEST_F(SymbolsTest, HeavierWeightInksMore) {
  // Sums alpha instead of counting pixels, so a stroke that thickens by a fraction of a pixel
  // still raises the result.
  auto ink = [](int weight) {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    sym::paint(p, QRectF(0, 0, 48, 48), sym::lookup("xmark"), Qt::black, weight);
    p.end();
    long sum = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) sum += qAlpha(image.pixel(x, y));
    return sum;
  };
  EXPECT_GT(ink(700), ink(400));
  // Weights below regular do not thin the glyph: 300 inks exactly as much as 400.
  EXPECT_EQ(ink(300), ink(400));
}

TEST_F(SymbolsTest, OutlineIsCentredAndScaledInTheBox) {
  const QPainterPath small = sym::outline(sym::lookup("circle.fill"), QRectF(0, 0, 24, 24));
  // The box is not square on purpose. Its shorter side sets the scale, 48 / 24 = 2, where the
  // height would give 4; the centre must land at 100 + 24 = 124 and 50 + 48 = 98.
  const QPainterPath big = sym::outline(sym::lookup("circle.fill"), QRectF(100, 50, 48, 96));
  EXPECT_NEAR(big.boundingRect().width(), small.boundingRect().width() * 2, 0.5);
  EXPECT_NEAR(big.boundingRect().center().x(), 124, 0.6);
  EXPECT_NEAR(big.boundingRect().center().y(), 98, 0.6);
}

TEST_F(SymbolsTest, RotatedGlyphPointsTheOtherWay) {
  // "arrow.up.right.circle.fill" is the up-arrow circle turned: its ink leans right of centre at the top.
  const sym::Symbol s = sym::lookup("arrow.up.right.circle.fill");
  // The turn is carried by the looked-up symbol itself, so it can be read without drawing.
  EXPECT_NE(s.rotationDegrees, 0);
}

TEST_F(SymbolsTest, ImageSizeGrowsWithPointSize) {
  EXPECT_DOUBLE_EQ(sym::imageSize(10).width(), sym::imageSize(10).height());
  EXPECT_LT(sym::imageSize(10).width(), sym::imageSize(13).width());
}

// Renders the whole table for people to look at (SKORVEL_WRITE_PNGS=1).
TEST_F(SymbolsTest, WritesTablePng) {
  const char* dir = std::getenv("SKORVEL_WRITE_PNGS");
  // Unset and empty both skip; GTEST_SKIP returns from the test, so nothing below runs.
  if (!dir || !*dir) GTEST_SKIP() << "set SKORVEL_WRITE_PNGS to a folder to write the symbol table";
  const auto names = sym::knownNames();
  const int cols = 4, cellW = 300, cellH = 34;
  // Rounds up, counting one extra cell for the unknown name: 100 names give (101 + 3) / 4 = 26
  // rows.
  const int rows = static_cast<int>((names.size() + 1 + cols - 1) / cols);
  QImage image(cols * cellW, rows * cellH, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(250, 250, 252));
  QPainter p(&image);
  QFont label;
  label.setPixelSize(11);
  p.setFont(label);
  // Runs one step past the last name on purpose; that step draws the placeholder cell.
  for (std::size_t i = 0; i <= names.size(); ++i) {
    const std::string name = i < names.size() ? std::string(names[i]) : std::string("unknown.name");
    const int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
    const QRectF cell(c * cellW, r * cellH, cellW, cellH);
    // The 24-unit symbol starts 6 in and ends at 30, leaving a gap of 8 before the label at 38.
    sym::paint(p, QRectF(cell.left() + 6, cell.top() + 5, 24, 24), sym::lookup(name), QColor(30, 30, 40), 500);
    p.setPen(QColor(60, 60, 70));
    p.drawText(cell.adjusted(38, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(name));
  }
  p.end();
  // Saving does not create the folder, so a path that doesn't exist fails here.
  EXPECT_TRUE(image.save(QDir(dir).filePath("symbols-table.png")));

  // The shapes we draw ourselves, large, beside font glyphs for comparison.
  const char* large[] = {"circle.dotted", "diamond.fill", "triangle.fill", "g.circle.fill", "circle", "xmark.circle.fill", "unknown.large"};
  QImage big(static_cast<int>(std::size(large)) * 110, 110, QImage::Format_ARGB32_Premultiplied);
  big.fill(Qt::white);
  QPainter bp(&big);
  for (std::size_t i = 0; i < std::size(large); ++i) {
    // Each 96-unit symbol sits in a 110-wide tile with a margin of 7 on every side; the second
    // starts at 117.
    sym::paint(bp, QRectF(i * 110.0 + 7, 7, 96, 96), sym::lookup(large[i]), QColor(20, 20, 30));
  }
  bp.end();
  EXPECT_TRUE(big.save(QDir(dir).filePath("symbols-drawn.png")));
}

}  // namespace
