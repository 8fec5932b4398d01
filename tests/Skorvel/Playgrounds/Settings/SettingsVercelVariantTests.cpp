// The static settings mock: its sections, the shell's rail as the only control, the pages'
// fixed content, and control faces that change nothing when clicked.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Settings/SettingsPreviewData.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelVariant.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using Section = SettingsVercelVariant::Section;

// Exercises the settings mock as a drawing with one working control, the rail. The fixture mounts
// a fresh variant for each test, which opens on the profile; tests then press rail rows and read
// the texts that replace the old page. Section names and sample data are checked without any
// rendering, and cards, fields and toggles are built singly in harnesses of their own. The
// application must exist before any harness is used, which the plain tests arrange for themselves.
class SettingsVercelTest : public ::testing::Test {
 protected:
  SettingsVercelTest() { ui::test::ensureApplication(); }
  ui::test::Harness h{ui::View(SettingsVercelVariant{}), {1620, 940}};
  bool shows(std::string_view text) { return h.findText(text).exists(); }
};

TEST(SettingsVercelSection, RawValuesAreTheCaseNames) {
  // The round trip shows that no two sections share a raw value, but it would accept any
  // consistent spelling. The literal below pins one of them.
  for (Section section : SettingsVercelVariant::allSections)
    EXPECT_EQ(SettingsVercelVariant::section(SettingsVercelVariant::rawValue(section)), section);
  EXPECT_EQ(SettingsVercelVariant::section("dangerZone"), Section::dangerZone);
  // Matching is exact: a capital, a display title, an empty string or lost inner capitals give no
  // section instead of a default one.
  for (std::string_view other : {"Profile", "Danger Zone", "", "connectedaccounts"})
    EXPECT_EQ(SettingsVercelVariant::section(other), std::nullopt) << other;
  EXPECT_EQ(SettingsVercelVariant::title(Section::connectedAccounts), "Connected Accounts");
  EXPECT_EQ(SettingsVercelVariant::railGroup(Section::privacy), "ADVANCED");
  // Runs over all sections, so it also fails if a second one becomes pending.
  for (Section section : SettingsVercelVariant::allSections)
    EXPECT_EQ(SettingsVercelVariant::isRailPending(section), section == Section::preferences);
}

TEST(SettingsPreviewData, SamplesAreFixed) {
  // Two separate calls must agree, so the sample may not contain anything taken from the clock or
  // a random source.
  EXPECT_EQ(SettingsPreviewData::sampleProfile(), SettingsPreviewData::sampleProfile());
  EXPECT_EQ(SettingsPreviewData::sampleProfile().name, "Jorvan Velsko");
  EXPECT_EQ(SettingsPreviewData::sampleProfile().email, "jorvan@example.com");
  const auto security = SettingsPreviewData::sampleSecurityState();
  EXPECT_EQ(security.ipAllowlist, (std::vector<std::string>{"172.18.0.0/16", "10.4.0.0/16"}));
  EXPECT_EQ(security.ssoProvider, "Okta");
  const auto linear = SettingsPreviewData::sampleLinearState();
  // The linear design has its own sample account, distinct from the profile above. The .invalid
  // ending is reserved and never resolves to a real host.
  EXPECT_EQ(linear.account.email, "preview@skorvel.invalid");
  EXPECT_EQ(linear.preferences.size(), 6u);
  EXPECT_FALSE(linear.allowActions);
}

TEST_F(SettingsVercelTest, StartsOnTheProfileWithTheShellAround) {
  // No start section is given, so this also fixes the default page. The list mixes texts of the
  // top bar, the rail and the page, to show that the shell is drawn around the body.
  for (std::string_view text : {"Vercel", "jorvan", "Account Settings", "General", "Login Connections", "Feedback", "JV",
                                "Find a setting", "Ctrl+K", "ACCOUNT", "SECURITY", "ADVANCED", "MORE IN VORQ",
                                "API keys & CLI", "Plans & billing", "Your VORQ identity. Visible to members of every workspace you join."})
    EXPECT_TRUE(shows(text)) << text;
  // Breadcrumb, rail and header all name the section.
  EXPECT_EQ(h.findAllText("Profile").size(), 3u);
  EXPECT_TRUE(shows("Jorvan Velsko"));
  EXPECT_TRUE(shows("verified"));
  EXPECT_TRUE(shows("ISO 8601 \u2014 2026-05-04"));
  EXPECT_TRUE(shows("PNG or SVG, up to 5MB. 1024\u00D71024 recommended."));
  EXPECT_FALSE(shows("Owner \u00B7 Dava iOS"));  // the role is not drawn
  EXPECT_FALSE(shows("UNSAVED CHANGES"));
  EXPECT_FALSE(shows("UNSAVED CHANGE"));  // no save bar while nothing is pending
}

