/*
 * Covers the onboarding and quickstart windows in three ways: rendered views are searched for
 * texts, buttons and colours, the placement beside the main window is checked as plain geometry,
 * and the actions are followed to their effects. Button actions are queued on the fixture's
 * executor, so a test presses, runs the executor and then looks at the result. The pasteboard is
 * reached through static calls and is given a known text before copying is checked.
 */
#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Platform/Host/Pasteboard.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "ShellFixture.h"
#include "Skorvel/App/OnboardingWindows.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

using namespace skorvel;
namespace ui = platform::ui;

namespace {

class OnboardingWindowsTest : public ShellFixture {
protected:
  // Built from the settings of the base fixture, which is constructed before this member.
  ZolvaThemeManager theme{defaults};
};

TEST_F(OnboardingWindowsTest, ShowsItsTextsAndButtons) {
  ui::test::Harness h(onboardingView(OnboardingActions{}, theme), {560, 420});
  EXPECT_TRUE(h.findText("Get set up in under a minute.").exists());
  EXPECT_TRUE(h.findText("Skorvel reads traces from Zolva\u2019s persistence folder (local-only by default).").exists());
  for (const char* title : {"Open Traces Folder", "Choose Traces Folder\u2026", "Toggle Watch Folder",
                            "Instrument Your App (60s)\u2026", "Done"}) {
    EXPECT_TRUE(h.findText(title).exists()) << title;
  }
  h.writePng("onboarding.png");
}

// Where the setup page leaves less than its own height, the window takes the least height its
// content needs: every text and button still shows whole, Done above the window's inset.
TEST_F(OnboardingWindowsTest, TheShortestHeightShowsEverythingWhole) {
  const double height = OnboardingWindowController::shortestContentHeight;
  ui::test::Harness h(onboardingView(OnboardingActions{}, theme), {OnboardingWindowController::contentSize.width, height});
  const auto entries = ui::visibleTexts(h.host());
  for (const auto& entry : entries) {
    EXPECT_FALSE(entry.drawnCut.has_value()) << entry.text;
    EXPECT_FALSE(entry.clipped) << entry.text;
    // The bottom inset is 18, and the half point allows for rounding in the layout.
    EXPECT_LE(entry.frame.maxY(), height - 18 + 0.5) << entry.text;  // buttons whole, within the inset
  }
  // The loop can judge only texts that were found, so a missing Done button would slip past it.
  // This line requires the button to be there.
  EXPECT_TRUE(std::ranges::any_of(entries, [](const ui::VisibleText& e) { return e.role == "button" && e.text == "Done"; }));
}

TEST_F(OnboardingWindowsTest, TakesTheColoursOfTheThemesLook) {
  theme.setMode(ZolvaThemeMode::softUI(ZolvaThemeAppearance::light));
  ui::test::Harness h(onboardingView(OnboardingActions{}, theme), {560, 420});
  const QImage light = h.render(1);
  theme.setMode(ZolvaThemeMode::glass());
  // Lets the view take up the new theme before the second picture. The same harness is used for
  // both, so the test covers a change of theme in an open window.
  h.settle();
  const QImage glass = h.render(1);
  // A corner shows the page's background alone.
  auto near = [](QColor shown, QColor expected) {
    // Each colour channel may differ by up to 2, which absorbs rounding during drawing. Alpha is
    // not compared.
    return std::abs(shown.red() - expected.red()) <= 2 && std::abs(shown.green() - expected.green()) <= 2 &&
           std::abs(shown.blue() - expected.blue()) <= 2;
  };
  const QColor lightBackground = ZolvaThemeManager::softLightPalette().bg.toQColor();
  const QColor glassBackground = ZolvaThemeManager::glassPalette().bg.toQColor();
  // If the two backgrounds were this close, the checks below could not tell a changed theme from
  // an unchanged one.
  ASSERT_FALSE(near(lightBackground, glassBackground));
  EXPECT_TRUE(near(QColor(light.pixel(2, 2)), lightBackground)) << QColor(light.pixel(2, 2)).name().toStdString();
  EXPECT_TRUE(near(QColor(glass.pixel(2, 2)), glassBackground)) << QColor(glass.pixel(2, 2)).name().toStdString();
}

// The right side is tried first, then the left, each with a gap of 16. In the first case the main
// window ends at 1500, so the frame starts at 1516. In the second, 2500 leaves no room on the
// right, and 1000 - 16 - 560 gives 424. Otherwise the frame stands on the screen's lower edge, 16
// from its right side. Since y grows downwards, that is 1400 - 420 = 980.
TEST(OnboardingWindowPlacement, OpensBesideTheMainWindowNeverOverItsCentre) {
  const PlacementSize size{560, 420};
  const PlacementRect screen{0, 0, 2560, 1400};
  struct Case {
    const char* name;
    PlacementRect main;
    PlacementRect expected;
  };
  const Case cases[] = {
      {"room on the right", {100, 100, 1400, 900}, {1516, 100, 560, 420}},
      {"room on the left only", {1000, 200, 1500, 900}, {424, 200, 560, 420}},
      {"no room either side: the lower edge", {48, 48, 2464, 1304}, {1984, 980, 560, 420}},
      {"main below the screen's bottom", {100, 1200, 1400, 900}, {1516, 980, 560, 420}},
  };
  for (const auto& c : cases) {
    const PlacementRect frame = besideFrame(c.main, size, screen);
    EXPECT_EQ(frame, c.expected) << c.name;
    // The centre is covered only if it lies inside the frame on both axes, so overlapping the main
    // window elsewhere is allowed.
    const bool coversCentre = frame.x <= c.main.midX() && c.main.midX() <= frame.maxX() && frame.y <= c.main.midY() &&
                              c.main.midY() <= frame.maxY();
    EXPECT_FALSE(coversCentre) << c.name;
    EXPECT_GE(frame.x, screen.x) << c.name;
    EXPECT_LE(frame.maxX(), screen.maxX()) << c.name;
    EXPECT_LE(frame.maxY(), screen.maxY()) << c.name;
  }
}

// Without room beside the main window it stands on the screen's lower edge, as far right as it can
// without reaching into a part of the main window that must stay in view.
TEST(OnboardingWindowPlacement, WithoutRoomBesideItKeepsClearOfWhatMustStayInView) {
  const PlacementSize size{560, 420};
  const PlacementRect screen{0, 0, 1280, 800};
  const PlacementRect main{24, 24, 1232, 752};
  const PlacementRect header{24, 24, 1232, 100};
  struct Case {
    const char* name;
    std::vector<PlacementRect> keepClear;
    PlacementRect expected;
  };
  // The corner is at x = 1280 - 560 - 16 = 704. A column starting at 1144 would be covered from
  // there, so the frame moves left to 1144 - 16 - 560 = 568. The middle column ends at 456 and
  // does not touch the corner, so nothing moves. In the last case a band across the full width
  // blocks every x, and the corner is used in spite of the overlap.
  const Case cases[] = {
      {"nothing to keep clear: the lower right corner", {}, {704, 380, 560, 420}},
      {"a column near the right edge: left of it", {header, {1144, 124, 56, 622}}, {568, 380, 560, 420}},
      {"a column in the middle: right of it", {header, {400, 124, 56, 622}}, {704, 380, 560, 420}},
      {"two columns: between them", {{300, 124, 40, 622}, {1200, 124, 40, 622}}, {624, 380, 560, 420}},
      {"no place clear of everything: the corner", {{0, 300, 1280, 200}}, {704, 380, 560, 420}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(besideFrame(main, size, screen, c.keepClear), c.expected) << c.name;
  }
}

// Allowed to be shorter, it takes the tallest band clear of what must stay in view, on the band's
// lower edge; below its least height no band counts.
TEST(OnboardingWindowPlacement, ShorterWhereOnlyAShorterBandIsClear) {
  const PlacementSize size{560, 420};
  const PlacementRect screen{0, 0, 1280, 800};
  const PlacementRect main{24, 24, 1232, 752};
  const PlacementRect header{24, 24, 1232, 100};
  const PlacementRect column{1144, 124, 56, 622};
  struct Case {
    const char* name;
    PlacementRect lines;  // a band across the page that must stay readable
    double minimumHeight;
    PlacementRect expected;
  };
  // In the first case the lines end at 480, so the band below runs from 496 to 800 and is 304
  // high. The one above, from 140 to 404, is 264 high and loses. With a least height of 320
  // neither band counts, and the full-size corner is used. In the last case the space below the
  // lines exceeds 420, so the window keeps its full height.
  const Case cases[] = {
      {"room below the lines", {376, 420, 760, 60}, 250, {568, 496, 560, 304}},
      {"more room above the lines", {376, 560, 760, 60}, 250, {568, 140, 560, 404.5}},
      {"too little room either side: the corner", {376, 420, 760, 60}, 320, {704, 380, 560, 420}},
      {"full height below the lines", {376, 200, 760, 60}, 250, {568, 380, 560, 420}},
  };
  for (const auto& c : cases) {
    const std::vector<PlacementRect> keepClear{header, column, c.lines};
    EXPECT_EQ(besideFrame(main, size, screen, keepClear, c.minimumHeight), c.expected) << c.name;
  }
}

TEST_F(OnboardingWindowsTest, ReturnActsAsDone) {
  int completed = 0;
  OnboardingActions actions;
  actions.complete = [&] { ++completed; };
  ui::test::Harness h(onboardingView(actions, theme), {560, 420});
  h.key(ui::KeyEquivalent::returnKey);
  EXPECT_EQ(completed, 0);  // scheduled, not run inside the key press
  executor.runUntilIdle();
  EXPECT_EQ(completed, 1);
}

TEST_F(OnboardingWindowsTest, SnippetIsExactlyItsText) {
  std::string_view snippet = swiftQuickstartSnippet();
  // Counts bytes, so any edit to the snippet, even to its spacing, has to be matched here.
  // Nineteen line breaks without a final one make twenty lines.
  EXPECT_EQ(snippet.size(), 623u);
  EXPECT_EQ(std::count(snippet.begin(), snippet.end(), '\n'), 19);
  EXPECT_FALSE(snippet.ends_with("\n"));
  EXPECT_TRUE(snippet.starts_with("import Zolva\n\n// 1) Install"));
  // The loop variable is unsigned on purpose: where char is signed, a byte above 0x7f would be
  // negative and pass the comparison.
  for (unsigned char c : snippet) EXPECT_LT(c, 0x80);
}

TEST_F(OnboardingWindowsTest, OnLinuxTheSnippetIsTheOpenTelemetryVariables) {
  // Differs from the registered port 4318, so the snippet must follow the setting to match.
  defaults.set(SettingsKey::otlpReceiverPort, 4400);
  EXPECT_EQ(quickstartSnippet(), openTelemetryQuickstartSnippet(4400));
  EXPECT_EQ(openTelemetryQuickstartSnippet(4400),
            "# Any OpenTelemetry SDK sends its traces here, set in the environment of the app:\n"
            "export OTEL_EXPORTER_OTLP_ENDPOINT=http://localhost:4400\n"
            "export OTEL_EXPORTER_OTLP_PROTOCOL=http/protobuf");
  ui::test::Harness h(quickstartView([] { copyQuickstartSnippet(); }), {640, 560});
  EXPECT_TRUE(h.findText(openTelemetryQuickstartSnippet(4400)).exists());
  EXPECT_FALSE(h.findTextContaining("import Zolva").exists());
}

TEST_F(OnboardingWindowsTest, CopyPutsExactlyTheSnippetOnThePasteboard) {
  // The pasteboard outlives a single test, so a snippet left by an earlier copy could make the
  // check below pass. Other text is put there first.
  platform::host::Pasteboard::setString("something else");
  ui::test::Harness h(quickstartView([] { copyQuickstartSnippet(); }), {640, 560});
  EXPECT_TRUE(h.findText("Instrument your app to generate traces:").exists());
  EXPECT_TRUE(h.findText("Copy").exists());
  // Calls the copy function directly. The path through the button is covered by the test that
  // presses Copy.
  copyQuickstartSnippet();
  EXPECT_EQ(platform::host::Pasteboard::string(), quickstartSnippet());
  h.writePng("quickstart.png");
}

TEST_F(OnboardingWindowsTest, PressingDoneCompletesAndPressingCopyCopies) {
  int completed = 0;
  OnboardingActions actions;
  actions.complete = [&] { ++completed; };
  ui::test::Harness onboarding(onboardingView(actions, theme), {560, 420});
  // Asserted, because without a successful press the count below would say nothing about the
  // action.
  ASSERT_TRUE(onboarding.press("Done"));
  executor.runUntilIdle();
  EXPECT_EQ(completed, 1);

  platform::host::Pasteboard::setString("something else");
  ui::test::Harness quickstart(quickstartView([] { copyQuickstartSnippet(); }), {640, 560});
  ASSERT_TRUE(quickstart.press("Copy"));
  executor.runUntilIdle();
  EXPECT_EQ(platform::host::Pasteboard::string(), quickstartSnippet());
}

}  // namespace
