/*
 * Checks sign-in against a fixed list of demo credentials and the session built from a match. One
 * helper makes the entries, which the controller then searches by typed email and password. The
 * last test reads the configured list and feeds the parser malformed text.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/Sha256.h"
#include "Skorvel/Dashboard/Shell/InvestorAccessController.h"

using namespace skorvel::shell;

namespace {

InvestorAccessCredential entry(std::string email, std::string password, std::string ws) {
  // The entry holds the password's SHA-256 in hex, 64 characters, while validate takes the plain
  // text.
  return {std::move(email), platform::foundation::sha256Hex(password), "WS " + ws, ws, ws + "-slug", "usr_" + ws,
          WorkspaceEntitlementTier::pro};
}

TEST(DemoAccess, TrimsAndLowerCasesTheEmail) {
  InvestorAccessController c({entry("demo@example.test", "open sesame", "ws-1")});
  auto m = c.validate("  Demo@Example.TEST \n", "open sesame");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->workspaceID, "ws-1");
  // Only the email is trimmed: one trailing space makes the password wrong.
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
  Date now = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
  auto s = makeDemoSession(e, now);
  EXPECT_EQ(s.userID, "usr_local_preview");
  // 28800 seconds is eight hours, counted from the time passed in.
  EXPECT_EQ(s.expiresAt - now, std::chrono::seconds(28800));
  EXPECT_EQ(s.accessToken.size(), 20u);
  EXPECT_EQ(s.refreshToken.size(), 21u);
  ASSERT_EQ(s.workspaces.size(), 1u);
  EXPECT_EQ(s.workspaces[0].id, "ws-9");
  EXPECT_EQ(s.selectedWorkspaceID, "ws-9");
  EXPECT_TRUE(isDemoSession(s));
}

TEST(DemoAccess, ConfiguredListParses) {
  auto list = configuredInvestorCredentials();
  EXPECT_EQ(list.size(), 3u);
  for (const auto& c : list) EXPECT_EQ(c.passwordHash.size(), 64u);
  // Pieces with two, zero and three fields yield no entry and raise no error.
  EXPECT_EQ(parseInvestorCredentials("broken|entry;;x|y|z").size(), 0u);
}

}  // namespace
