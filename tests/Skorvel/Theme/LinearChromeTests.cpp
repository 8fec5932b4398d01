#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"
#include "Skorvel/Theme/Zolva.h"

namespace ui = platform::ui;
using ui::test::Harness;
using namespace skorvel;
namespace LC = Zolva::Linear::Color;

namespace {

ui::View pinned(ui::View v, std::string label = "subject") {
  return ui::VStack(ui::HAlign::leading, 0,
                    {ui::HStack({v.fixedSize().accessibilityLabel(std::move(label)), ui::Spacer()}), ui::Spacer()})
      .background(LC::canvas);
}

ui::Color foregroundOf(const ui::test::Found& f) { return f.element()->env->foregroundColor(); }
int grey(const QImage& img, double x, double y) { return qGreen(img.pixel(int(x), int(y))); }
int overCanvas(double opacity) { return int(16 + (255 - 16) * opacity + 0.5); }
// Translucent fills are quantised to 8 bits before they are composed: allow one step.
#define EXPECT_GREY(actual, opacity) EXPECT_NEAR(actual, overCanvas(opacity), 1)
bool isPlainColour(const QImage& img, QRgb c, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (img.pixel(x, y) != c) return false;
  return true;
}

const ui::Color kRed = ui::Color::rgb(1, 0, 0);

TEST(LinearRouteCanvas, ContentSitsTopLeadingOnTheCanvasColour) {
  ui::View block = ui::Color_(kRed).frame(40, 30).accessibilityLabel("block");
  Harness h(ui::View(LinearRouteCanvas{LC::canvas, false, 0.5, block}), {300, 200});
  EXPECT_EQ(h.findLabel("block").frame(), ui::Rect(0, 0, 40, 30));
  // Without grain the canvas is the plain colour, whatever intensity is given.
  QImage img = h.render(1);
  EXPECT_TRUE(isPlainColour(img, qRgb(16, 16, 16), 50, 0, 300, 200));
}

TEST(LinearRouteCanvas, GrainTouchesOnlyTheColourLayer) {
  ui::View block = ui::Color_(kRed).frame(40, 30);
  Harness h(ui::View(LinearRouteCanvas{LC::canvas, true, 0.05, block}), {300, 200});
  QImage img = h.render(1);
  EXPECT_TRUE(isPlainColour(img, qRgb(255, 0, 0), 0, 0, 40, 30));
  EXPECT_FALSE(isPlainColour(img, img.pixel(100, 100), 50, 0, 300, 200));
}

LinearRouteEmptyState emptyState(std::optional<std::string> actionTitle, std::function<void()> action,
                                 std::string detail = "Send a trace to the local receiver to see it here.") {
  return {"tray", "No traces", "Nothing to inspect yet", std::move(detail), std::move(actionTitle), std::move(action)};
}

TEST(LinearRouteEmptyState, ShowsItsTextsAndFiresItsAction) {
  int fired = 0;
  Harness h(ui::View(emptyState("Open settings", [&] { ++fired; })), {700, 500});
  EXPECT_TRUE(h.findText("NO TRACES").exists());
  EXPECT_TRUE(h.findText("Nothing to inspect yet").exists());
  EXPECT_EQ(foregroundOf(h.findText("NO TRACES")), LinearPalette::textFaint);
  EXPECT_EQ(foregroundOf(h.findText("Nothing to inspect yet")), LinearPalette::text);
  EXPECT_EQ(foregroundOf(h.findTextContaining("Send a trace")), LinearPalette::textMuted);
  auto icon = h.findLabel("tray");
  ASSERT_TRUE(icon.exists());
  // The symbol is centred in its 42-point outline, 12 above the texts, and hidden from accessibility.
  EXPECT_NEAR(h.findText("NO TRACES").frame().minY() - (icon.frame().midY() + 21), 12, 0.01);
  bool hidden = false;
  for (ui::Element* e = icon.element(); e; e = e->parent)
    if (auto* a = e->node ? e->node->accessibility() : nullptr; a && a->hidden) hidden = true;
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(h.press("Open settings"));
  EXPECT_TRUE(h.press("Open settings"));
  EXPECT_EQ(fired, 2);
  // The whole area is the Linear canvas.
  QImage img = h.render(1);
  EXPECT_EQ(img.pixel(3, 3), qRgb(16, 16, 16));
  EXPECT_EQ(img.pixel(696, 496), qRgb(16, 16, 16));
}

TEST(LinearRouteEmptyState, ButtonNeedsBothTitleAndAction) {
  Harness neither(ui::View(emptyState(std::nullopt, {})), {700, 500});
  Harness titleOnly(ui::View(emptyState("Retry", {})), {700, 500});
  Harness actionOnly(ui::View(emptyState(std::nullopt, [] {})), {700, 500});
  Harness both(ui::View(emptyState("Retry", [] {})), {700, 500});
  const double restingY = neither.findText("Nothing to inspect yet").frame().y;
  for (Harness* h : {&titleOnly, &actionOnly}) {
    EXPECT_FALSE(h->findText("Retry").exists());
    EXPECT_TRUE(h->findAll(ui::test::role::button).empty());
    // No room is kept for a missing button: the block stays where it was.
    EXPECT_DOUBLE_EQ(h->findText("Nothing to inspect yet").frame().y, restingY);
  }
  ASSERT_TRUE(both.findText("Retry").exists());
  EXPECT_LT(both.findText("Nothing to inspect yet").frame().y, restingY);
  EXPECT_FALSE(emptyState("Retry", {}).showsAction());
  EXPECT_TRUE(emptyState("Retry", [] {}).showsAction());
}

TEST(LinearRouteEmptyState, LongDetailWrapsCentredWithinItsWidth) {
  std::string detail;
  for (int i = 0; i < 12; ++i) detail += "The receiver listens on the loopback address and keeps every span it gets. ";
  Harness h(ui::View(emptyState(std::nullopt, {}, detail)), {1400, 700});
  auto d = h.findTextContaining("The receiver").frame();
  EXPECT_LE(d.width, LinearRouteEmptyState::kDetailMaxWidth + 0.01);
  EXPECT_GT(d.height, 100);  // many lines, none cut off
  EXPECT_NEAR(d.midX(), 700, 0.5);
  EXPECT_NEAR(h.findText("Nothing to inspect yet").frame().midX(), 700, 0.5);
  // The block grows downwards and upwards from the centre.
  EXPECT_NEAR((h.findLabel("tray").frame().minY() + d.maxY()) / 2, 350, 40);
}

TEST(LinearGhostButtonStyle, PressedLookWhileHeldNoAnimation) {
  int fired = 0;
  ui::View button = ui::Button("Retry", [&] { ++fired; }).buttonStyle(LinearGhostButtonStyle{});
  Harness h(pinned(button), {200, 60});
  auto f = h.findLabel("subject").frame();
  const ui::Point fill{f.minX() + 4, f.midY()};
  EXPECT_NEAR(f.height - h.findText("Retry").frame().height, 12, 0.01);
  EXPECT_NEAR(f.width - h.findText("Retry").frame().width, 24, 0.01);
  EXPECT_EQ(foregroundOf(h.findText("Retry")), LC::text);
  EXPECT_GREY(grey(h.render(1), fill.x, fill.y), 0.085);

  h.host().mouseMoved(f.center());
  h.host().mouseDown(f.center());
  h.settle();
  EXPECT_EQ(foregroundOf(h.findText("Retry")), LC::textMuted);
  EXPECT_GREY(grey(h.render(1), fill.x, fill.y), 0.055);
  EXPECT_FALSE(h.host().needsFrame());

  h.host().mouseUp(f.center());
  h.settle();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(foregroundOf(h.findText("Retry")), LC::text);
  EXPECT_GREY(grey(h.render(1), fill.x, fill.y), 0.085);
}

TEST(LinearInspectorCard, PadsContentOnPanel) {
  ui::View content = ui::Color_(kRed).frame(50, 20).accessibilityLabel("content");
  Harness h(pinned(ui::View(LinearInspectorCard{14, content})), {200, 100});
  auto card = h.findLabel("subject").frame();
  auto inner = h.findLabel("content").frame();
  EXPECT_EQ(card.size(), (ui::Size{78, 48}));
  EXPECT_EQ(inner.origin(), (ui::Point{card.x + 14, card.y + 14}));
  QImage img = h.render(1);
  EXPECT_EQ(qRed(img.pixel(int(card.x + 6), int(card.midY()))), 0x18);
}

TEST(LinearTableRow, FillAndAccentBarFollowState) {
  struct Case {
    bool selected, hovered;
    ui::Color fill;
    bool bar;
  };
  const Case cases[] = {{true, true, LC::controlActive, true},
                        {true, false, LC::controlActive, true},
                        {false, true, LC::rowHover, false},
                        {false, false, ui::Color::clear(), false}};
  const ui::Color accent = LinearPalette::accent;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.selected << c.hovered);
    EXPECT_EQ(LinearTableRow::fill(c.selected, c.hovered), c.fill);
    ui::View content = ui::Text("checkout-service").foreground(LC::text).padding(14, 0).frame(std::nullopt, 40);
    ui::View row = ui::View(LinearTableRow{c.selected, c.hovered, accent, content}).accessibilityLabel("row");
    Harness h(ui::VStack(0, {row, ui::Spacer()}).background(LC::canvas), {400, 80});
    auto f = h.findLabel("row").frame();
    EXPECT_EQ(f, ui::Rect(0, 0, 400, 40));  // the full width; no padding added
    EXPECT_DOUBLE_EQ(h.findText("checkout-service").frame().minX(), 14);
    QImage img = h.render(1);
    EXPECT_GREY(grey(img, 300, 20), c.fill.alpha);
    const QColor barPixel = img.pixelColor(0, 20);
    EXPECT_EQ(barPixel.blue() > 200, c.bar);
    // The bar stops 8 points short of the top and the bottom.
    EXPECT_LT(img.pixelColor(0, 5).blue(), 100);
    EXPECT_LT(img.pixelColor(0, 35).blue(), 100);
  }
}

