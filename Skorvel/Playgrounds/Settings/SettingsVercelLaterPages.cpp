// The pages of the security, connected-accounts, privacy and danger-zone sections and the save
// bar's content. They are empty until those pages are built; the shell already shows each in its
// place (the danger zone's cards 16 points apart, the others 24).
#include "Platform/UI/Material.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelVariant.h"

namespace skorvel {

namespace ui = platform::ui;
using V = SettingsVercelVariant;

ui::View V::securityBody() { return ui::VStack(ui::HAlign::center, 24, {}); }

ui::View V::connectedAccountsBody() { return ui::VStack(ui::HAlign::center, 24, {}); }

ui::View V::privacyBody() { return ui::VStack(ui::HAlign::center, 24, {}); }

ui::View V::dangerBody() { return ui::VStack(ui::HAlign::center, 16, {}); }

ui::View V::saveBarContent(std::int64_t) { return ui::Spacer(); }

ui::View V::saveBarBackground() {
  return ui::ZStack({ui::Fill(ui::Color::black().opacity(0.85)), ui::MaterialFill(ui::Material::ultraThin, 0.6)});
}

}  // namespace skorvel
