/*
 * Checks the demo sign-in path: parsing credential lists, matching a typed address and password
 * against them, and building the local sessions and entitlements that follow. Typed addresses are
 * normalised before the comparison while stored entries are taken as written, so an entry in the
 * wrong form simply does not match. The log test reads the process-wide AppLog file and compares
 * it before and after its own calls. The remaining tests work on values they build themselves or
 * on the configured list.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Platform/Foundation/Sha256.h"
#include "Skorvel/App/AppLog.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Auth/InvestorAccessController.h"

using namespace skorvel;

namespace {

// Hashes the plain password and derives the other fields from ws: "ws-1" gives the name "WS ws-1",
// the slug "ws-1-slug" and the user "usr_ws-1".
InvestorAccessCredential entry(std::string email, std::string password, std::string ws) {
  return {std::move(email), platform::foundation::sha256Hex(password), "WS " + ws, ws, ws + "-slug", "usr_" + ws,
          WorkspaceEntitlementTier::pro};
}

TEST(DemoAccess, TrimsAndLowerCasesTheEmail) {
  InvestorAccessController c({entry("demo@example.test", "open sesame", "ws-1")});
  auto m = c.validate("  Demo@Example.TEST \n", "open sesame");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->workspaceID, "ws-1");
  // Only the address is trimmed. A trailing blank in the password is part of the password and
  // changes its digest.
  EXPECT_FALSE(c.validate("demo@example.test", "open sesame "));
  EXPECT_FALSE(c.validate("demo@example.tes", "open sesame"));
  EXPECT_FALSE(c.validate("", ""));
}

// Trimming and lower-casing limited to ASCII would fail here: the stored address starts with
// U+00E9, and the typed U+00C9 must fold to it.
TEST(DemoAccess, UnicodeBlanksAndCapitalsOfTheTypedAddress) {
  InvestorAccessController c({entry("\u00e9lodie@example.test", "pw", "accented")});
  const char* typed[] = {
      "\u00c9LODIE@EXAMPLE.TEST",                        // capital letters beyond ASCII
      "\u00a0\u00e9lodie@example.test\u3000",            // no-break and ideographic spaces
      "\u2028\u00c9lodie@Example.test\u2029\u0085",      // line and paragraph separators, next line
  };
  for (const char* address : typed) {
    auto m = c.validate(address, "pw");
    ASSERT_TRUE(m) << address;
    EXPECT_EQ(m->workspaceID, "accented");
  }
  EXPECT_FALSE(c.validate("\u00e9lodie@example.test\u200b", "pw"));  // a zero-width space is not white space
}

TEST(DemoAccess, ConfiguredEntriesMatchOnlyInTheirStoredForm) {
  const std::string digest = platform::foundation::sha256Hex("pw");
  std::string upper = digest;
  // The cast is needed because std::toupper is undefined for negative values, which a plain char
  // can hold.
  for (auto& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  // Entries are split at semicolons and fields at bars: address, digest, workspace name, id, slug
  // and user. The first entry has a capital digest, the second a capital address, and only the
  // third is in stored form.
  auto list = parseInvestorCredentials("a@x.test|" + upper + "|A|a|a|u;B@X.test|" + digest + "|B|b|b|u;c@x.test|" + digest +
                                       "|C|c|c|u");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].passwordHash, upper);  // kept as written
  EXPECT_EQ(list[1].email, "B@X.test");
  EXPECT_FALSE(isStoredForm(list[0]));
  EXPECT_FALSE(isStoredForm(list[1]));
  EXPECT_TRUE(isStoredForm(list[2]));
  // A configured entry outside the stored form could not be matched by any typed input, so the
  // list itself is checked here.
  for (const auto& entry : configuredInvestorCredentials()) EXPECT_TRUE(isStoredForm(entry)) << entry.workspaceID;
  InvestorAccessController c(list);
  EXPECT_FALSE(c.validate("a@x.test", "pw"));
  EXPECT_FALSE(c.validate("b@x.test", "pw"));
  ASSERT_TRUE(c.validate("c@x.test", "pw"));
}

TEST(DemoAccess, StoredFormsAndMixedPairsNeverMatch) {
  auto upperHash = entry("b@x.test", "pw", "upper");
  for (auto& ch : upperHash.passwordHash) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  InvestorAccessController c({entry("a@x.test", "one", "a"), entry("B@X.test", "two", "capital"), upperHash});
  // Both halves exist in the list but in different entries; address and password have to match
  // within one entry.
  EXPECT_FALSE(c.validate("a@x.test", "two"));  // one entry's address, another's password
  EXPECT_FALSE(c.validate("b@x.test", "two"));  // stored address not in lower case
  EXPECT_FALSE(c.validate("b@x.test", "pw"));   // digest stored in upper case
  EXPECT_FALSE(InvestorAccessController({}).validate("a@x.test", "one"));
}

TEST(DemoAccess, LogLinesNameNoSecret) {
  auto logText = [] {
    // Flushing first makes lines that are still buffered visible to the file read below.
    AppLog::shared().flush();
    std::ifstream in(AppLog::shared().fileURL());
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The log is shared by the whole process, so its size is noted and only the text added after it
  // is examined.
  const std::size_t before = logText().size();
  InvestorAccessController c({entry("secret.person@x.test", "hunter2", "a")});
  ASSERT_TRUE(c.validate("secret.person@x.test", "hunter2"));
  ASSERT_FALSE(c.validate("secret.person@x.test", "wrong"));
  const std::string added = logText().substr(before);
  EXPECT_NE(added.find("[INFO] Investor access validation succeeded."), std::string::npos) << added;
  EXPECT_NE(added.find("Investor access validation failed."), std::string::npos) << added;
  // The digest is searched for as well as the plain values, since a logged hash would also give
  // away a credential. The address is searched by its local part, which catches a partly shortened
  // form too.
  for (const std::string& secret : {std::string("secret.person"), std::string("hunter2"), std::string("wrong"),
                                    platform::foundation::sha256Hex("hunter2")})
    EXPECT_EQ(added.find(secret), std::string::npos) << secret;
}

// With duplicate entries the later one decides, so the order of a credential list carries meaning.
TEST(DemoAccess, LastMatchWins) {
  InvestorAccessController c({entry("a@b.test", "pw", "first"), entry("a@b.test", "pw", "second")});
  EXPECT_EQ(c.validate("a@b.test", "pw")->workspaceID, "second");
}

TEST(DemoAccess, SessionShape) {
  auto e = entry("a@b.test", "pw", "ws-9");
  Date now = 720'000'000;
  auto s = makeDemoSession(e, now);
  EXPECT_EQ(s.userID, "usr_local_preview");
  // The lifetime is a fixed 28800 on top of the given time, so a session made at 1000 expires at
  // 29800.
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
  // This token has 20 characters, the same as the demo token, so a demo session must be recognised
  // by the token's content and not by its length.
  other.accessToken = "a_real_looking_token";
  EXPECT_FALSE(isDemoSession(other));
  // The local preview session is local but opens no demo data.
  EXPECT_FALSE(isDemoSession(localPreviewSession("me@x.test", 1000)));
  EXPECT_TRUE(isLocalSession(localPreviewSession("me@x.test", 1000)));

  struct Case {
    std::size_t traces;
    std::int64_t active, overage;
  };
  // The active count is the number of traces but at least 1, and the overage is what exceeds the
  // allowance of 5000: 0 traces give 1 and 0, 5000 still give no overage, and 5003 give 3.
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
  // A SHA-256 digest is 32 bytes, hence 64 hex characters.
  for (const auto& c : list) EXPECT_EQ(c.passwordHash.size(), 64u);
  // Entries with too few fields and empty entries are skipped without failing the parse.
  EXPECT_EQ(parseInvestorCredentials("broken|entry;;x|y|z").size(), 0u);
  const std::string hash(64, 'a');
  // The tier is an optional seventh field. Leaving it out means pro, but a value that is not
  // recognised drops the entry instead of falling back to pro.
  auto tiers = parseInvestorCredentials("a@x|" + hash + "|N|id|slug|u|enterprise;b@x|" + hash + "|N|id|slug|u;c@x|" +
                                        hash + "|N|id|slug|u|Gold");
  ASSERT_EQ(tiers.size(), 2u);  // an unknown tier drops its entry
  EXPECT_EQ(tiers[0].tier, WorkspaceEntitlementTier::enterprise);
  EXPECT_EQ(tiers[1].tier, WorkspaceEntitlementTier::pro);
}

}  // namespace
