// The Workspace page's playground layout: the summary column's meters, members and chips, the
// request log's method colours and sample feed, the dot grid and the command bar.
#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Models/Workspace/LiveEvent.h"
#include "Skorvel/Models/Workspace/WorkspaceSummaryModel.h"
#include "Skorvel/Pages/Workspace/SummaryColumn.h"
#include "Skorvel/Pages/Workspace/WorkspacePlaygroundViews.h"
#include "Skorvel/Pages/Workspace/WorkspaceStatusColors.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelDeployVariant.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelPalette.h"

using namespace skorvel;
namespace ui = platform::ui;
namespace P = WorkspaceVercelPalette;
using ui::test::Harness;
using Model = WorkspaceSummaryModel;

namespace {

WorkspacePreview sample(std::int64_t members = 24, WorkspaceTier tier = WorkspaceTier::pro) {
  WorkspacePreview w = WorkspacePreviewData::workspaces().front();
  w.memberCount = members;
  w.tier = tier;
  return w;
}

TEST(WorkspaceSummary, MetersTable) {
  struct Case {
    double used, limit;
    const char* usedText;
    const char* limitText;
    const char* percent;
    double fill;
  };
  const Case cases[] = {
      {1842106, 5000000, "1,842,106", "5,000,000", "37%", 0.3684212},
      {24018, 25000, "24,018", "25,000", "96%", 0.96072},
      {25000, 25000, "25,000", "25,000", "100%", 1},
      {30000, 25000, "30,000", "25,000", "120%", 1},  // not capped; the bar stays full
      {8, 100, "8", "100", "8%", 0.08},
      {2.5, 10, "3", "10", "25%", 0.25},  // halves round away from zero
      {0, 0, "0", "0", "\u2014", 1},      // 0 of 0 draws a full bar
      {5, 0, "5", "0", "\u2014", 1},
  };
  for (const auto& c : cases) {
    const WorkspaceUsageMeter meter{"m", c.used, c.limit};
    EXPECT_EQ(meter.usedText(), c.usedText) << c.used;
    EXPECT_EQ(meter.limitText(), c.limitText) << c.limit;
    EXPECT_EQ(meter.percentText(), c.percent) << c.used << "/" << c.limit;
    EXPECT_NEAR(meter.fillFraction(), c.fill, 1e-9) << c.used << "/" << c.limit;
  }
  const auto meters = Model::meters(sample());
  ASSERT_EQ(meters.size(), 3u);
  EXPECT_EQ(meters[0].label, "Traces");
  EXPECT_EQ(meters[1].label, "MAUs");
  EXPECT_EQ(meters[2].label, "Builds");
  EXPECT_EQ(meters[2].ratio(), 0.08);
}

TEST(WorkspaceSummary, OverflowBadgeAndTotals) {
  struct Case {
    std::int64_t members;
    const char* badge;
    const char* total;
  };
  const Case cases[] = {{24, "+17", "24 total"}, {8, "+1", "8 total"}, {7, "+0", "7 total"}, {3, "+0", "3 total"}, {0, "+0", "0 total"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Model::overflowBadge(c.members), c.badge) << c.members;
    EXPECT_EQ(Model::memberTotal(c.members), c.total) << c.members;
  }
}

TEST(WorkspaceSummary, TiersAddressesAndProperties) {
  EXPECT_EQ(Model::tierWord(WorkspaceTier::free), "FREE");
  EXPECT_EQ(Model::tierWord(WorkspaceTier::pro), "PRO");
  EXPECT_EQ(Model::tierWord(WorkspaceTier::enterprise), "ENTERPRISE");
  EXPECT_EQ(SummaryColumn::tierColor(WorkspaceTier::free), P::amber);
  EXPECT_EQ(SummaryColumn::tierColor(WorkspaceTier::pro), P::green);
  EXPECT_EQ(SummaryColumn::tierColor(WorkspaceTier::enterprise), P::violet);
  EXPECT_EQ(Model::hostedAddress(sample()), std::string("dava-ios.") + Model::hostedDomain);
  const auto properties = Model::properties(sample());
  ASSERT_EQ(properties.size(), 6u);
  EXPECT_EQ(properties[2], (std::pair<std::string, std::string>{"traces\u00B730d", "1.8M"}));
  EXPECT_EQ(properties[4].second, "fra1 \u00B7 iad1 \u00B7 sfo1");
  EXPECT_EQ(properties[5].second, "feat: harden workspace \u2026");
  EXPECT_EQ(Model::shownWorkspace("ws-orbit").name, "Orbit Labs");
  EXPECT_EQ(Model::shownWorkspace("nope").id, "ws-dava-ios");
  EXPECT_EQ(Model::shownWorkspace(std::nullopt).id, "ws-dava-ios");
  EXPECT_EQ(WorkspaceAvatar::initials("Mira Okafor"), "MO");
  EXPECT_EQ(WorkspaceAvatar::initials("  \u00e9lodie  du pont x"), "\u00c9D");
  EXPECT_EQ(WorkspaceAvatar::initials(""), "");
  EXPECT_EQ(wsHex("#7170FF"), WorkspaceMemberPreview::color(WorkspaceMemberPreview::AvatarTint::indigo));
  EXPECT_EQ(wsHex("zz"), ui::Color::rgb8(0, 0, 0));
}

TEST(WorkspaceSummary, StatusGlowFollowsThePulse) {
  EXPECT_EQ(SummaryColumn::statusGlow(true).radius, 4);
  EXPECT_FLOAT_EQ(SummaryColumn::statusGlow(true).color.alpha, 0.85f);
  EXPECT_EQ(SummaryColumn::statusGlow(false).radius, 2);
  EXPECT_FLOAT_EQ(SummaryColumn::statusGlow(false).color.alpha, 0.35f);
}

TEST(WorkspaceSummary, ColumnShowsTheWorkspaceAndTheFixedSamples) {
  Harness h(ui::View(SummaryColumn{sample(24, WorkspaceTier::pro), true}).frame(360, 900), {360, 900});
  for (const char* text : {"INSPECTOR", "focus", "Dava iOS", "PRO", "Production", "13 mo ago", "USAGE", "Traces", "1,842,106",
                           "5,000,000", "37%", "Builds", "8%", "MEMBERS", "24 total", "+17", "RECENT", "Selected workspace",
                           "Open", "1.8M", "fra1 \u00B7 iad1 \u00B7 sfo1"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_EQ(h.findAllText(Model::hostedAddress(sample())).size(), 2u);  // identity and footer
  EXPECT_TRUE(h.findText("MO").exists());  // the second sample member's avatar
  EXPECT_FALSE(h.findText("NH").exists());  // the eighth member is left to the badge
  // The first three activity lines only.
  EXPECT_TRUE(h.findTextContaining(WorkspacePreviewData::activity()[2].object).exists());
  EXPECT_FALSE(h.findTextContaining(WorkspacePreviewData::activity()[3].object).exists());

  Harness free(ui::View(SummaryColumn{sample(3, WorkspaceTier::free), false}).frame(360, 900), {360, 900});
  EXPECT_TRUE(free.findText("FREE").exists());
  EXPECT_TRUE(free.findText("3 total").exists());
  EXPECT_TRUE(free.findText("+0").exists());
}

TEST(WorkspacePlayground, MethodColours) {
  const std::pair<const char*, ui::Color> cases[] = {{"GET", P::green},       {"POST", P::blue},  {"PATCH", P::amber},
                                                     {"DELETE", P::red},      {"PUT", P::violet}, {"get", P::textMuted},
                                                     {"HEAD", P::textMuted},  {"", P::textMuted}, {"GET ", P::textMuted}};
  for (const auto& [method, colour] : cases) EXPECT_EQ(ActivityRow::methodColor(method), colour) << method;
}

TEST(WorkspacePlayground, DotGridCounts) {
  struct Case {
    double width, height;
    std::size_t dots;
  };
  const Case cases[] = {{0, 0, 1}, {48, 30, 6}, {23.9, 0, 1}, {23.9, 47.9, 2}, {24, 24, 4}, {1440, 900, 61 * 38}};
  for (const auto& c : cases) EXPECT_EQ(DotGrid::dotOrigins({c.width, c.height}).size(), c.dots) << c.width << "x" << c.height;
  const auto dots = DotGrid::dotOrigins({48, 30});
  EXPECT_EQ(dots.front().x, 0);
  EXPECT_EQ(dots.front().y, 0);
  EXPECT_EQ(dots[2].x, 48);  // the first row, left to right
  EXPECT_EQ(dots[3].y, 24);  // then the next row
}

TEST(WorkspacePlayground, SampleEventsAreFourteenNewestFirst) {
  const auto& events = LiveEvent::samples();
  ASSERT_EQ(events.size(), 14u);
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].id, "e" + std::to_string(i + 1));
    if (i > 0) {
      EXPECT_GT(events[i - 1].timestamp, events[i].timestamp) << events[i].id;
    }
  }
  EXPECT_EQ(events[8].status, 502);
  EXPECT_EQ(events[8].latencyMs, 1840);
  std::unordered_set<LiveEvent> distinct(events.begin(), events.end());
  EXPECT_EQ(distinct.size(), 14u);
  LiveEvent changed = events[0];
  changed.latencyMs += 1;
  EXPECT_NE(changed, events[0]);
  EXPECT_FALSE(distinct.contains(changed));
}

