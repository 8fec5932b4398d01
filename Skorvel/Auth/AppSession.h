/*
 * Defines value types that compare member by member, and ties three enums to their wire strings
 * through constexpr tables. fromRawValue and rawValueOf scan the same table in opposite
 * directions, so one row serves both parsing and writing. A new enumerator needs its row, or it
 * can be neither read nor written.
 */
#pragma once
// The values of a signed-in account: the session snapshot, its workspaces and the entitlements
// of the selected workspace. Plain values; times are dates (seconds since 2001-01-01 UTC).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Foundation/Date.h"

namespace skorvel {

using platform::foundation::Date;

// Separate from WorkspacePlanKey, which has other steps: "starter" is a plan key but yields no
// tier.
enum class WorkspaceEntitlementTier { free, pro, enterprise };

struct WorkspaceSummary {
  std::string id, name, slug;
  WorkspaceEntitlementTier tier = WorkspaceEntitlementTier::free;
  friend bool operator==(const WorkspaceSummary&, const WorkspaceSummary&) = default;
};

// The controller uses equality to tell whether a session changed while a request ran, so every
// member counts, including the order of the workspaces.
struct AppSessionSnapshot {
  std::string userID, email, accessToken, refreshToken;
  // The default is the reference date itself, so a snapshot whose expiry was never filled in
  // counts as expired.
  Date expiresAt = 0;
  std::vector<WorkspaceSummary> workspaces;
  // May name a workspace that is not in the list; selectedWorkspace() then returns null.
  std::string selectedWorkspaceID;

  // The first workspace whose id is the selected one; never a fallback to another.
  const WorkspaceSummary* selectedWorkspace() const;
  friend bool operator==(const AppSessionSnapshot&, const AppSessionSnapshot&) = default;
};

enum class WorkspacePlanKey { free, starter, growth, enterprise };
enum class WorkspaceSubscriptionStatus {
  free,
  trialing,
  active,
  pastDue,
  unpaid,
  canceled,
  expired,
  incomplete,
  incompleteExpired,
  checkoutPending,
};

struct WorkspacePlanSummary {
  WorkspacePlanKey key = WorkspacePlanKey::free;
  std::string displayName = "Free";
  friend bool operator==(const WorkspacePlanSummary&, const WorkspacePlanSummary&) = default;
};

struct WorkspaceBillingSummary {
  WorkspaceSubscriptionStatus subscriptionStatus = WorkspaceSubscriptionStatus::free;
  // Kept as plain text, unlike the subscription status, so it is not limited to a fixed set of
  // values.
  std::string paymentStatus = "none";
  bool cancelAtPeriodEnd = false;
  std::optional<Date> currentPeriodEndAt;
  std::optional<Date> canceledAt;
  friend bool operator==(const WorkspaceBillingSummary&, const WorkspaceBillingSummary&) = default;
};

struct WorkspaceUsageSummary {
  std::int64_t activeDevicesLast30Days = 0, includedDeviceAllowance = 0, overageDevices = 0;
  std::string measurementState = "not_available";
  friend bool operator==(const WorkspaceUsageSummary&, const WorkspaceUsageSummary&) = default;
};

// Display data only: nothing in the application is switched on or off by these values. The
// defaults are what a response that leaves a member out means.
struct WorkspaceEntitlements {
  bool localTraceViewing = true, hostedIngest = false, teamWorkspaces = false, canUsePremiumWorkflows = false,
       canUseProductionMonitoring = false, canUseAdvancedQueues = false, canUseAdvancedEvaluators = false;
  WorkspacePlanSummary plan;
  WorkspaceBillingSummary billing;
  WorkspaceUsageSummary usage;
  friend bool operator==(const WorkspaceEntitlements&, const WorkspaceEntitlements&) = default;
};

// Raw values, matched exactly (case-sensitive, untrimmed).
inline constexpr std::array<std::pair<std::string_view, WorkspaceEntitlementTier>, 3> workspaceTierRawValues{{
    {"free", WorkspaceEntitlementTier::free},
    {"pro", WorkspaceEntitlementTier::pro},
    {"enterprise", WorkspaceEntitlementTier::enterprise},
}};
// The stated size must match the number of rows. A size of 5 with these four rows would add a
// fifth pair of empty text and free, and an empty string would then parse as free.
inline constexpr std::array<std::pair<std::string_view, WorkspacePlanKey>, 4> workspacePlanKeyRawValues{{
    {"free", WorkspacePlanKey::free},
    {"starter", WorkspacePlanKey::starter},
    {"growth", WorkspacePlanKey::growth},
    {"enterprise", WorkspacePlanKey::enterprise},
}};
// The strings use snake case where the enumerators use camel case, as in "past_due" for pastDue,
// so they cannot be derived from the names.
inline constexpr std::array<std::pair<std::string_view, WorkspaceSubscriptionStatus>, 10>
    workspaceSubscriptionStatusRawValues{{
        {"free", WorkspaceSubscriptionStatus::free},
        {"trialing", WorkspaceSubscriptionStatus::trialing},
        {"active", WorkspaceSubscriptionStatus::active},
        {"past_due", WorkspaceSubscriptionStatus::pastDue},
        {"unpaid", WorkspaceSubscriptionStatus::unpaid},
        {"canceled", WorkspaceSubscriptionStatus::canceled},
        {"expired", WorkspaceSubscriptionStatus::expired},
        {"incomplete", WorkspaceSubscriptionStatus::incomplete},
        {"incomplete_expired", WorkspaceSubscriptionStatus::incompleteExpired},
        {"checkout_pending", WorkspaceSubscriptionStatus::checkoutPending},
    }};

// Gives none for text without a row, leaving the choice of a default or an error to the caller.
// With the status table "past_due" gives pastDue, but "Past_Due" and " past_due" give none.
template <class E, std::size_t N>
std::optional<E> fromRawValue(const std::array<std::pair<std::string_view, E>, N>& table, std::string_view raw) {
  for (const auto& [text, value] : table)
    if (text == raw) return value;
  return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run. A value without a row
// gives an empty view rather than an error.
template <class E, std::size_t N>
std::string_view rawValueOf(const std::array<std::pair<std::string_view, E>, N>& table, E value) {
  for (const auto& [text, candidate] : table)
    if (candidate == value) return text;
  return {};
}

// The overloads choose the table from the enum's type, so a caller cannot pair a value with the
// wrong table.
inline std::string_view rawValue(WorkspaceEntitlementTier v) { return rawValueOf(workspaceTierRawValues, v); }
inline std::string_view rawValue(WorkspacePlanKey v) { return rawValueOf(workspacePlanKeyRawValues, v); }
inline std::string_view rawValue(WorkspaceSubscriptionStatus v) {
  return rawValueOf(workspaceSubscriptionStatusRawValues, v);
}

}  // namespace skorvel
