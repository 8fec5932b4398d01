/*
 * Builds the title bar row and keeps its list of open tabs in step with the active page. The outer
 * component owns the list, measures the width left for the strip and passes both down; the strip
 * draws one button per page and a plus button. A click edits a copy of the list through
 * TitlebarTabsModel, writes it back through the binding and then changes the page in AppState.
 * That page change comes back through onChange, which syncs the list and scrolls the active tab
 * into view, so page changes made elsewhere take the same path.
 */
#include "Skorvel/Shell/CommandCenterTitlebarTabs.h"

#include <algorithm>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Shell/PageLabels.h"
#include "Skorvel/Shell/ShellActions.h"
#include "Skorvel/Shell/TitlebarTabsModel.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel::shell {

namespace ui = platform::ui;
using ui::FontWeight;

namespace {

ui::View plain(ui::View v) { return v.buttonStyle(ui::PlainButtonStyle{}); }

// Plain glyphs without actions, hence hidden from accessibility. The 16 points of padding lie
// inside the fixed width, so the strip starts at 142 or 240 depending on the sidebar.
ui::View titlebarNavigationControls(bool collapsed) {
  return ui::HStack(ui::VAlign::center, 18,
                    {ui::Image("clock").font(ui::Font::system(13, FontWeight::medium)),
                     ui::Image("chevron.left").font(ui::Font::system(13, FontWeight::semibold)),
                     ui::Image("chevron.right").font(ui::Font::system(13, FontWeight::semibold)).opacity(0.55)})
      .foreground(Zolva::Color::textMuted)
      .padding(ui::Edge::trailing, 16)
      .frame(collapsed ? 142.0 : 240.0, std::nullopt, ui::Alignment::trailing())
      .accessibilityHidden();
}

}  // namespace

ui::View CommandCenterTabStrip::body(ui::Context& ctx) const {
  AppState* app = &ctx.environment<AppState>();
  const ZolvaResolvedPalette& palette = ctx.environment<ZolvaThemeManager>().palette();
  const bool reduceMotion = ctx.env().reduceMotion;
  const std::vector<AppPage> tabs = openTabs.get();
  const AppPage active = app->activePage;
  auto binding = openTabs;
  // Without a known width the default widths apply, and the scrolling branch further down is
  // skipped because it needs the width.
  const TitlebarTabWidths widths =
      available ? TitlebarTabWidths::fitting(*available, tabs.size()) : TitlebarTabWidths{};

  ui::Views tabViews;
  for (AppPage page : tabs) {
    const bool isActive = page == active;
    // The last remaining tab gets no close button, so the strip cannot be emptied by clicking.
    const bool closable = tabs.size() >= 2;
    const std::string name(label(page));
    ui::Views row{
        ui::Image(std::string(iconName(page)))
            .font(ui::Font::system(14, FontWeight::medium))
            .foreground(isActive ? domainColor(page) : palette.textFaint),
        ui::Text(name)
            .font(ui::Font::system(13, isActive ? FontWeight::semibold : FontWeight::medium))
            .foreground(isActive ? Zolva::Color::text : palette.textMuted)
            .lineLimit(1),
        ui::Spacer(0)};
    if (closable) {
      row.push_back(plain(ui::Button(ui::Image("xmark")
                                         .font(ui::Font::system(12, FontWeight::bold))
                                         .foreground(palette.textFaint)
                                         .frame(22, 22),
                                     [binding, app, page] {
                                       // The model works on a copy of the list as it is at the
                                       // click, not as it was when the view was built; nothing
                                       // changes until the copy is written back.
                                       TitlebarTabsModel m{binding.get(), true};
                                       auto next = m.closeTab(page, app->activePage.peek());
                                       // The shortened list is stored before the page changes,
                                       // because that change makes the parent run syncOpenTab on
                                       // the stored list. An empty result leaves the active page
                                       // alone.
                                       binding.set(m.openTabs);
                                       if (next) app->activePage = *next;  // closing is never animated
                                     }))
                        .help("Close tab")
                        .accessibilityLabel("Close " + name + " tab"));
    }
    ui::View content = ui::HStack(ui::VAlign::center, 7, std::move(row))
                           .padding(ui::EdgeInsets{0, 14, 0, closable ? 8.0 : 14.0})
                           .frame(widths.width, 32)
                           .background(ui::RoundedRectangle(9).fill(isActive ? Zolva::Linear::Color::panelElevated
                                                                             : Zolva::Linear::Color::panel.opacity(0.72)))
                           .overlay(ui::RoundedRectangle(9).strokeBorder(
                               isActive ? Zolva::Linear::Color::hairlineStrong : Zolva::Linear::Color::hairline, 1))
                           .contentShape(ui::Rectangle());
    // The id must stay the page's raw value: reveal passes the same value to scrollTo to find this
    // tab.
    tabViews.push_back(plain(ui::Button(content, [app, page, reduceMotion] {
                               setActivePage(*app, page, Zolva::Motion::micro(), reduceMotion);
                             }))
                           .accessibilityLabel("Open " + name + " tab")
                           .id(rawValue(page)));
  }
  ui::View plus = plain(ui::Button(ui::Image("plus")
                                       .font(ui::Font::system(14, FontWeight::semibold))
                                       .foreground(palette.textMuted)
                                       .frame(30, 32),
                                   [binding, app, reduceMotion] {
                                     TitlebarTabsModel m{binding.get(), true};
                                     auto opened = m.openNewTab();
                                     // When the model has no page to open, neither the list nor
                                     // the active page is touched.
                                     if (!opened) return;
                                     binding.set(m.openTabs);
                                     setActivePage(*app, *opened, Zolva::Motion::micro(), reduceMotion);
                                   }))
                      .help("Open new tab")
                      .accessibilityLabel("Open new tab");
  ui::View row = ui::HStack(ui::VAlign::center, 8, std::move(tabViews));
  if (widths.scrolls && available) {
    // Only the tabs scroll. The plus button and one gap are taken off the width first, and the
    // clamp keeps a very narrow window from producing a negative frame.
    row = ui::ScrollView(row, ui::ScrollAxes::horizontal, false, scroll)
              .frame(std::max(0.0, *available - TitlebarTabWidths::plusWidth - TitlebarTabWidths::spacing), 34);
  }
  return ui::HStack(ui::VAlign::center, 8, {row, plus}).frame(std::nullopt, 34);
}

