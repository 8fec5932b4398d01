// The mock's later pages (security, connected accounts, privacy, danger zone) and its save bar:
// their cards and rows as the tables give them, and clicks that change nothing.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Settings/SettingsPreviewData.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelLaterPageParts.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelVariant.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using Section = SettingsVercelVariant::Section;

// Renders the mock's later pages and compares them with tables of expected texts, one record per
// section. Page bodies and single rows are built on their own in small harnesses, while the save
// bar and the click test mount the whole variant with a chosen start section and pending count.
// The clicks are then judged by what stays on screen: the page's own text and the count. Only the
// rail is expected to move anything.
struct PageCase {
  Section section;
  std::vector<std::string> texts;
};

TEST(SettingsVercelLaterPages, EachPageShowsItsCardsAndRows) {
  ui::test::ensureApplication();
  // Taken from the preview data and not spelled out, so the two pages that show the address are
  // checked against the same source the mock draws from.
  const std::string email = SettingsPreviewData::sampleEmail;
  const PageCase cases[] = {
      {Section::security,
       {"Two-Factor Authentication", "ENABLED", "Authenticator app \u00b7 9 recovery codes",
        "Recovery codes generated Jan 14, 2026 \u2014 9 unused.", "Manage", "Recovery Codes", "STATUS",
        "9 / 10 codes available", "secure", "Re-generate", "Active Sessions", "MacBook Pro \u00b7 this device", "CURRENT",
        "macOS 14 \u00b7 Safari", "active now", "iPhone 15 Pro", "iOS 18.2 \u00b7 VORQ 1.4.2", "2 hours ago",
        "Linux workstation", "zolva CLI 0.3.1", "yesterday",
        "Sessions automatically expire after 8 hours of inactivity.", "Sign out all others", "Learn more \u2192"}},
      {Section::connectedAccounts,
       {"Login Connections", "Third-party identity providers used to sign into VORQ.", "Google", email, "G", "GitHub",
        "@jorvanvelsko", "Gh", "Apple ID", "Not connected", "A", "Connect", "You must keep at least one method active."}},
      {Section::privacy,
       {"Account Region", "REGION", "us-west-2 \u00b7 Oregon", "Save", "Account region cannot be changed once set.",
        "Data Export", "INCLUDED", "preferences, sessions, sign-in history, recovery codes", "Request export",
        "Legal Documents", "Terms of Service", "What you agree to by using VORQ.", "Privacy Policy",
        "What we collect and why.", "Cookie Policy", "Cookies set in the dashboard.", "Subprocessor List",
        "Companies we share data with.", "Last updated April 14, 2026."}},
      {Section::dangerZone,
       {"Leave Workspaces", "CURRENT MEMBERSHIPS", "Galdro \u00b7 Owner", "Continue", "Pause All Notifications",
        "CURRENTLY ACTIVE CHANNELS", "email \u00b7 slack \u00b7 in-app", "Pause for 30 days",
        "Existing alerts are not deleted \u2014 just suppressed.", "Reset Preferences", "AFFECTS",
        "theme \u00b7 density \u00b7 accent \u00b7 keybindings \u00b7 motion", "Reset on this Mac", "Delete Account",
        "TYPE YOUR EMAIL TO CONFIRM", email, "Delete account forever",
        "This action cannot be undone. Account deletion processed within 7 days."}},
  };
  // Just the page body is built, without the rail around it, so a rail label cannot stand in for a
  // missing card title. Each text is looked up on its own: the table proves presence, not order or
  // number. The failure message names the section and the text.
  for (const auto& c : cases) {
    ui::test::Harness h{SettingsVercelVariant::detailBody(c.section).frame(720, std::nullopt), {720, 2000}};
    for (const auto& text : c.texts) EXPECT_TRUE(h.findText(text).exists()) << SettingsVercelVariant::rawValue(c.section) << ": " << text;
  }
}

