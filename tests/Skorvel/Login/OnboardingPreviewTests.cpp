/*
 * Drives the onboarding preview in a UI harness: the tests press a design's name, send
 * Command-digit keys and read back the text on screen. The current step and the hero style outlive
 * a change of design, so several tests set one of them in one design and look for it in another.
 * Simulated time has to be advanced after a press before the new page is checked. The
 * picture-writing test runs only when its environment variable is set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LoginFixture.h"
#include "Platform/Host/KeyHints.h"
#include "Skorvel/Pages/Login/OnboardingPreviewHostView.h"

namespace ui = platform::ui;
using namespace skorvel;
using namespace skorvel::onboarding;
using logintest::Fixture;
using Host = OnboardingPreviewHostView;

namespace {

struct Preview {
  Fixture f;
  std::unique_ptr<ui::test::Harness> h = f.harness(ui::View(Host{}), {1040, 680});
  // The first half second is played here, so a test starts from the opened page and not from its
  // first frame.
  Preview() { h->advanceSeconds(0.5); }
  void choose(const char* pill) {
    // A failed ASSERT returns from choose() only; the calling test carries on with the old design
    // still showing.
    ASSERT_TRUE(h->press(pill)) << pill;
    h->advanceSeconds(1);
  }
};

TEST(Preview, OpensOnFleetWithoutTheStylePicker) {
  Preview p;
  EXPECT_TRUE(p.h->findText("V3 \u00b7 Mission Control language: hero numerals, status rail").exists());
  EXPECT_TRUE(p.h->findText("WELCOME").exists());
  EXPECT_FALSE(p.h->findText("METAL HERO").exists());
  // Command-3 is a hero style here, not a step of the fleet design.
  p.h->key(ui::KeyEquivalent('3'), ui::EventModifiers::command, "3");
  EXPECT_TRUE(p.h->findText("WELCOME").exists());
}

TEST(Preview, ObservatoryShowsTheStylePickerOnConstellation) {
  Preview p;
  p.choose("Observatory");
  EXPECT_TRUE(p.h->findText("METAL HERO").exists());
  EXPECT_TRUE(p.h->findText("Constellation").exists());
  EXPECT_TRUE(p.h->findText("trace propagation").exists());
  EXPECT_TRUE(p.h->findText("V2 \u00b7 split canvas, live Metal hero").exists());
  p.choose("Flux");
  EXPECT_FALSE(p.h->findText("METAL HERO").exists());
}

TEST(Preview, StyleRowsNameTheirShortcutsInThePlatformsWords) {
  Preview p;
  p.choose("Observatory");
  for (int n = 1; n <= 5; ++n) {
    const std::string hint = platform::host::commandKeyHint(std::to_string(n));
    const auto shown = p.h->findText(hint);
    EXPECT_TRUE(shown.exists()) << hint;
  }
  // Where the modifier's own name is the ⌘ sign, the hints above contain it, so its absence can be
  // checked only on other platforms.
  if (platform::host::commandModifierName() != "\u2318") {
    EXPECT_FALSE(p.h->findTextContaining("\u2318").exists());
  }
}

TEST(Preview, StyleShortcutsWorkInEveryDesign) {
  Preview p;
  p.choose("Flux");
  // Sent while Flux is showing, which has no style picker. The effect becomes visible once
  // Observatory is chosen.
  p.h->key(ui::KeyEquivalent('4'), ui::EventModifiers::command, "4");
  EXPECT_TRUE(p.h->findText("V1 \u00b7 centered card, rail, trace threads").exists());
  p.choose("Observatory");
  EXPECT_TRUE(p.h->findText("signal in noise").exists());
  EXPECT_TRUE(p.h->findText("signal in noise \u00b7").exists());  // the hero's chip
}

TEST(Preview, DesignsShareTheStep) {
  Preview p;
  p.choose("Flux");
  ASSERT_TRUE(p.h->press("Get started"));
  p.h->advanceSeconds(1);
  // The click puts the focus in the email field, so that the typed text lands there.
  p.h->click(p.h->findLabel("Email").frame().center());
  p.h->type("a@b.c");
  ASSERT_TRUE(p.h->press("Continue"));
  p.h->advanceSeconds(1);
  EXPECT_TRUE(p.h->findText("Name this workspace.").exists());
  p.choose("Fleet");
  // The step is still the workspace one, but Fleet words it differently: "your" where Flux has
  // "this".
  EXPECT_TRUE(p.h->findText("Name your workspace.").exists());
  EXPECT_TRUE(p.h->findText("WORKSPACE").exists());
}

TEST(Preview, VariantsByExactName) {
  EXPECT_EQ(Host::variant("Flux"), Host::Variant::flux);
  EXPECT_EQ(Host::variant("Observatory"), Host::Variant::observatory);
  // Matching is exact: another case, a trailing space or an empty text gives no variant.
  for (const char* text : {"flux", "fleet ", "", "FLEET"}) EXPECT_FALSE(Host::variant(text)) << text;
}

}  // namespace

namespace {

TEST(Snapshots, PreviewDesigns) {
  if (!std::getenv("SKORVEL_UI_PNG_DIR")) GTEST_SKIP() << "set SKORVEL_UI_PNG_DIR to write pictures";
  Preview p;
  p.h->writePng("preview-fleet.png", 1);
  p.choose("Flux");
  p.h->writePng("preview-flux-welcome.png", 1);
  ASSERT_TRUE(p.h->press("Get started"));
  p.h->advanceSeconds(1);
  p.h->writePng("preview-flux-identify.png", 1);
  p.choose("Observatory");
  p.h->writePng("preview-observatory-identify.png", 1);
  // Observatory opened on the identify step reached in Flux, so Escape goes back one step to
  // picture its welcome page.
  p.h->key(ui::KeyEquivalent(ui::KeyEquivalent::escape));
  p.h->advanceSeconds(1);
  p.h->writePng("preview-observatory-welcome.png", 1);
  for (int n = 1; n <= 5; ++n) {
    p.h->key(ui::KeyEquivalent(char('0' + n)), ui::EventModifiers::command, std::to_string(n));
    p.h->advanceSeconds(1.5);
    p.h->writePng("preview-observatory-style" + std::to_string(n) + ".png", 1);
  }
}

}  // namespace