ui::View CommandCenterTitlebarTabs::body(State& s, ui::Context& ctx) const {
  AppState* app = &ctx.environment<AppState>();
  auto st = ctx.state(s);
  const AppPage active = app->activePage;
  const bool collapsed = app->sidebarCollapsed;
  const ui::ScrollProxy scroll = s.tabScroll;
  // Brings the active tab into view in a strip that scrolls; a page without a tab moves nothing.
  auto reveal = [scroll, app] {
    // Captures of a non-mutable lambda are const, so scrolling goes through a local copy of the
    // proxy.
    ui::ScrollProxy proxy = scroll;
    if (isTabbable(app->activePage.peek())) proxy.scrollTo(rawValue(app->activePage.peek()), ui::UnitPoint::center());
  };
  // Both model fields are copied in and written back together in one state update, so the list and
  // its initialised flag cannot drift apart. The reset comes before the sync, and the scroll
  // follows once the list is updated.
  auto apply = [st, reveal](AppPage page, bool sync) {
    st.update([page, sync](State& v) {
      TitlebarTabsModel m{v.openTabs, v.hasInitializedTabs};
      m.resetIfNeeded(page);
      if (sync) m.syncOpenTab(page);
      v.openTabs = m.openTabs;
      v.hasInitializedTabs = m.hasInitializedTabs;
    });
    reveal();
  };
  auto tabs = ctx.binding(s, &State::openTabs);
  // A shared plain number rather than a value set through the state handle, since it is written
  // while the view is being laid out. It starts at 0, so the first non-zero width also reveals the
  // active tab; going from 900 to 900 does nothing, from 900 to 700 reveals again.
  auto lastWidth = s.stripWidth;
  ui::View strip = ui::GeometryReader([tabs, scroll, lastWidth, reveal](ui::Size size) -> ui::View {
    // A resize can move the active tab out of a scrolling strip.
    if (*lastWidth != size.width) {
      *lastWidth = size.width;
      reveal();
    }
    return ui::View(CommandCenterTabStrip{tabs, size.width, scroll})
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::leading()});
  });
  // On appearing, the list is only reset if needed; syncing the tab is left to real page changes.
  // Both end in reveal.
  return ui::HStack(ui::VAlign::center, 0, {titlebarNavigationControls(collapsed), strip})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 44, .maxHeight = 44,
                             .alignment = ui::Alignment::leading()})
      .onAppear([apply, app] { apply(app->activePage.peek(), false); })
      .onChange<AppPage>(active, [apply](const AppPage&, const AppPage& now) { apply(now, true); });
}

}  // namespace skorvel::shell
