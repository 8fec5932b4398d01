#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"

#include <array>

#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundHost.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundHost.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundHost.h"
#include "Skorvel/Playgrounds/MissionControl/MissionControlPlaygroundHost.h"
#include "Skorvel/Playgrounds/Onboarding/OnboardingPlaygroundHost.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailPlaygroundHost.h"
#include "Skorvel/Playgrounds/Settings/SettingsPlaygroundHost.h"
#include "Skorvel/Playgrounds/TraceViewer/TraceViewerPlaygroundHost.h"
#include "Skorvel/Playgrounds/Workspace/WorkspacePlaygroundHost.h"

namespace skorvel::playgrounds {

namespace {

struct Entry {
  std::string_view name;
  const PlaygroundDescriptor& (*descriptor)();
};

constexpr std::array kEntries{
    Entry{"dashboard", &DashboardPlaygroundHost::descriptor},
    Entry{"traceViewer", &TraceViewerPlaygroundHost::descriptor},
    Entry{"workspace", &WorkspacePlaygroundHost::descriptor},
    Entry{"evaluation", &EvaluationPlaygroundHost::descriptor},
    Entry{"missionControl", &MissionControlPlaygroundHost::descriptor},
    Entry{"sessionDetail", &SessionDetailPlaygroundHost::descriptor},
    Entry{"settings", &SettingsPlaygroundHost::descriptor},
    Entry{"intelligence", &IntelligencePlaygroundHost::descriptor},
    Entry{"onboarding", &OnboardingPlaygroundHost::descriptor},
};

constexpr auto kNames = [] {
  std::array<std::string_view, kEntries.size()> names{};
  for (std::size_t i = 0; i < kEntries.size(); ++i) names[i] = kEntries[i].name;
  return names;
}();

std::string joined() {
  std::string out;
  for (const auto& entry : kEntries) out += (out.empty() ? "" : ", ") + std::string(entry.name);
  return out;
}

}  // namespace

std::span<const std::string_view> playgroundNames() { return kNames; }

std::string playgroundNameChoices() { return joined(); }

std::string PlaygroundLookupError::description() const {
  return "unknown playground \"" + name + "\" (playgrounds: " + playgroundNameChoices() + ")";
}

std::expected<const PlaygroundDescriptor*, PlaygroundLookupError> findPlayground(std::string_view name) {
  for (const auto& entry : kEntries) {
    if (entry.name == name) return &entry.descriptor();
  }
  return std::unexpected(PlaygroundLookupError{std::string(name)});
}

std::expected<void, std::string> checkPlaygroundVariant(const PlaygroundDescriptor& playground, std::string_view rawValue) {
  if (variantIndex(playground.variants, rawValue)) return {};
  const std::string quoted = "\"" + std::string(rawValue) + "\"";
  if (playground.variants.empty())
    return std::unexpected("the playground \"" + playground.name + "\" has no designs to choose, so no variant " + quoted);
  std::string choices;
  for (const auto& variant : playground.variants) choices += (choices.empty() ? "" : ", ") + variant.rawValue;
  return std::unexpected("unknown variant " + quoted + " of the playground \"" + playground.name + "\" (variants: " + choices + ")");
}

}  // namespace skorvel::playgrounds
