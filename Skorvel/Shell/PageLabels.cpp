#include "Skorvel/Shell/PageLabels.h"

#include "Skorvel/Theme/Zolva.h"

namespace skorvel::shell {

std::string_view label(AppPage page) {
  switch (page) {
    case AppPage::dashboard: return "Dashboard";
    case AppPage::sessions: return "Sessions";
    case AppPage::traceTree: return "Traces";
    case AppPage::intelligence: return "Intelligence";
    case AppPage::timeline: return "Timeline";
    case AppPage::events: return "Events";
    case AppPage::evals: return "Evals";
    case AppPage::flywheel: return "Flywheel";
    case AppPage::workspace: return "Workspace";
    case AppPage::apiKeys: return "API Keys";
    case AppPage::debug: return "Debug";
    case AppPage::settings: return "Settings";
  }
  return "Dashboard";
}

std::string_view iconName(AppPage page) {
  switch (page) {
    case AppPage::dashboard: return "square.grid.2x2";
    case AppPage::sessions: return "list.bullet.rectangle";
    case AppPage::traceTree: return "point.3.connected.trianglepath.dotted";
    case AppPage::intelligence: return "brain.head.profile";
    case AppPage::timeline: return "clock.arrow.2.circlepath";
    case AppPage::events: return "list.dash";
    case AppPage::evals: return "checklist.unchecked";
    case AppPage::flywheel: return "arrow.triangle.2.circlepath";
    case AppPage::workspace: return "rectangle.stack";
    case AppPage::apiKeys: return "key";
    case AppPage::debug: return "ladybug";
    case AppPage::settings: return "gearshape";
  }
  return "square.grid.2x2";
}

platform::ui::Color domainColor(AppPage page) {
  namespace C = Zolva::Color;
  switch (page) {
    case AppPage::dashboard:
    case AppPage::sessions:
    case AppPage::traceTree: return C::domainPipeline;
    case AppPage::intelligence: return C::accent;
    case AppPage::timeline:
    case AppPage::evals:
    case AppPage::flywheel:
    case AppPage::workspace:
    case AppPage::apiKeys: return C::domainPerf;
    case AppPage::events: return C::domainHealth;
    case AppPage::debug: return C::domainHardware;
    case AppPage::settings: return C::textFaint;
  }
  return C::domainPipeline;
}

namespace SidebarSections {
std::span<const SidebarSection> allCases() {
  static constexpr SidebarSection shown[] = {SidebarSection::overview, SidebarSection::observe, SidebarSection::workspace};
  return shown;
}
std::optional<SidebarSection> fromRawValue(std::string_view raw) {
  for (auto s : {SidebarSection::overview, SidebarSection::observe, SidebarSection::tools, SidebarSection::workspace,
                 SidebarSection::developer})
    if (rawValue(s) == raw) return s;
  return std::nullopt;
}
}  // namespace SidebarSections

std::string_view rawValue(SidebarSection s) {
  switch (s) {
    case SidebarSection::overview: return "OVERVIEW";
    case SidebarSection::observe: return "OBSERVE";
    case SidebarSection::tools: return "TOOLS";
    case SidebarSection::workspace: return "WORKSPACE";
    case SidebarSection::developer: return "DEVELOPER";
  }
  return "OVERVIEW";
}

std::string_view title(SidebarSection s) {
  switch (s) {
    case SidebarSection::overview: return "Overview";
    case SidebarSection::observe: return "Observe";
    case SidebarSection::tools: return "Tools";
    case SidebarSection::workspace: return "Workspace";
    case SidebarSection::developer: return "Developer";
  }
  return "Overview";
}

std::vector<AppPage> pages(SidebarSection s) {
  switch (s) {
    case SidebarSection::overview: return {AppPage::dashboard};
    case SidebarSection::observe: return {AppPage::traceTree, AppPage::intelligence, AppPage::evals, AppPage::flywheel};
    case SidebarSection::workspace: return {AppPage::workspace, AppPage::apiKeys};
    case SidebarSection::tools:
    case SidebarSection::developer: return {};
  }
  return {};
}

}  // namespace skorvel::shell
