/*
 * Checks the lookup tables and small rules behind the shell's navigation: page labels and sidebar
 * sections, the receiver's host and port, and the titlebar tabs. The settings read their values
 * through replaceable callbacks, so each case supplies its own. The tab model is driven through
 * its reset, sync, close and open calls, and the tab width calculation is checked apart from it.
 */
#include <gtest/gtest.h>

#include "Skorvel/Shell/PageLabels.h"
#include "Skorvel/Shell/ShellSettings.h"
#include "Skorvel/Shell/TitlebarTabsModel.h"
#include "Skorvel/Theme/Zolva.h"

using namespace skorvel;
using namespace skorvel::shell;

TEST(PageLabels, TablesAndSections) {
  EXPECT_EQ(label(AppPage::traceTree), "Traces");
  EXPECT_EQ(label(AppPage::apiKeys), "API Keys");
  EXPECT_EQ(domainColor(AppPage::settings), skorvel::Zolva::Color::textFaint);
  EXPECT_EQ(domainColor(AppPage::timeline), skorvel::Zolva::Color::domainPerf);
  EXPECT_EQ(SidebarSections::allCases().size(), 3u);
  EXPECT_FALSE(SidebarSections::fromRawValue("overview"));
  auto tools = SidebarSections::fromRawValue("TOOLS");
  ASSERT_TRUE(tools);
  EXPECT_EQ(*tools, SidebarSection::tools);
  // A section can exist without pages, so code that lists pages must cope with an empty result.
  EXPECT_TRUE(pages(*tools).empty());
}

TEST(ShellSettings, HostAndPortClamps) {
  struct Case {
    bool bindAll;
    std::int64_t port;
    const char* host;
    unsigned shown;
  };
  // Zero and negative ports fall back to 4318, while 70000 is cut to 65535. Both ends of the valid
  // range, 1 and 65535, pass unchanged.
  for (auto c : {Case{true, 4318, "0.0.0.0", 4318}, Case{false, 4318, "localhost", 4318}, Case{false, 0, "localhost", 4318},
                 Case{false, -5, "localhost", 4318}, Case{false, 70000, "localhost", 65535},
                 Case{false, 65535, "localhost", 65535}, Case{false, 1, "localhost", 1}}) {
    ShellSettings s;
    s.receiverBindAll = [c] { return c.bindAll; };
    s.receiverPort = [c] { return c.port; };
    EXPECT_EQ(s.receiverHost(), c.host);
    EXPECT_EQ(s.clampedReceiverPort(), c.shown) << c.port;
  }
}

TEST(TabsModel, ResetSyncOpenAndClose) {
  TitlebarTabsModel m;
  m.resetIfNeeded(AppPage::sessions);  // not tabbable: keeps the Dashboard tab
  EXPECT_EQ(m.openTabs, (std::vector<AppPage>{AppPage::dashboard}));
  // The refused page leaves the model uninitialized, so the next reset can still replace the
  // Dashboard tab with evals.
  EXPECT_FALSE(m.hasInitializedTabs);
  m.resetIfNeeded(AppPage::evals);
  m.syncOpenTab(AppPage::evals);
  EXPECT_EQ(m.openTabs, (std::vector<AppPage>{AppPage::evals}));
  m.syncOpenTab(AppPage::timeline);
  EXPECT_EQ(m.openTabs.size(), 1u);

  // closeTab takes the tab to close, then the selected page, and returns the page to select next,
  // or nullopt when the selection stays.
  TitlebarTabsModel t{{AppPage::dashboard, AppPage::traceTree, AppPage::evals}, true};
  EXPECT_EQ(t.closeTab(AppPage::evals, AppPage::evals), AppPage::traceTree);  // the new last tab
  TitlebarTabsModel u{{AppPage::dashboard, AppPage::traceTree, AppPage::evals}, true};
  EXPECT_EQ(u.closeTab(AppPage::traceTree, AppPage::traceTree), AppPage::evals);  // moved into its place
  TitlebarTabsModel w{{AppPage::dashboard, AppPage::traceTree}, true};
  EXPECT_EQ(w.closeTab(AppPage::traceTree, AppPage::dashboard), std::nullopt);
  EXPECT_EQ(w.openTabs.size(), 1u);
  EXPECT_EQ(w.closeTab(AppPage::dashboard, AppPage::dashboard), std::nullopt);  // last tab stays
  EXPECT_EQ(w.openTabs.size(), 1u);

  TitlebarTabsModel p{{AppPage::traceTree, AppPage::settings}, true};
  EXPECT_EQ(p.openNewTab(), AppPage::dashboard);
  // With every tabbable page already open there is nothing left to add.
  TitlebarTabsModel all{{tabbablePages().begin(), tabbablePages().end()}, true};
  EXPECT_EQ(all.openNewTab(), std::nullopt);
}

// Tabs keep 280 points while they fit, narrow down to 132, then keep 132 and scroll.
TEST(TabsModel, TabWidthsOverStripWidths) {
  struct Case {
    double available;
    std::size_t tabs;
    TitlebarTabWidths expected;
  };
  // Each tab costs its width plus 8, and the strip another 30. At 869 points six tabs would get
  // (869 − 30 − 48) / 6 = 131.8, under the minimum, so they stay at 132 and scroll. Zero tabs give
  // the default value.
  for (const Case& c : std::vector<Case>{{1200, 1, {}},
                                         {1200, 4, {}},             // 4 × 288 + 30 = 1182
                                         {1182, 4, {280, false}},   // exactly
                                         {1200, 5, {226, false}},   // (1200 − 30 − 40) / 5
                                         {1200, 6, {187, false}},   // (1200 − 30 − 48) / 6
                                         {870, 6, {132, false}},    // exactly the minimum
                                         {869, 6, {132, true}},
                                         {300, 6, {132, true}},
                                         {0, 0, {}}}) {
    EXPECT_EQ(TitlebarTabWidths::fitting(c.available, c.tabs), c.expected) << c.available << " " << c.tabs;
  }
}
