// The save bar's backing. The later pages and the bar's row have files of their own
// (SettingsVercelSecurityPage.cpp, ...ConnectedAccountsPage.cpp, ...PrivacyPage.cpp,
// ...DangerZonePage.cpp).
#include "Platform/UI/Material.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelVariant.h"

namespace skorvel {

namespace ui = platform::ui;
using V = SettingsVercelVariant;

ui::View V::saveBarBackground() {
  return ui::ZStack({ui::Fill(ui::Color::black().opacity(0.85)), ui::MaterialFill(ui::Material::ultraThin, 0.6)});
}

}  // namespace skorvel
