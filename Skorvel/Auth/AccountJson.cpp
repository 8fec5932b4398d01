/*
 * Converts the account values between structs and JSON text. Small readers each handle one object,
 * and the first member that fails ends the whole read, its error passed up through SKORVEL_TRY.
 * readEntitlements joins the flags with the plan, billing and usage readers, and
 * decodeSessionSnapshot runs the workspace reader over an array. The encoders write the keys the
 * readers look up, so a key changed on one side must change on the other. No state is kept between
 * calls.
 */
#include "Skorvel/Auth/AccountJson.h"

#include <cmath>
#include <span>

#include "Platform/Foundation/JsonWriter.h"

namespace skorvel {

namespace cp = controlplane;
namespace pf = platform::foundation;

namespace {

// Drops the array length from the type, so enum tables of different sizes can be passed alike. The
// span does not own the entries: the array must outlive it.
template <class E, std::size_t N>
std::span<const std::pair<std::string_view, E>> table(const std::array<std::pair<std::string_view, E>, N>& raw) {
  return {raw.data(), raw.size()};
}

// Expands to several statements and declares the name in the surrounding scope, so it cannot be
// the unbraced body of an if, and each name must be new in its scope. Afterwards the name holds a
// successful result, and one star reaches the value.
#define SKORVEL_TRY(name, expression)                          \
  auto name = (expression);                                    \
  if (!name) return std::unexpected(std::move(name.error()))

// Pairs a JSON key with a pointer to the bool it fills, so reading and writing loop over one table
// and a new flag needs only one new row there.
struct FlagMember {
  const char* key;
  bool WorkspaceEntitlements::* field;
};
constexpr FlagMember flagMembers[] = {
    {"local_trace_viewing", &WorkspaceEntitlements::localTraceViewing},
    {"hosted_ingest", &WorkspaceEntitlements::hostedIngest},
    {"team_workspaces", &WorkspaceEntitlements::teamWorkspaces},
    {"premium_workflows", &WorkspaceEntitlements::canUsePremiumWorkflows},
    {"production_monitoring", &WorkspaceEntitlements::canUseProductionMonitoring},
    {"advanced_queues", &WorkspaceEntitlements::canUseAdvancedQueues},
    {"advanced_evaluators", &WorkspaceEntitlements::canUseAdvancedEvaluators},
};

// The value under `key` unless it is missing or null.
bool isPresent(cp::JsonElement object, std::string_view key) {
  auto value = object[key];
  // The error is tested first, so value() is not called for a missing member.
  return !value.error() && !value.value().is_null();
}

cp::Read<WorkspacePlanSummary> readPlan(cp::JsonElement o) {
  WorkspacePlanSummary plan;
  SKORVEL_TRY(key, cp::requiredEnum(o, "key", table(workspacePlanKeyRawValues)));
  SKORVEL_TRY(name, cp::requiredString(o, "display_name"));
  plan.key = *key;
  plan.displayName = std::move(*name);
  return plan;
}

cp::Read<WorkspaceBillingSummary> readBilling(cp::JsonElement o) {
  WorkspaceBillingSummary billing;
  SKORVEL_TRY(status, cp::requiredEnum(o, "subscription_status", table(workspaceSubscriptionStatusRawValues)));
  SKORVEL_TRY(payment, cp::requiredString(o, "payment_status"));
  SKORVEL_TRY(cancel, cp::requiredBool(o, "cancel_at_period_end"));
  // Both dates may be absent. The inner optional is copied as it is, and encodeEntitlements leaves
  // the key out when it is empty.
  SKORVEL_TRY(periodEnd, cp::optionalDate(o, "current_period_end_at"));
  SKORVEL_TRY(canceled, cp::optionalDate(o, "canceled_at"));
  billing.subscriptionStatus = *status;
  billing.paymentStatus = std::move(*payment);
  billing.cancelAtPeriodEnd = *cancel;
  billing.currentPeriodEndAt = *periodEnd;
  billing.canceledAt = *canceled;
  return billing;
}

cp::Read<WorkspaceUsageSummary> readUsage(cp::JsonElement o) {
  WorkspaceUsageSummary usage;
  SKORVEL_TRY(active, cp::requiredCount(o, "active_devices_last_30_days"));
  SKORVEL_TRY(included, cp::requiredCount(o, "included_device_allowance"));
  SKORVEL_TRY(overage, cp::requiredCount(o, "overage_devices"));
  SKORVEL_TRY(state, cp::requiredString(o, "measurement_state"));
  usage.activeDevicesLast30Days = *active;
  usage.includedDeviceAllowance = *included;
  usage.overageDevices = *overage;
  usage.measurementState = std::move(*state);
  return usage;
}

// A present member of `parts` read by `reader`, else the default value.
template <class T, class Reader>
cp::Read<T> optionalPart(cp::JsonElement parts, std::string_view key, Reader reader) {
  // A missing or null part is accepted and becomes a default-built T, while a part that is present
  // must be an object that its reader accepts in full.
  if (!isPresent(parts, key)) return T{};
  SKORVEL_TRY(object, cp::requiredObject(parts, key));
  auto read = reader(*object);
  // Puts the part's name before the inner key, so a failure at "payment_status" inside "billing"
  // is reported as "billing.payment_status".
  if (!read) return std::unexpected(JsonShapeError{std::string(key) + "." + read.error().key, read.error().problem});
  return read;
}

}  // namespace

cp::Read<WorkspaceSummary> readWorkspaceSummary(cp::JsonElement o) {
  // decodeSessionSnapshot passes array elements on unchecked, so this is where a number or string
  // inside "workspaces" is turned away.
  if (!o.is_object()) return std::unexpected(JsonShapeError{"workspace", "is not an object"});
  WorkspaceSummary w;
  SKORVEL_TRY(id, cp::requiredString(o, "id"));
  SKORVEL_TRY(name, cp::requiredString(o, "name"));
  SKORVEL_TRY(slug, cp::requiredString(o, "slug"));
  SKORVEL_TRY(tier, cp::requiredEnum(o, "tier", table(workspaceTierRawValues)));
  w.id = std::move(*id);
  w.name = std::move(*name);
  w.slug = std::move(*slug);
  w.tier = *tier;
  return w;
}

// Flags and parts are separate arguments because they may sit in different objects. The two are
// treated differently: an absent flag keeps the struct's default, and an absent part is replaced
// by a default-built one.
cp::Read<WorkspaceEntitlements> readEntitlements(cp::JsonElement flags, cp::JsonElement parts) {
  WorkspaceEntitlements e;
  for (const auto& member : flagMembers) {
    SKORVEL_TRY(flag, cp::optionalBool(flags, member.key));
    // The first star opens the read result and the second the optional inside it; an explicit
    // false is therefore stored, and only an absent flag leaves the default alone.
    if (*flag) e.*member.field = **flag;
  }
  SKORVEL_TRY(plan, optionalPart<WorkspacePlanSummary>(parts, "plan", readPlan));
  SKORVEL_TRY(billing, optionalPart<WorkspaceBillingSummary>(parts, "billing", readBilling));
  SKORVEL_TRY(usage, optionalPart<WorkspaceUsageSummary>(parts, "usage", readUsage));
  e.plan = std::move(*plan);
  e.billing = std::move(*billing);
  e.usage = std::move(*usage);
  return e;
}

std::expected<std::string, JsonShapeError> encodeSessionSnapshot(const AppSessionSnapshot& s) {
  if (!std::isfinite(s.expiresAt)) return std::unexpected(JsonShapeError{"expiresAt", "is not a finite number"});
  pf::JsonWriter w;
  w.beginObject();
  w.member("userID", s.userID);
  w.member("email", s.email);
  w.member("accessToken", s.accessToken);
  w.member("refreshToken", s.refreshToken);
  w.key("expiresAt");
  (void)w.value(s.expiresAt);  // finite, checked above
  w.key("workspaces");
  w.beginArray();
  for (const auto& workspace : s.workspaces) {
    w.beginObject();
    w.member("id", workspace.id);
    w.member("name", workspace.name);
    w.member("slug", workspace.slug);
    // The tier is written as its raw text, which readWorkspaceSummary looks up in
    // workspaceTierRawValues; a text not in that table would make the whole stored session
    // unreadable.
    w.member("tier", rawValue(workspace.tier));
    w.endObject();
  }
  w.endArray();
  w.member("selectedWorkspaceID", s.selectedWorkspaceID);
  w.endObject();
  return w.take();
}

std::expected<AppSessionSnapshot, JsonShapeError> decodeSessionSnapshot(std::string_view json) {
  SKORVEL_TRY(document, cp::parseObject(json));
  const cp::JsonElement o = document->root();
  AppSessionSnapshot s;
  SKORVEL_TRY(userID, cp::requiredString(o, "userID"));
  SKORVEL_TRY(email, cp::requiredString(o, "email"));
  SKORVEL_TRY(access, cp::requiredString(o, "accessToken"));
  SKORVEL_TRY(refresh, cp::requiredString(o, "refreshToken"));
  SKORVEL_TRY(expires, cp::requiredNumber(o, "expiresAt"));
  SKORVEL_TRY(workspaces, cp::requiredArray(o, "workspaces"));
  SKORVEL_TRY(selected, cp::requiredString(o, "selectedWorkspaceID"));
  // One bad entry fails the session: with two good workspaces and a third lacking "slug", the
  // error is returned and the two already collected are discarded. An empty array is accepted and
  // gives no workspaces.
  for (cp::JsonElement element : *workspaces) {
    SKORVEL_TRY(workspace, readWorkspaceSummary(element));
    s.workspaces.push_back(std::move(*workspace));
  }
  s.userID = std::move(*userID);
  s.email = std::move(*email);
  s.accessToken = std::move(*access);
  s.refreshToken = std::move(*refresh);
  s.expiresAt = *expires;
  s.selectedWorkspaceID = std::move(*selected);
  return s;
}

// Writes plan, billing and usage even when they hold defaults, so decodeEntitlements finds all
// three present and does not fall back in optionalPart.
std::string encodeEntitlements(const WorkspaceEntitlements& e) {
  pf::JsonWriter w;
  w.beginObject();
  // False flags are written too, so reading the record back does not depend on the struct's
  // defaults.
  for (const auto& member : flagMembers) {
    w.member(member.key, e.*member.field);
  }
  w.key("plan");
  w.beginObject();
  w.member("key", rawValue(e.plan.key));
  w.member("display_name", e.plan.displayName);
  w.endObject();
  w.key("billing");
  w.beginObject();
  w.member("subscription_status", rawValue(e.billing.subscriptionStatus));
  w.member("payment_status", e.billing.paymentStatus);
  w.member("cancel_at_period_end", e.billing.cancelAtPeriodEnd);
  if (e.billing.currentPeriodEndAt) {
    w.member("current_period_end_at", pf::iso8601(*e.billing.currentPeriodEndAt));
  }
  if (e.billing.canceledAt) {
    w.member("canceled_at", pf::iso8601(*e.billing.canceledAt));
  }
  w.endObject();
  w.key("usage");
  w.beginObject();
  w.member("active_devices_last_30_days", e.usage.activeDevicesLast30Days);
  w.member("included_device_allowance", e.usage.includedDeviceAllowance);
  w.member("overage_devices", e.usage.overageDevices);
  w.member("measurement_state", e.usage.measurementState);
  w.endObject();
  w.endObject();
  return w.take();
}

std::expected<WorkspaceEntitlements, JsonShapeError> decodeEntitlements(std::string_view json) {
  SKORVEL_TRY(document, cp::parseObject(json));
  // The root is passed twice because this form keeps the flags and the three parts side by side in
  // one object.
  return readEntitlements(document->root(), document->root());
}

}  // namespace skorvel
