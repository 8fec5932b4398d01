/*
 * Describes the settings playground to the shared runner and passes it the command line. The root
 * can be built in two ways: from an optional variant name, or from a "--section" value, which
 * opens the vercel design on that section. Checking and building both go through startSection, so
 * they accept the same strings.
 */
#include "Skorvel/Playgrounds/Settings/SettingsPlaygroundHost.h"

#include "Skorvel/Playgrounds/Settings/SettingsPlaygroundRoot.h"
#include "Skorvel/Playgrounds/Settings/SettingsVariant.h"

namespace skorvel {

namespace ui = platform::ui;

const playgrounds::PlaygroundDescriptor& SettingsPlaygroundHost::descriptor() {
  // Built on the first call and kept, so the returned reference stays valid for later callers.
  static const playgrounds::PlaygroundDescriptor playground{
      .name = "settings",
      .window = {.title = "Settings \u2014 Design Playground",
                 .contentSize = {1620, 940},
                 .minimumSize = {1300, 820},
                 .background = ui::Color::rgb(0.012, 0.014, 0.018)},
      .variants = settingsVariantInfos(),
      .makeRoot =
          [](const std::optional<std::string>& raw) {
            // A missing name and an unknown one both end at linear: "vercel" opens vercel, while
            // "Vercel" matches no raw value and opens linear.
            const SettingsVariant initial = raw ? settingsVariant(*raw).value_or(SettingsVariant::linear) : SettingsVariant::linear;
            return ui::View(SettingsPlaygroundRoot{.initial = initial, .vercel = {}});
          },
      .startOptions = {playgrounds::PlaygroundStartOption{
          .option = "--section",
          .variant = "vercel",
          .check = [](std::string_view raw) -> std::expected<void, std::string> {
            // Only the error text is passed on; the parsed section is dropped, and makeRoot parses
            // the text again.
            if (auto section = startSection(raw); !section) return std::unexpected(section.error());
            return {};
          },
          .makeRoot =
              [](std::string_view raw) {
                // The fallback to profile gives a root even for text that the check would refuse.
                const auto section = startSection(raw).value_or(SettingsVercelVariant::Section::profile);
                return ui::View(SettingsPlaygroundRoot{.initial = SettingsVariant::vercel,
                                                       .vercel = SettingsVercelVariant{.startSection = section}});
              },
      }},
  };
  return playground;
}

int SettingsPlaygroundHost::run(int argc, char** argv) { return playgrounds::runPlayground(argc, argv, descriptor()); }

std::expected<SettingsVercelVariant::Section, std::string> SettingsPlaygroundHost::startSection(std::string_view raw) {
  if (const auto section = SettingsVercelVariant::section(raw)) return *section;
  std::string choices;
  // The separator goes before each name but the first, so names a and b give "a, b".
  for (auto candidate : SettingsVercelVariant::allSections)
    choices += (choices.empty() ? "" : ", ") + std::string(SettingsVercelVariant::rawValue(candidate));
  return std::unexpected("unknown section \"" + std::string(raw) + "\" of the settings mock (sections: " + choices + ")");
}

}  // namespace skorvel
