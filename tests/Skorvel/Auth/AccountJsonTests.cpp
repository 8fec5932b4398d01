// JSON forms of the stored session and of the entitlements.
#include <gtest/gtest.h>

#include <cstring>

#include "Skorvel/Auth/AccountJson.h"

using namespace skorvel;

namespace {

// Pins down how stored sessions and entitlements turn into JSON and back: what must survive
// exactly, what falls back to a default and what is refused. The session tests mostly start from
// sample() and change a field or two, so a failure points at the changed part. The decoders return
// a result that holds a value or an error, so tests assert success before looking inside. The
// refusal tests walk tables of JSON texts, many glued together from valid fragments so that a
// single part is wrong.
AppSessionSnapshot sample() {
  AppSessionSnapshot s;
  s.userID = "usr_1";
  s.email = "a@example.test";
  // Quotes and a backslash make the round trip depend on correct string escaping.
  s.accessToken = "acc \"quoted\" \\ token";
  s.refreshToken = "ref";
  s.expiresAt = 786'000'000.123456789;
  s.workspaces = {{"ws-a", "Alpha", "alpha", WorkspaceEntitlementTier::pro},
                  {"ws-b", "Beta", "beta", WorkspaceEntitlementTier::enterprise}};
  s.selectedWorkspaceID = "ws-b";
  return s;
}

TEST(AccountJson, SnapshotRoundTripsBitExact) {
  // 0.1 + 0.2 is 0.30000000000000004 and needs 17 significant digits to come back unchanged; the
  // values near 1e-300 and 1e300 do the same for exponents.
  for (double expiry : {786'000'000.123456789, 0.1 + 0.2, -1.5e-300, 1e300, 0.0}) {
    AppSessionSnapshot s = sample();
    s.expiresAt = expiry;
    auto json = encodeSessionSnapshot(s);
    ASSERT_TRUE(json);
    auto back = decodeSessionSnapshot(*json);
    ASSERT_TRUE(back) << back.error().description();
    EXPECT_EQ(*back, s);
    // Comparing bytes is stricter than ==, which takes 0.0 and -0.0 as equal and would hide a lost
    // sign.
    EXPECT_EQ(std::memcmp(&back->expiresAt, &s.expiresAt, sizeof(double)), 0) << *json;
  }
  AppSessionSnapshot empty = sample();
  empty.workspaces.clear();
  auto json = encodeSessionSnapshot(empty);
  ASSERT_TRUE(json);
  // An empty list has to be written out as [], not dropped or turned into null.
  EXPECT_NE(json->find("\"workspaces\":[]"), std::string::npos) << *json;
  // JSON has no number for infinity, so encoding must fail instead of producing text that cannot
  // be read back.
  empty.expiresAt = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(encodeSessionSnapshot(empty));
}

TEST(AccountJson, ExpiryCountsFrom2001) {
  // An unknown key such as "extra" is ignored, and a selection that matches no listed workspace
  // still decodes.
  auto s = decodeSessionSnapshot(
      R"({"userID":"u","email":"e","accessToken":"a","refreshToken":"r","expiresAt":0,"workspaces":[],"selectedWorkspaceID":"x","extra":1})");
  ASSERT_TRUE(s);
  EXPECT_EQ(platform::foundation::iso8601(s->expiresAt), "2001-01-01T00:00:00Z");
  // With no matching workspace the lookup gives null, so callers have to check before using it.
  EXPECT_EQ(s->selectedWorkspace(), nullptr);
}

TEST(AccountJson, StoredValuesThatDoNotRead) {
  const std::string ws = R"([{"id":"w","name":"n","slug":"s","tier":"free"}])";
  // Holds the first four valid fields and leaves the object open; the cases append the rest and
  // the closing brace.
  const std::string head = R"({"userID":"u","email":"e","accessToken":"a","refreshToken":"r",)";
  for (const std::string& json : {
           // The later cases refuse a date given as text where a number is expected, the tier
           // "Free" because matching is case-sensitive, a workspace without its slug, and valid
           // JSON that is not an object.
           head + R"("expiresAt":1,"workspaces":)" + ws + "}",                                   // no selection
           head + R"("expiresAt":1,"workspaces":)" + ws + R"(,"selectedWorkspaceID":null})",     // null selection
           head + R"("expiresAt":"2025-01-31T09:30:00Z","workspaces":[],"selectedWorkspaceID":"w"})",
           head + R"("expiresAt":1,"workspaces":[{"id":"w","name":"n","slug":"s","tier":"Free"}],"selectedWorkspaceID":"w"})",
           head + R"("expiresAt":1,"workspaces":[{"id":"w","name":"n","tier":"free"}],"selectedWorkspaceID":"w"})",
           std::string("not json"),
           std::string("[]"),
       }) {
    EXPECT_FALSE(decodeSessionSnapshot(json)) << json;
  }
}

TEST(AccountJson, SelectedWorkspaceIsTheFirstWithTheId) {
  AppSessionSnapshot s = sample();
  // Index 2 now repeats the id of index 1, and the lookup must stop at "Beta".
  s.workspaces.push_back({"ws-b", "Second B", "b2", WorkspaceEntitlementTier::free});
  ASSERT_NE(s.selectedWorkspace(), nullptr);
  EXPECT_EQ(s.selectedWorkspace()->name, "Beta");
  AppSessionSnapshot swapped = s;
  // Workspace order counts in equality, so two snapshots with the same entries in another order
  // differ.
  std::swap(swapped.workspaces[0], swapped.workspaces[1]);
  EXPECT_NE(swapped, s);
}

TEST(AccountJson, EntitlementsDefaultsAndParts) {
  // An empty object is valid and equals a default-constructed record, in which local trace viewing
  // is on and the premium flags are off.
  auto empty = decodeEntitlements("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, WorkspaceEntitlements{});
  EXPECT_TRUE(empty->localTraceViewing);
  EXPECT_FALSE(empty->hostedIngest || empty->canUsePremiumWorkflows || empty->canUseAdvancedEvaluators);
  EXPECT_EQ(empty->plan, (WorkspacePlanSummary{WorkspacePlanKey::free, "Free"}));
  EXPECT_EQ(empty->billing.subscriptionStatus, WorkspaceSubscriptionStatus::free);
  EXPECT_EQ(empty->billing.paymentStatus, "none");
  EXPECT_EQ(empty->usage.measurementState, "not_available");

  // A null plan reads like an absent one. The camelCase key is not a recognised spelling, so its
  // true has no effect.
  auto nullPlan = decodeEntitlements(R"({"plan":null,"canUsePremiumWorkflows":true,"premium_workflows":null})");
  ASSERT_TRUE(nullPlan);
  EXPECT_EQ(nullPlan->plan.displayName, "Free");
  EXPECT_FALSE(nullPlan->canUsePremiumWorkflows);

  // Covers values at the edge of what is accepted: 2.0 counts as the whole number 2, a negative
  // allowance is kept, and 9007199254740992 is 2^53. The period end 11:30 at +02:00 becomes 09:30
  // UTC.
  auto full = decodeEntitlements(
      R"({"hosted_ingest":true,"local_trace_viewing":false,"plan":{"key":"growth","display_name":"Growth"},
          "billing":{"subscription_status":"past_due","payment_status":"late","cancel_at_period_end":true,
                     "current_period_end_at":"2025-01-31T11:30:00+02:00"},
          "usage":{"active_devices_last_30_days":2.0,"included_device_allowance":-1,"overage_devices":9007199254740992,
                   "measurement_state":"measured"}})");
  ASSERT_TRUE(full) << full.error().description();
  EXPECT_TRUE(full->hostedIngest);
  EXPECT_FALSE(full->localTraceViewing);
  EXPECT_EQ(full->plan.key, WorkspacePlanKey::growth);
  EXPECT_EQ(full->billing.subscriptionStatus, WorkspaceSubscriptionStatus::pastDue);
  EXPECT_EQ(platform::foundation::iso8601(*full->billing.currentPeriodEndAt), "2025-01-31T09:30:00Z");
  EXPECT_FALSE(full->billing.canceledAt);
  EXPECT_EQ(full->usage.activeDevicesLast30Days, 2);
  EXPECT_EQ(full->usage.includedDeviceAllowance, -1);
  EXPECT_EQ(full->usage.overageDevices, 9007199254740992);

  // Writing leaves absent instants out and reads back to the same record.
  const std::string written = encodeEntitlements(*full);
  EXPECT_EQ(written.find("canceled_at"), std::string::npos);
  EXPECT_EQ(decodeEntitlements(written), *full);
}

TEST(AccountJson, EntitlementsThatDoNotRead) {
  // Supplies the other usage fields in valid form, so only the device count placed before it can
  // cause the refusal.
  const std::string usage = R"("measurement_state":"m","included_device_allowance":0,"overage_devices":0)";
  // An absent plan or billing object gets defaults, but one that is present must be complete.
  // Counts must be whole numbers within 64 signed bits, so 2.5 and 2^63, one above the maximum,
  // both fail. The last instant is 23:00 UTC on the day before year 0 begins.
  for (const std::string& json : {
           std::string(R"({"plan":{"key":"free"}})"),                                       // no display_name
           std::string(R"({"plan":{"key":"pro","display_name":"Pro"}})"),                   // no such plan key
           std::string(R"({"billing":{"subscription_status":"pastDue","payment_status":"x","cancel_at_period_end":false}})"),
           std::string(R"({"billing":{"subscription_status":"active","payment_status":"x"}})"),
           std::string(R"({"hosted_ingest":"true"})"),                                      // flag as text
           R"({"usage":{"active_devices_last_30_days":2.5,)" + usage + "}}",
           R"({"usage":{"active_devices_last_30_days":9223372036854775808,)" + usage + "}}",  // 2^63
           R"({"usage":{"active_devices_last_30_days":1e300,)" + usage + "}}",
           R"({"usage":{"active_devices_last_30_days":"2",)" + usage + "}}",
           std::string(R"({"billing":{"subscription_status":"active","payment_status":"x","cancel_at_period_end":false,"canceled_at":"2025-01-31T09:30:00.5Z"}})"),
           // An instant in year -1, which the stored form could not hold.
           std::string(R"({"billing":{"subscription_status":"active","payment_status":"x","cancel_at_period_end":false,"canceled_at":"0000-01-01T00:00:00+01:00"}})"),
       }) {
    EXPECT_FALSE(decodeEntitlements(json)) << json;
  }
}

}  // namespace