TEST(LinearTableRow, RebuiltFromInputsAtOnce) {
  ui::View content = ui::Text("row").frame(std::nullopt, 40);
  auto scene = [&](bool selected) {
    return ui::VStack(0, {ui::View(LinearTableRow{selected, false, LinearPalette::accent, content}), ui::Spacer()})
        .background(LC::canvas);
  };
  Harness h(scene(false), {300, 60});
  EXPECT_LT(h.render(1).pixelColor(0, 20).blue(), 100);
  h.host().setRoot(scene(true));
  h.settle();
  EXPECT_FALSE(h.host().needsFrame());
  EXPECT_GT(h.render(1).pixelColor(0, 20).blue(), 200);
  h.host().setRoot(scene(false));
  h.settle();
  EXPECT_LT(h.render(1).pixelColor(0, 20).blue(), 100);
}

TEST(LinearToolbarPill, SelectionSetsTextAndFill) {
  for (bool selected : {true, false}) {
    SCOPED_TRACE(selected);
    Harness h(pinned(ui::View(LinearToolbarPill{selected, ui::Text("Errors")})), {200, 60});
    auto pill = h.findLabel("subject").frame();
    auto text = h.findText("Errors");
    EXPECT_NEAR(pill.width - text.frame().width, 20, 0.01);
    EXPECT_NEAR(pill.height - text.frame().height, 12, 0.01);
    EXPECT_EQ(foregroundOf(text), selected ? LC::text : LC::textMuted);
    EXPECT_EQ(text.element()->env->resolvedFont(), Zolva::Linear::Font::metaMedium);
    EXPECT_GREY(grey(h.render(1), pill.midX(), pill.minY() + 2.5), selected ? 0.085 : 0.055);
  }
}

