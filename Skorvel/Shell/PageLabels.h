#pragma once
// How each page is named and drawn in the sidebar and the tabs, and the sidebar's sections.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "Platform/UI/Color.h"
#include "Skorvel/AppState/AppPage.h"

namespace skorvel::shell {

std::string_view label(AppPage page);
std::string_view iconName(AppPage page);
platform::ui::Color domainColor(AppPage page);

enum class SidebarSection { overview, observe, tools, workspace, developer };

namespace SidebarSections {
// The sections the sidebar shows (tools and developer are never listed).
std::span<const SidebarSection> allCases();
std::optional<SidebarSection> fromRawValue(std::string_view raw);
}  // namespace SidebarSections
std::string_view rawValue(SidebarSection s);
std::string_view title(SidebarSection s);
std::vector<AppPage> pages(SidebarSection s);

}  // namespace skorvel::shell
