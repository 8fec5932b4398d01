// The Mission Control playground shell: the variant list, the switcher with and without developer
// mode, digit keys whatever the modifiers, and Ctrl+Shift+D kept in the defaults.
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"
#include "Skorvel/Playgrounds/MissionControl/MissionControlPlaygroundRoot.h"
#include "Skorvel/Playgrounds/MissionControl/MissionControlVariant.h"
#include "Skorvel/Playgrounds/PlaygroundDeveloperMode.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel::mcplayground {
namespace {

namespace ui = platform::ui;
namespace ps = platform::services;
using namespace std::chrono_literals;
using V = MissionControlVariant;

// The pure mapping functions are checked without building a page. An unknown family falls back to
// a middle dot instead of failing, so a glyph is returned even for a name that no variant uses.
TEST(MissionControlVariant, RawValuesTitlesAndGlyphs) {
  ASSERT_EQ(kAllMissionControlVariants.size(), 10u);
  // Each raw string has to lead back to its own variant, so two variants sharing a raw value would
  // fail here as well as a missing lookup entry.
  for (V v : kAllMissionControlVariants) EXPECT_EQ(missionControlVariantFromRaw(rawValue(v)), v);
  // The lookup is case-sensitive and gives nullopt for an unknown spelling, not a default variant.
  EXPECT_EQ(missionControlVariantFromRaw("AtlasPress"), std::nullopt);
  EXPECT_EQ(shortTitle(V::atlasPress), "Press");
  EXPECT_EQ(shortTitle(V::observatoryFleet), "Fleet");
  EXPECT_EQ(familyGlyph(family(V::linearSplit)), "\u25C8");
  EXPECT_EQ(familyGlyph(family(V::vercelEdge)), "\u25B2");
  EXPECT_EQ(familyGlyph(family(V::atlasPress)), "\u2726");
  EXPECT_EQ(familyGlyph(family(V::zones)), "\u25C9");
  EXPECT_EQ(familyGlyph("OTHER"), "\u00B7");
  // Without developer mode the offer is Zones alone. With it the order matters too: Press has to
  // come last, because the shell's tenth digit key, "0", selects it.
  EXPECT_EQ(availableVariants(false), (std::vector<V>{V::zones}));
  EXPECT_EQ(availableVariants(true).back(), V::atlasPress);

  auto found = playgrounds::findPlayground("missionControl");
  ASSERT_TRUE(found);
  EXPECT_EQ((*found)->window.title, "Mission Control \u2014 Design Playground");
  EXPECT_EQ((*found)->variants.size(), 10u);
  // The catalog check takes the variant's raw value as text, so renaming a raw value breaks this
  // entry too.
  EXPECT_TRUE(playgrounds::checkPlaygroundVariant(**found, "linearBoard"));
}

class MissionControlShellTest : public ::testing::Test {
 protected:
  MissionControlShellTest() { ui::test::ensureApplication(); }

