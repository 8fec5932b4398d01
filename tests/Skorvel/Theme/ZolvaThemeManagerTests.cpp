#include <gtest/gtest.h>

#include <memory>

#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Observable.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

using platform::services::InMemoryDefaultsStore;
using platform::services::UserDefaults;
using skorvel::ZolvaThemeAppearance;
using skorvel::ZolvaThemeManager;
using skorvel::ZolvaThemeMode;

namespace {

std::unique_ptr<UserDefaults> freshDefaults() {
  return std::make_unique<UserDefaults>(std::make_unique<InMemoryDefaultsStore>());
}

TEST(ThemeManager, StoredTextsPickTheStartingMode) {
  struct Case {
    std::optional<std::string> stored;
    ZolvaThemeMode expected;
  };
  const Case cases[] = {{std::nullopt, ZolvaThemeMode::glass()},
                        {"glass", ZolvaThemeMode::glass()},
                        {"", ZolvaThemeMode::glass()},
                        {"Soft-Dark", ZolvaThemeMode::glass()},
                        {"soft_dark", ZolvaThemeMode::glass()},
                        {"soft-dark", ZolvaThemeMode::softUI(ZolvaThemeAppearance::dark)},
                        {"soft-light", ZolvaThemeMode::softUI(ZolvaThemeAppearance::light)}};
  for (const auto& c : cases) {
    auto d = freshDefaults();
    if (c.stored) d->set(ZolvaThemeManager::modeKey, *c.stored);
    ZolvaThemeManager m(*d);
    EXPECT_EQ(m.mode(), c.expected) << c.stored.value_or("<none>");
    // Creating a manager never rewrites what is stored.
    EXPECT_EQ(d->stringForKey(ZolvaThemeManager::modeKey), c.stored);
  }
}

TEST(ThemeManager, CycleOrderIsPersistedAtEachStep) {
  auto d = freshDefaults();
  ZolvaThemeManager m(*d);
  m.cycle();
  EXPECT_EQ(m.mode(), ZolvaThemeMode::softUI(ZolvaThemeAppearance::dark));
  EXPECT_EQ(d->stringForKey(ZolvaThemeManager::modeKey), "soft-dark");
  m.cycle();
  EXPECT_EQ(m.mode(), ZolvaThemeMode::softUI(ZolvaThemeAppearance::light));
  EXPECT_EQ(d->stringForKey(ZolvaThemeManager::modeKey), "soft-light");
  EXPECT_EQ(m.palette().cardRadius, 16);
  m.cycle();
  EXPECT_EQ(m.mode(), ZolvaThemeMode::glass());
  EXPECT_EQ(d->stringForKey(ZolvaThemeManager::modeKey), "glass");
  // A new manager over the same store starts where the last one stopped.
  m.cycle();
  ZolvaThemeManager next(*d);
  EXPECT_EQ(next.mode(), ZolvaThemeMode::softUI(ZolvaThemeAppearance::dark));
}

TEST(ThemeManager, SameModeWritesButDoesNotNotify) {
  auto d = freshDefaults();
  d->set(ZolvaThemeManager::modeKey, std::string("SOFT-LIGHT"));
  ZolvaThemeManager m(*d);
  int notified = 0;
  auto sub = std::make_shared<platform::ui::ObservationSubscriber>();
  sub->onChange = [&] { ++notified; };
  {
    platform::ui::ObservationRegistrar::Scope scope(sub);
    (void)m.palette();
  }
  m.setMode(ZolvaThemeMode::glass());
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(d->stringForKey(ZolvaThemeManager::modeKey), "glass");
  m.setMode(ZolvaThemeMode::softUI(ZolvaThemeAppearance::dark));
  EXPECT_EQ(notified, 1);
}

TEST(ThemeManager, Palettes) {
  const auto& dark = ZolvaThemeManager::softDarkPalette();
  EXPECT_EQ(dark.raisedLight, (skorvel::ZolvaShadowSpec{platform::ui::Color::clear(), 0, 0, 0}));
  EXPECT_EQ(dark.cardRadius, 8);
  const auto& glass = ZolvaThemeManager::glassPalette();
  EXPECT_TRUE(glass.useBorders);
  EXPECT_EQ(glass.cardRadius, 12);
  EXPECT_EQ(glass.borderSubtle, skorvel::Zolva::Color::borderSubtle);
  EXPECT_EQ(glass.insetDark.x, 2);
  const auto& light = ZolvaThemeManager::softLightPalette();
  EXPECT_FALSE(light.useBorders);
  EXPECT_EQ(light.bg, light.surface1);
  EXPECT_EQ(light.raisedDark.color, skorvel::colorFromHex("A3B1C6"));
  EXPECT_NE(ZolvaThemeMode::softUI(ZolvaThemeAppearance::dark), ZolvaThemeMode::softUI(ZolvaThemeAppearance::light));
}

}  // namespace

#include "Skorvel/Theme/ZolvaThemeShortcut.h"

namespace {

TEST(ThemeShortcut, OnlyExactlyCommandOrControlShiftT) {
  using platform::ui::EventModifiers;
  using platform::ui::KeyEquivalent;
  using platform::ui::KeyPress;
  auto d = freshDefaults();
  ZolvaThemeManager m(*d);
  EXPECT_FALSE(skorvel::handleThemeShortcut(m, KeyPress{KeyEquivalent('t'), "t", EventModifiers::command}));
  EXPECT_FALSE(skorvel::handleThemeShortcut(
      m, KeyPress{KeyEquivalent('t'), "T", EventModifiers::command | EventModifiers::shift | EventModifiers::option}));
  EXPECT_FALSE(skorvel::handleThemeShortcut(m, KeyPress{KeyEquivalent('y'), "Y", EventModifiers::command | EventModifiers::shift}));
  EXPECT_EQ(m.mode(), ZolvaThemeMode::glass());
  EXPECT_TRUE(skorvel::handleThemeShortcut(m, KeyPress{KeyEquivalent('t'), "T", EventModifiers::command | EventModifiers::shift}));
  EXPECT_EQ(d->stringForKey(ZolvaThemeManager::modeKey), "soft-dark");
  EXPECT_TRUE(skorvel::handleThemeShortcut(m, KeyPress{KeyEquivalent('t'), "T", EventModifiers::control | EventModifiers::shift}));
  EXPECT_EQ(d->stringForKey(ZolvaThemeManager::modeKey), "soft-light");
}

}  // namespace
