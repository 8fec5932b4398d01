#pragma once
// The rules of the titlebar tabs: which pages may have a tab, the first reset to the active
// page, adding a tab for a reached page, opening the next page and closing a tab.
#include <optional>
#include <span>
#include <vector>

#include "Skorvel/AppState/AppPage.h"

namespace skorvel::shell {

std::span<const AppPage> tabbablePages();
bool isTabbable(AppPage page);

struct TitlebarTabsModel {
  std::vector<AppPage> openTabs{AppPage::dashboard};
  bool hasInitializedTabs = false;

  // The first time a tabbable page is active, the list becomes just that page.
  void resetIfNeeded(AppPage active);
  // Appends a tabbable page that has no tab yet.
  void syncOpenTab(AppPage page);
  // The page the plus button opens (appended), or none when all are open.
  std::optional<AppPage> openNewTab();
  // Removes the tab; returns the page to activate when the closed tab was the active one.
  std::optional<AppPage> closeTab(AppPage page, AppPage active);
  friend bool operator==(const TitlebarTabsModel&, const TitlebarTabsModel&) = default;
};

// How the tabs fit `available` points (the strip's width, plus button included): 280 each while
// they fit, then narrower down to `minimumTabWidth`, and past that the tabs scroll sideways.
struct TitlebarTabWidths {
  static constexpr double tabWidth = 280, minimumTabWidth = 132, spacing = 8, plusWidth = 30;
  double width = tabWidth;
  bool scrolls = false;
  static TitlebarTabWidths fitting(double available, std::size_t tabCount);
  friend bool operator==(const TitlebarTabWidths&, const TitlebarTabWidths&) = default;
};

}  // namespace skorvel::shell
