// The settings playground's root: it opens on the production page in preview mode, keys and the
// switcher step between the two designs with wrap-around, and a switch builds the mock afresh.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "Platform/Host/Application.h"
#include "Platform/Host/Window.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"
#include "Skorvel/Playgrounds/Settings/SettingsPlaygroundHost.h"
#include "Skorvel/Playgrounds/Settings/SettingsPlaygroundRoot.h"
#include "Skorvel/Playgrounds/Settings/SettingsVariant.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using ui::KeyEquivalent;

// A widgets application rather than the harness's own, so that the window test below finds one it
// can open its window in when it runs after these in the same process.
bool ensureWidgetsApplication() {
  if (QCoreApplication::instance()) return true;
  static int argc = 1;
  static char name[] = "settings-playground-tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return app != nullptr;
}

class SettingsPlaygroundRootTest : public ::testing::Test {
 protected:
  const bool application_ = ensureWidgetsApplication();  // before the harness, which would make its own
  ui::test::Harness h{ui::View(SettingsPlaygroundRoot{}), {1620, 940}};

  bool shows(std::string_view text) { return h.findText(text).exists(); }
  void finish() { h.advance(400ms); }
  bool showsLinear() { return shows("usr_preview") && !shows("Account Settings"); }
  bool showsVercel() { return shows("Account Settings") && !shows("usr_preview"); }
};

TEST(SettingsVariant, OnlyTheExactRawValuesNameADesign) {
  EXPECT_EQ(settingsVariant("linear"), SettingsVariant::linear);
  EXPECT_EQ(settingsVariant("vercel"), SettingsVariant::vercel);
  for (std::string_view other : {"Linear", "", "VERCEL", "linear "}) EXPECT_EQ(settingsVariant(other), std::nullopt) << other;
  const auto infos = settingsVariantInfos();
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0].rawValue, "linear");
  EXPECT_EQ(infos[0].glyph, "\u25D0");
  EXPECT_EQ(infos[1].title, "Vercel");
  EXPECT_EQ(infos[1].glyph, "\u25B2");
}

TEST(SettingsPlaygroundCatalog, TheSettingsRowIsBuiltWithItsWindow) {
  auto found = playgrounds::findPlayground("settings");
  ASSERT_TRUE(found.has_value());
  const auto& window = (*found)->window;
  EXPECT_EQ(window.title, "Settings \u2014 Design Playground");
  EXPECT_EQ(window.contentSize, (ui::Size{1620, 940}));
  EXPECT_EQ(window.minimumSize, (ui::Size{1300, 820}));
  EXPECT_TRUE(playgrounds::checkPlaygroundVariant(**found, "vercel").has_value());
  EXPECT_FALSE(playgrounds::checkPlaygroundVariant(**found, "Vercel").has_value());

  const auto* section = playgrounds::findStartOption(**found, "--section");
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->variant, "vercel");
  EXPECT_TRUE(section->check("preferences").has_value());
  auto bad = section->check("Preferences");
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error(),
            "unknown section \"Preferences\" of the settings mock (sections: profile, preferences, notifications, "
            "security, connectedAccounts, privacy, dangerZone)");
}

TEST_F(SettingsPlaygroundRootTest, OpensOnTheProductionPageInPreview) {
  EXPECT_TRUE(shows("Linear"));
  EXPECT_TRUE(shows("1 of 2"));
  EXPECT_TRUE(showsLinear());
  EXPECT_TRUE(shows("VORQ"));
  EXPECT_TRUE(shows("vorq-preview"));
  EXPECT_TRUE(shows("Ctrl+1"));  // the pills' hints name this platform's command key
  EXPECT_TRUE(shows("Ctrl+2"));
}

TEST_F(SettingsPlaygroundRootTest, KeysSelectAndStepWithWrapAround) {
  EXPECT_TRUE(h.key('2'));
  finish();
  EXPECT_TRUE(showsVercel());
  EXPECT_TRUE(shows("2 of 2"));
  EXPECT_TRUE(h.key('2'));  // the shown design again: handled, nothing changes
  finish();
  EXPECT_TRUE(showsVercel());
  EXPECT_TRUE(h.key(KeyEquivalent::rightArrow));  // past the last: the first
  finish();
  EXPECT_TRUE(showsLinear());
  EXPECT_TRUE(shows("1 of 2"));
  EXPECT_TRUE(h.key(KeyEquivalent::leftArrow));  // before the first: the last
  finish();
  EXPECT_TRUE(showsVercel());
  EXPECT_TRUE(h.key('1', ui::EventModifiers::control));  // with the command modifier too
  finish();
  EXPECT_TRUE(showsLinear());
  EXPECT_FALSE(h.key('3'));  // no third design: the key goes on
  EXPECT_FALSE(h.key(KeyEquivalent::upArrow));
}

TEST_F(SettingsPlaygroundRootTest, SwitcherButtonsAndPillsSwitch) {
  ASSERT_TRUE(h.press("Next (\u2192)"));
  finish();
  EXPECT_TRUE(showsVercel());
  ASSERT_TRUE(h.press("Next (\u2192)"));
  finish();
  EXPECT_TRUE(showsLinear());
  ASSERT_TRUE(h.press("Previous (\u2190)"));
  finish();
  EXPECT_TRUE(showsVercel());
  ASSERT_TRUE(h.press("Linear"));
  finish();
  EXPECT_TRUE(showsLinear());
  ASSERT_TRUE(h.press("Linear"));  // the shown design's pill: nothing changes
  finish();
  EXPECT_TRUE(showsLinear());
  EXPECT_TRUE(shows("1 of 2"));
}

TEST_F(SettingsPlaygroundRootTest, AwayAndBackStartsTheMockAtItsProfileAgain) {
  h.key('2');
  finish();
  ASSERT_TRUE(h.press("Notifications"));
  ASSERT_TRUE(shows("MUTE ON WEEKENDS"));
  h.key('1');
  finish();
  h.key('2');
  finish();
  EXPECT_TRUE(shows("DISPLAY NAME"));
  EXPECT_FALSE(shows("MUTE ON WEEKENDS"));
}

TEST(SettingsPlaygroundWindow, ClosingTheWindowEndsTheProcessLoop) {
  const auto& playground = SettingsPlaygroundHost::descriptor();
  std::string title;
  bool closedByUs = false, endedByTimeout = false;
  char program[] = "skorvel";
  char* argv[] = {program, nullptr};
  int argc = 1;
  const int status = playgrounds::runPlaygroundApplication(argc, argv, playground.window, [&] {
    QTimer::singleShot(50, [&] {
      auto* window = platform::host::Application::shared()->mainWindow();
      title = window->title();
      closedByUs = true;
      window->close();
    });
    QTimer::singleShot(10'000, [&] {
      endedByTimeout = true;
      platform::host::Application::shared()->quit();
    });
    return playground.makeRoot(std::nullopt);
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(closedByUs);
  EXPECT_FALSE(endedByTimeout);
  EXPECT_EQ(title, "Settings \u2014 Design Playground");
}

}  // namespace
}  // namespace skorvel