  std::unique_ptr<ui::test::Harness> open(V initial = V::zones) {
    // The fleet is built once and shared by the tests of this fixture. The fixed date keeps its
    // timestamps the same in every run.
    static const auto fleet = MissionControlPlaygroundData::makeFleet(platform::foundation::dateFromUnixSeconds(1'750'000'000));
    // The deleter does nothing because the static fleet outlives every page. The data pointers
    // below alias this owner while pointing at single members of the fleet.
    auto owner = std::shared_ptr<const MissionControlDemoFleet>(&fleet, [](const MissionControlDemoFleet*) {});
    MissionControlDesignInputs data{.metrics = {owner, &fleet.metrics}, .sessions = {owner, &fleet.sessions},
                                    .notable = {owner, &fleet.notable}};
    // The page gets a bare pointer to the fixture's defaults, so a harness must be gone before the
    // fixture is. Harnesses held as locals in a test body meet this.
    ui::View root = ui::View(PlaygroundRootView{.data = data, .initialVariant = initial, .defaults = &defaults})
                        .environment(theme);
    return std::make_unique<ui::test::Harness>(root, ui::Size{1360, 860});
  }

  // Must stay above the theme, which is constructed from it. Every test has its own fixture and so
  // an empty in-memory store, which is what makes a plain open() a first launch.
  ps::UserDefaults defaults{std::make_unique<ps::InMemoryDefaultsStore>()};
  ZolvaThemeManager theme{defaults};
};

TEST_F(MissionControlShellTest, FirstLaunchOffersEveryDesignWithTheirHints) {
  auto h = open();
  EXPECT_TRUE(h->findText("Zones layout").exists());
  // Ten designs are offered and Zones carries no badge, which leaves nine.
  EXPECT_EQ(h->findAllText("EXP").size(), 9u);
  EXPECT_TRUE(h->findText("Ctrl+1").exists());
  EXPECT_TRUE(h->findText("Ctrl+9").exists());
  EXPECT_TRUE(h->findText("Ctrl+0").exists());  // "0" selects Press: no hint names a key that does nothing
  EXPECT_FALSE(h->findText("Ctrl+10").exists());
  EXPECT_TRUE(h->findText("Press").exists());
}

TEST_F(MissionControlShellTest, DigitsSelectWhateverTheModifiersAndPillsSelectToo) {
  auto h = open();
  EXPECT_TRUE(h->key('0'));
  h->advance(400ms);
  EXPECT_FALSE(h->findText("Zones layout").exists());
  EXPECT_TRUE(h->key('1', ui::EventModifiers::command));
  h->advance(400ms);
  EXPECT_TRUE(h->findText("Zones layout").exists());
  // A key that is not one of the shell's is reported as unhandled.
  EXPECT_FALSE(h->key('a'));
  EXPECT_TRUE(h->press("Edge"));
  h->advance(400ms);
  EXPECT_FALSE(h->findText("Zones layout").exists());
}

TEST_F(MissionControlShellTest, SplitKeepsItsArrowsAndDigitsStillSwitch) {
  auto h = open(V::linearSplit);
  h->settle();
  EXPECT_TRUE(h->key(ui::KeyEquivalent::downArrow));  // the list has the keyboard from the start
  h->settle();
  EXPECT_EQ(h->findAllText("M2 MacBook Pro \u00b7 Studio").size(), 2u);
  // The list holds the keyboard here, yet the digit still gets through to the shell and switches
  // the design.
  EXPECT_TRUE(h->key('0'));
  h->advance(400ms);
  EXPECT_TRUE(h->findText("THE ATLAS PRESS").exists());
  EXPECT_TRUE(h->key('3'));
  h->advance(400ms);
  EXPECT_TRUE(h->findLabel("Mission control board").exists());
}

TEST_F(MissionControlShellTest, DeveloperModeOffLeavesZonesAloneAndIsKept) {
  // Starts on a design that is offered only in developer mode, so turning the mode off takes away
  // the page being shown and the shell has to fall back to Zones.
  auto h = open(V::linearBoard);
  EXPECT_FALSE(h->findText("Zones layout").exists());
  EXPECT_TRUE(h->key('d', ui::EventModifiers::command | ui::EventModifiers::shift));
  h->advance(400ms);
  EXPECT_TRUE(h->findText("Zones layout").exists());
  EXPECT_TRUE(h->findAllText("EXP").empty());
  EXPECT_FALSE(h->findText("Ctrl+2").exists());
  EXPECT_FALSE(playgrounds::developerMode(defaults));
  EXPECT_FALSE(h->key('2'));  // only "1" is offered now
  EXPECT_TRUE(h->key('1'));

  auto relaunched = open();  // a new launch reads the kept flag
  EXPECT_TRUE(relaunched->findAllText("EXP").empty());
  // The shortcut is a toggle, and it has to work while Zones is the only design offered, or there
  // would be no way back from the keyboard.
  EXPECT_TRUE(relaunched->key('d', ui::EventModifiers::command | ui::EventModifiers::shift));
  relaunched->advance(400ms);
  EXPECT_EQ(relaunched->findAllText("EXP").size(), 9u);
  EXPECT_TRUE(playgrounds::developerMode(defaults));
}

}  // namespace
}  // namespace skorvel::mcplayground