TEST_F(SettingsVercelTest, TheRailSelectsTheSectionAndOnlyPreferencesIsPending) {
  // Opening the page is enough to show the pending mark; nothing has been edited.
  ASSERT_TRUE(h.press("Preferences"));
  EXPECT_TRUE(shows("UNSAVED CHANGES"));
  EXPECT_TRUE(shows("OLED black"));
  EXPECT_TRUE(shows("How VORQ looks and feels on this Mac. Saved per device."));
  EXPECT_EQ(h.findAllText("Preferences").size(), 3u);
  ASSERT_TRUE(h.press("Notifications"));
  // The mark goes away with the section, so it follows from which row is selected and is not
  // remembered as a change.
  EXPECT_FALSE(shows("UNSAVED CHANGES"));
  EXPECT_TRUE(shows("Personal email notifications sent to jorvan@example.com."));
  EXPECT_TRUE(shows("Connected as @jorvanvelsko in vorq.example.com."));
  EXPECT_TRUE(shows("Quiet hours follow your locale's timezone (America/Los_Angeles)."));
  EXPECT_TRUE(shows("22:00 \u2013 07:00"));
  ASSERT_TRUE(h.press("Danger Zone"));
  EXPECT_TRUE(shows("Permanent account actions. Workspace deletion lives in Workspace settings."));
  ASSERT_TRUE(h.press("Danger Zone"));  // the selected row again: nothing changes
  // Still one each in breadcrumb, rail and header: a second press neither deselects the row nor
  // adds another copy.
  EXPECT_EQ(h.findAllText("Danger Zone").size(), 3u);
}

TEST_F(SettingsVercelTest, ControlsAreDrawingsThatChangeNothing) {
  // Preferences is used because it has option faces, toggles and a Save button on one page.
  ASSERT_TRUE(h.press("Preferences"));
  // Every text in order is kept, so a changed label, a new badge or a different page would all
  // show up in the comparison after the clicks.
  const auto before = h.allTexts();
  // Covers controls on the page as well as the search field and entries of the surrounding shell,
  // which look clickable too.
  for (std::string_view control : {"OLED black", "Dim", "Comfortable", "Learn more \u2192", "Save", "REDUCE MOTION",
                                   "Find a setting", "General", "Tokens", "Evaluations"}) {
    auto found = h.findText(control);
    ASSERT_TRUE(found.exists()) << control;
    // Clicks at the centre of the drawn text instead of pressing by label, as a user would on
    // something that has no action behind it.
    h.click(found.frame().center());
  }
  h.settle();
  // Compared once after all the clicks, so a failure shows that one of them had an effect but not
  // which one.
  EXPECT_EQ(h.allTexts(), before);
  EXPECT_TRUE(shows("UNSAVED CHANGES"));
}

TEST(SettingsVercelControls, TogglesDrawTheStateTheRowsGive) {
  ui::test::ensureApplication();
  struct Case {
    Section section;
    std::vector<std::pair<std::string, std::string>> toggles;
  };
  // The expected states are spelled out per row, with both values on each page, so a toggle that
  // ignored its row's state would fail on either.
  const Case cases[] = {
      {Section::preferences,
       {{"USE VIM KEYBINDINGS", "off"}, {"SPAN DETAIL IN MODAL", "off"}, {"SHOW TIMESTAMPS AS RELATIVE", "on"},
        {"REDUCE MOTION", "off"}, {"CURSOR SPOTLIGHT", "on"}}},
      {Section::notifications,
       {{"CRITICAL ERRORS", "on"}, {"DAILY DIGEST", "on"}, {"WEEKLY DIGEST", "off"}, {"EVAL FAILURES (DM)", "on"},
        {"ANOMALY DETECTION (DM)", "on"}, {"MENTIONS (DM)", "on"}, {"DOCK BADGE", "on"}, {"BANNER ALERTS", "off"},
        {"PLAY SOUND", "off"}, {"MUTE ON WEEKENDS", "off"}}},
  };
  for (const Case& c : cases) {
    ui::test::Harness h{SettingsVercelVariant::detailBody(c.section).frame(720, std::nullopt), {720, 2000}};
    for (const auto& [label, state] : c.toggles) {
      EXPECT_TRUE(h.findText(label).exists()) << label;
      // The switch is found by its accessibility label, the row's label plus " switch", as in
      // "DOCK BADGE switch". The state is read from its accessibility value, because the drawing
      // contains no on or off text.
      auto toggle = h.findLabel(label + " switch");
      // Must stop here when the switch is missing, since its value is read next.
      ASSERT_TRUE(toggle.exists()) << label;
      EXPECT_EQ(toggle.accessibilityValue(), state) << label;
    }
  }
}

TEST(SettingsVercelControls, CardsFieldsAndButtonsDrawWhatTheyAreGiven) {
  ui::test::ensureApplication();
  using V = SettingsVercelVariant;
  // No action label: the footer ends with the docs link, an empty one still shows its arrow.
  ui::test::Harness card{V::vCard({.title = "T", .blurb = "B", .footer = "F", .docsLink = "", .actionLabel = std::nullopt},
                                  {V::vLabel("L")})
                             .frame(600, std::nullopt),
                         {600, 400}};
  EXPECT_TRUE(card.findText(" \u2192").exists());
  // The full list in order shows that the absent action label draws nothing at all, not even an
  // empty button text, and that the content sits between blurb and footer.
  EXPECT_EQ(card.allTexts(), (std::vector<std::string>{"T", "B", "L", "F", " \u2192"}));

  // Both optional parts are given, so the order of all three can be compared by their left edges.
  ui::test::Harness field{V::vInput("value", std::string("https://"), std::string("verified")).frame(400, std::nullopt), {400, 100}};
  const auto prefix = field.findText("https://").frame();
  const auto value = field.findText("value").frame();
  const auto suffix = field.findText("verified").frame();
  EXPECT_LT(prefix.x, value.x);
  EXPECT_LT(value.x, suffix.x);
  // The field is 400 wide. If the value's cell were only as wide as its short text, the suffix
  // would sit near the left instead of beyond 300.
  EXPECT_GT(suffix.x, 300);  // the value's cell takes the remaining width
}

}  // namespace
}  // namespace skorvel
