/*
 * Keeps the open tabs as a list of distinct tabbable pages and works out their widths. The model
 * never sets the active page itself: opening and closing return the page to switch to, and the
 * caller applies it.
 */
#include "Skorvel/Shell/TitlebarTabsModel.h"

#include <algorithm>

namespace skorvel::shell {

std::span<const AppPage> tabbablePages() {
  static constexpr AppPage pages[] = {AppPage::dashboard, AppPage::traceTree, AppPage::evals,
                                      AppPage::workspace, AppPage::apiKeys,   AppPage::settings};
  return pages;
}

bool isTabbable(AppPage page) {
  auto t = tabbablePages();
  return std::find(t.begin(), t.end(), page) != t.end();
}

void TitlebarTabsModel::resetIfNeeded(AppPage active) {
  // A page that cannot have a tab leaves the flag unset, so the reset waits for one that can.
  if (hasInitializedTabs || !isTabbable(active)) return;
  hasInitializedTabs = true;
  openTabs = {active};
}

void TitlebarTabsModel::syncOpenTab(AppPage page) {
  if (!isTabbable(page)) return;
  if (std::find(openTabs.begin(), openTabs.end(), page) == openTabs.end()) openTabs.push_back(page);
}

std::optional<AppPage> TitlebarTabsModel::openNewTab() {
  for (AppPage p : tabbablePages()) {
    if (std::find(openTabs.begin(), openTabs.end(), p) == openTabs.end()) {
      openTabs.push_back(p);
      return p;
    }
  }
  return std::nullopt;
}

std::optional<AppPage> TitlebarTabsModel::closeTab(AppPage page, AppPage active) {
  if (openTabs.size() < 2) return std::nullopt;
  auto it = std::find(openTabs.begin(), openTabs.end(), page);
  if (it == openTabs.end()) return std::nullopt;
  size_t index = size_t(it - openTabs.begin());
  openTabs.erase(it);
  if (page != active) return std::nullopt;
  // The right neighbour moves into the closed slot and is chosen; closing the last of three (index
  // 2) clamps to index 1, its left neighbour.
  return openTabs[std::min(index, openTabs.size() - 1)];
}

TitlebarTabWidths TitlebarTabWidths::fitting(double available, std::size_t tabCount) {
  if (tabCount == 0) return {};
  const double n = double(tabCount);
  // The tabs' share: the strip less the plus button and the gaps between tabs and before it.
  const double share = (available - plusWidth - spacing * n) / n;
  // For 1000 points, four tabs get (1000 - 30 - 32) / 4 = 234.5 each; eight would get 113.25, so
  // they stay at 132 and scroll.
  if (share >= tabWidth) return {};
  if (share >= minimumTabWidth) return {share, false};
  return {minimumTabWidth, true};
}

}  // namespace skorvel::shell
