/*
 * Repeats the shell's frame arithmetic to find the page area, then shifts the setup page's own
 * landmarks by the page's origin.
 */
#include "Skorvel/Shell/Root/SetupPageLandmarks.h"

#include <algorithm>

#include "Skorvel/Pages/Dashboard/DashboardFirstTraceOnboardingView.h"
#include "Skorvel/Shell/Root/CommandCenterView.h"

namespace skorvel::shell {

std::vector<PlacementRect> setupPageLandmarks(const PlacementRect& content, bool sidebarCollapsed, bool bannerShown) {
  using Shell = CommandCenterView;
  // With `content.x` at 100 the page starts at 340 beside the sidebar, or at 112 when it is
  // collapsed.
  const double pageX = content.x + (sidebarCollapsed ? Shell::pageInset : Shell::sidebarWidth);
  const double pageY = content.y + Shell::tabRowHeight + (bannerShown ? Shell::errorBannerHeight : 0);
  // `pageX` already holds the leading part, so only the trailing inset is subtracted; narrow
  // windows give zero, not a negative width.
  const double pageWidth = std::max(0.0, content.maxX() - Shell::pageInset - pageX);
  const double pageBottom = std::max(pageY, content.maxY() - Shell::dockHeight);
  const auto page = DashboardFirstTraceOnboardingView::landmarks(pageWidth);
  const double headerBottom = pageY + page.headerHeight;
  return {
      {content.x, content.y, content.width, headerBottom - content.y},
      {pageX + page.statusMinX, headerBottom, page.statusMaxX - page.statusMinX, std::max(0.0, pageBottom - headerBottom)},
      {pageX + page.installCode.x, pageY + page.installCode.y, page.installCode.width, page.installCode.height},
  };
}

}  // namespace skorvel::shell