TEST(WorkspacePlayground, CommandBarHintsInThePlatformsWords) {
  Harness h(ui::View(CommandBar{}), {1200, 40});
  const std::string search = platform::host::commandKeyHint("K");
  for (const std::string& text : {search, std::string("search"), std::string("J/K"), std::string("\u21B5"),
                                  platform::host::commandKeyHint("L"), std::string("tail logs"), std::string("zolva"),
                                  std::string("v1.4.2"), std::string("connected \u00B7 iad1")})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_EQ(CommandBar::hints().size(), 6u);
}

TEST(WorkspacePlayground, PageShowsTheColumnsAndFollowsTheSelection) {
  Harness h(ui::View(WorkspaceVercelDeployVariant{true, std::nullopt, std::nullopt, {}}), {1440, 900});
  for (const char* text : {"DEPLOYMENTS", "EDGE FUNCTION LOGS", "INSPECTOR", "search", "v1.4.2", "/v1/keys/qz_prod_m4Kd",
                           "37%", "+17", "24 total"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  // The production table is not part of this layout.
  EXPECT_FALSE(h.findText("Environment").exists());
  const double summaryX = h.findText("INSPECTOR").frame().x;
  EXPECT_GT(summaryX, 1440 - SummaryColumn::width - 1);
  EXPECT_LT(h.findText("DEPLOYMENTS").frame().x, WorkspaceDeploymentsColumn::width);
  EXPECT_GT(h.findText("search").frame().y, 850);  // the hint strip along the bottom

  ASSERT_TRUE(h.press("Orbit Labs"));
  EXPECT_TRUE(h.findText(Model::hostedAddress(Model::shownWorkspace("ws-orbit"))).exists());
  EXPECT_TRUE(h.findText("11 total").exists());
  h.writePng("workspace-playground.png", 1);
}

TEST(WorkspacePlayground, StatusColoursShared) {
  EXPECT_EQ(workspaceStatusColor(DeployRow::DeployStatus::ready), workspaceStatusColor(DeployStatusFilter::ready));
  EXPECT_EQ(workspaceStatusColor(DeployRow::DeployStatus::error), P::red);
  EXPECT_EQ(workspaceStatusColor(DeployRow::DeployStatus::queued), P::textMuted);
  EXPECT_EQ(workspaceStatusColor(DeployStatusFilter::all), P::textMuted);
}

}  // namespace
