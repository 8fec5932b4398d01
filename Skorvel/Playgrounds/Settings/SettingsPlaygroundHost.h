#pragma once
// The settings design playground: the window "Settings — Design Playground", where the production
// settings page in preview mode and the static settings mock are compared.
#include <expected>
#include <optional>
#include <string>

#include "Skorvel/Playgrounds/PlaygroundDescriptor.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelVariant.h"

namespace skorvel {

namespace SettingsPlaygroundHost {
const playgrounds::PlaygroundDescriptor& descriptor();
// Starts an application object of its own and runs until the window closes.
int run(int argc, char** argv);
// A raw section value the mock starts on, or the error line that names the seven sections.
std::expected<SettingsVercelVariant::Section, std::string> startSection(std::string_view raw);
}  // namespace SettingsPlaygroundHost

}  // namespace skorvel
