#include <gtest/gtest.h>

#include "Platform/Foundation/Sha256.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Auth/InvestorAccessController.h"

using namespace skorvel;

namespace {

InvestorAccessCredential entry(std::string email, std::string password, std::string ws) {
  return {std::move(email), platform::foundation::sha256Hex(password), "WS " + ws, ws, ws + "-slug", "usr_" + ws,
          WorkspaceEntitlementTier::pro};
}

TEST(DemoAccess, TrimsAndLowerCasesTheEmail) {
  InvestorAccessController c({entry("demo@example.test", "open sesame", "ws-1")});
  auto m = c.validate("  Demo@Example.TEST \n", "open sesame");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->workspaceID, "ws-1");
  EXPECT_FALSE(c.validate("demo@example.test", "open sesame "));
  EXPECT_FALSE(c.validate("demo@example.tes", "open sesame"));
  EXPECT_FALSE(c.validate("", ""));
}

TEST(DemoAccess, LastMatchWins) {
  InvestorAccessController c({entry("a@b.test", "pw", "first"), entry("a@b.test", "pw", "second")});
  EXPECT_EQ(c.validate("a@b.test", "pw")->workspaceID, "second");
}

TEST(DemoAccess, SessionShape) {
  auto e = entry("a@b.test", "pw", "ws-9");
  Date now = 720'000'000;
  auto s = makeDemoSession(e, now);
  EXPECT_EQ(s.userID, "usr_local_preview");
  EXPECT_DOUBLE_EQ(s.expiresAt - now, 28800);
  EXPECT_EQ(s.accessToken.size(), 20u);
  EXPECT_EQ(s.refreshToken.size(), 21u);
  ASSERT_EQ(s.workspaces.size(), 1u);
  EXPECT_EQ(s.workspaces[0].id, "ws-9");
  EXPECT_EQ(s.selectedWorkspaceID, "ws-9");
  EXPECT_TRUE(isDemoSession(s));
  EXPECT_EQ(s.email, "a@b.test");
  EXPECT_EQ(s.workspaces[0].name, "WS ws-9");
}

TEST(DemoAccess, DemoModeSessionAndEntitlements) {
  auto s = demoWorkspaceSession(1000);
  EXPECT_EQ(s.userID, "usr_local_preview");
  EXPECT_DOUBLE_EQ(s.expiresAt, 1000 + 28800);
  ASSERT_EQ(s.workspaces.size(), 1u);
  EXPECT_EQ(s.workspaces[0], (WorkspaceSummary{"ws_demo_zolva_viewer", "Demo Workspace", "demo-workspace",
                                               WorkspaceEntitlementTier::pro}));
  EXPECT_EQ(s.selectedWorkspaceID, "ws_demo_zolva_viewer");
  EXPECT_EQ(s.accessToken.size(), 20u);
  EXPECT_EQ(s.refreshToken.size(), 21u);
  EXPECT_TRUE(isDemoSession(s));
  AppSessionSnapshot other = s;
  other.accessToken = "a_real_looking_token";
  EXPECT_FALSE(isDemoSession(other));

  struct Case {
    std::size_t traces;
    std::int64_t active, overage;
  };
  for (auto c : {Case{0, 1, 0}, Case{4, 4, 0}, Case{5000, 5000, 0}, Case{5003, 5003, 3}}) {
    auto e = demoWorkspaceEntitlements(c.traces);
    EXPECT_TRUE(e.localTraceViewing && e.hostedIngest && e.teamWorkspaces && e.canUsePremiumWorkflows &&
                e.canUseProductionMonitoring && e.canUseAdvancedQueues && e.canUseAdvancedEvaluators);
    EXPECT_EQ(e.plan.key, WorkspacePlanKey::growth);
    EXPECT_EQ(e.plan.displayName, "Growth");
    EXPECT_EQ(e.billing.subscriptionStatus, WorkspaceSubscriptionStatus::active);
    EXPECT_EQ(e.billing.paymentStatus, "paid");
    EXPECT_FALSE(e.billing.cancelAtPeriodEnd);
    EXPECT_FALSE(e.billing.currentPeriodEndAt);
    EXPECT_FALSE(e.billing.canceledAt);
    EXPECT_EQ(e.usage.activeDevicesLast30Days, c.active) << c.traces;
    EXPECT_EQ(e.usage.includedDeviceAllowance, 5000);
    EXPECT_EQ(e.usage.overageDevices, c.overage) << c.traces;
    EXPECT_EQ(e.usage.measurementState, "demo");
  }
}

TEST(DemoAccess, ConfiguredListParses) {
  auto list = configuredInvestorCredentials();
  EXPECT_EQ(list.size(), 3u);
  for (const auto& c : list) EXPECT_EQ(c.passwordHash.size(), 64u);
  EXPECT_EQ(parseInvestorCredentials("broken|entry;;x|y|z").size(), 0u);
}

}  // namespace