TEST(SettingsVercelLaterPages, RowsFollowTheirFlags) {
  ui::test::ensureApplication();
  ui::test::Harness current{settingsmock::sessionRow("Mac", "macOS", "now", true).frame(600, std::nullopt), {600, 80}};
  EXPECT_TRUE(current.findText("CURRENT").exists());
  // The menu glyph is looked for both as a label and as a text, because an icon may be exposed
  // either way; this device's own row must have neither.
  EXPECT_FALSE(current.findLabel("ellipsis").exists() || current.findText("ellipsis").exists());
  ui::test::Harness other{settingsmock::sessionRow("Phone", "iOS", "later", false).frame(600, std::nullopt), {600, 80}};
  EXPECT_FALSE(other.findText("CURRENT").exists());

  // The flag alone decides which button the row draws. The detail text is passed in separately and
  // is shown as given, so "Not connected" in the second row does not cause its Connect button.
  ui::test::Harness linked{settingsmock::connectedRow("X", "x@example.com", true, "X", SettingsVercelVariant::v_text).frame(600, std::nullopt), {600, 80}};
  EXPECT_TRUE(linked.findText("Disconnect").exists());
  EXPECT_FALSE(linked.findText("Connect").exists());
  ui::test::Harness unlinked{settingsmock::connectedRow("Y", "Not connected", false, "Y", SettingsVercelVariant::v_textMuted).frame(600, std::nullopt), {600, 80}};
  EXPECT_TRUE(unlinked.findText("Connect").exists());
  EXPECT_FALSE(unlinked.findText("Disconnect").exists());

  // The security page shows only the enabled state, so the other one is reached through the
  // helper.
  EXPECT_EQ(settingsmock::twoFactorStatusText(false), "Off");
  // The duration is inserted as it is. An empty one leaves two spaces in the sentence and no
  // substitute text.
  EXPECT_EQ(settingsmock::sessionExpiryText(""), "Sessions automatically expire after  of inactivity.");
}

TEST(SettingsVercelSaveBar, ShownFromOneChangeAndCountedInFull) {
  ui::test::ensureApplication();
  // The singular is for exactly 1, and large counts are written out in full, with no shortening
  // such as "999+".
  EXPECT_EQ(settingsmock::saveBarCountText(1), "1 UNSAVED CHANGE");
  EXPECT_EQ(settingsmock::saveBarCountText(2), "2 UNSAVED CHANGES");
  EXPECT_EQ(settingsmock::saveBarCountText(1000), "1000 UNSAVED CHANGES");
  struct Case {
    std::int64_t pending;
    const char* text;  // null: no bar
  };
  // The null text doubles as the expectation that no bar is drawn, for 0 and also for a negative
  // count. The bar starts at 1.
  for (const Case& c : {Case{0, nullptr}, Case{-1, nullptr}, Case{1, "1 UNSAVED CHANGE"}, Case{1000, "1000 UNSAVED CHANGES"}}) {
    // Starts on the security page, since preferences carries a pending mark of its own that has
    // nothing to do with this count.
    ui::test::Harness h{ui::View(SettingsVercelVariant{.startSection = Section::security, .startPendingChanges = c.pending}), {1620, 940}};
    EXPECT_EQ(h.findText("Save changes").exists(), c.text != nullptr) << c.pending;
    EXPECT_EQ(h.findText("Discard").exists(), c.text != nullptr) << c.pending;
    // Needed before the lookup: a null pointer must not be turned into a string view.
    if (c.text) {
      EXPECT_TRUE(h.findText(c.text).exists()) << c.pending;
    }
  }
}

TEST(SettingsVercelLaterPages, ClicksChangeNothing) {
  ui::test::ensureApplication();
  ui::test::Harness h{ui::View(SettingsVercelVariant{.startSection = Section::dangerZone, .startPendingChanges = 2}), {1620, 1800}};
  for (const char* label : {"Delete account forever", "Continue", "Pause for 30 days", "Reset on this Mac", "Discard", "Save changes"}) {
    // The result of the press is left unchecked, because these faces need not have an action at
    // all. What counts is that the page and the pending number are the same afterwards, even for
    // Discard and Save changes.
    h.press(label);
    h.settle();
    EXPECT_TRUE(h.findText("Galdro \u00b7 Owner").exists()) << label;  // still the danger zone
    EXPECT_TRUE(h.findText("2 UNSAVED CHANGES").exists()) << label;
  }
  // Asserted, unlike the presses above, since the checks that follow only make sense once the
  // privacy page is open.
  ASSERT_TRUE(h.press("Privacy"));  // the rail still selects
  h.settle();
  EXPECT_TRUE(h.findText("us-west-2 \u00b7 Oregon").exists());
  h.press("Save");
  h.press("Terms of Service");
  h.settle();
  EXPECT_TRUE(h.findText("us-west-2 \u00b7 Oregon").exists());
  // The count belongs to the whole mock and not to a page: it is still 2 after changing section
  // and pressing that page's Save.
  EXPECT_TRUE(h.findText("2 UNSAVED CHANGES").exists());
}

}  // namespace
}  // namespace skorvel