TEST(LinearToast, OnlyTheSymbolTakesTheTint) {
  const ui::Color tint = LinearPalette::success;
  Harness h(pinned(ui::View(LinearToast{"checkmark.circle.fill", "Copied trace ID", tint})), {300, 60});
  auto toast = h.findLabel("subject").frame();
  auto symbol = h.findLabel("checkmark.circle.fill");
  auto title = h.findText("Copied trace ID");
  EXPECT_EQ(foregroundOf(symbol), tint);
  EXPECT_EQ(foregroundOf(title), LC::text);
  EXPECT_NEAR(title.frame().minX() - symbol.frame().maxX(), 8, 0.01);
  EXPECT_NEAR(symbol.frame().minX() - toast.minX(), 12, 0.01);
  EXPECT_NEAR(toast.maxX() - title.frame().maxX(), 12, 0.01);
  QImage img = h.render(1);
  EXPECT_EQ(qRed(img.pixel(int(toast.x + 5), int(toast.midY()))), 0x1F);
}

// Every chrome view on one sheet, for people to look at.
TEST(Snapshots, LinearChromeGallery) {
  if (!std::getenv("SKORVEL_UI_PNG_DIR")) GTEST_SKIP() << "set SKORVEL_UI_PNG_DIR to write pictures";
  auto cell = [](std::string name) {
    return ui::Text(std::move(name)).font(Zolva::Linear::Font::metaMedium).foreground(LC::text).padding(12, 0).frame(std::nullopt, 34);
  };
  ui::View table = ui::VStack(2, {ui::View(LinearTableRow{false, false, LinearPalette::accent, cell("checkout-service")}),
                                  ui::View(LinearTableRow{true, false, LinearPalette::accent, cell("payments-agent")}),
                                  ui::View(LinearTableRow{false, true, LinearPalette::accent, cell("search-indexer")})});
  ui::View pills = ui::HStack(6, {ui::View(LinearToolbarPill{true, ui::Text("All")}), ui::View(LinearToolbarPill{false, ui::Text("Errors")}),
                                  ui::View(LinearToolbarPill{false, ui::Text("Slow")})});
  ui::View left = ui::VStack(ui::HAlign::leading, 16,
                             {pills,
                              ui::View(LinearInspectorCard{14, ui::VStack(ui::HAlign::leading, 6,
                                                                          {ui::View(LinearEyebrow{"Session", LinearPalette::textFaint}),
                                                                           ui::Text("sess_7f3a").font(LinearType::title).foreground(LC::text),
                                                                           table.frame(300, std::nullopt)})}),
                              ui::View(LinearToast{"checkmark.circle.fill", "Copied trace ID", LinearPalette::success}),
                              ui::View(LinearToast{"exclamationmark.triangle.fill", "Export failed", LinearPalette::warning})})
                    .padding(24);
  ui::View empty = ui::View(LinearRouteEmptyState{"tray", "No traces", "Nothing to inspect yet",
                                                  "Point an OpenTelemetry exporter at the local receiver and its spans show up "
                                                  "here as soon as they arrive.",
                                                  "Open settings", [] {}})
                       .frame(460, 420)
                       .overlay(ui::Rectangle().strokeBorder(LinearPalette::hairlineHi, 1));
  ui::View page = ui::View(LinearRouteCanvas{LC::canvas, true, 0.012, ui::HStack(ui::VAlign::top, 0, {left, empty.padding(24)})});
  Harness h(page, {900, 480});
  EXPECT_FALSE(h.writePng("linear-chrome.png", 2).empty());
  auto f = h.findText("Open settings").frame();
  h.host().mouseMoved(f.center());
  h.host().mouseDown(f.center());
  h.settle();
  EXPECT_FALSE(h.writePng("linear-chrome-pressed.png", 2).empty());
  h.host().mouseUp(f.center());
}

}  // namespace
