/*
 * Makes table rows from two sources, the session's workspaces and a fixed set of samples, and
 * answers search, filter, sort and label questions about them. A snapshot comes from a session and
 * its entitlements, either of which may be null: it makes a row for each workspace, then picks the
 * current one and words the plan and usage lines. The empty-state text is read off that snapshot
 * alone.
 */
#include "Skorvel/Models/Workspace/DeployRow.h"

#include <algorithm>
#include <cstdio>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/Unicode.h"

namespace skorvel {

namespace pf = platform::foundation;
using Status = DeployRow::DeployStatus;
using Tone = DeployRow::BranchTone;
using Tint = WorkspaceMemberPreview::AvatarTint;

namespace {

// The Unicode scalars of UTF-8 text; a byte that starts no valid sequence counts as U+FFFD.
template <class F>
void forEachScalar(std::string_view s, F&& f) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length; 0 marks a byte that cannot lead. Such a byte, a
    // truncated sequence or a bad continuation yields U+FFFD and uses one byte, so decoding
    // resumes at the very next one.
    const std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t cp = 0xFFFD;
    std::size_t used = 1;
    if (length == 1) {
      cp = b;
    } else if (length > 1 && i + length <= s.size()) {
      // The mask strips the length bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For C3
      // A9 the lead leaves 3, and 3 << 6 | 0x29 gives U+00E9.
      char32_t value = b & (0x7F >> length);
      bool valid = true;
      for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        valid = valid && (c >> 6) == 0x2;
        value = (value << 6) | (c & 0x3F);
      }
      if (valid) {
        cp = value;
        used = length;
      }
    }
    f(cp);
    i += used;
  }
}

// Returns a view into the caller's text, which must outlive the result. Only the four ASCII blanks
// listed are cut; a no-break space stays part of the query.
std::string_view trimmedQuery(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Folds only the text; the query must arrive folded, which lets matches() fold it once for its
// three lookups.
bool containsFolded(std::string_view text, const std::string& foldedQuery) {
  return pf::caseFolded(text).find(foldedQuery) != std::string::npos;
}

struct SampleRowTail {
  const char* branch;
  Tone branchColor;
  const char* commit;
  const char* author;
  Tint authorTint;
  const char* region;
  const char* age;
  const char* buildDuration;
  Status status;
};

constexpr SampleRowTail kSampleRows[] = {
    {"production", Tone::green, "feat(otlp): buffer span batches before flush", "jorvan", Tint::indigo, "fra1", "just now", "8s", Status::ready},
    {"preview", Tone::violet, "fix(ingest): correct offset in Kafka rebalance", "mira", Tint::teal, "iad1", "2m ago", "12s", Status::building},
    {"main", Tone::green, "chore(deps): bump ZolvaTraceKit to 0.4.0", "alex", Tint::mauve, "sfo1", "11m ago", "1m 4s", Status::ready},
    {"production", Tone::green, "feat(billing): add seat-based proration", "dev", Tint::amber, "syd1", "47m ago", "23s", Status::ready},
    {"hotfix-503", Tone::red, "fix(ui): tighten workspace header at 1280px", "lina", Tint::rose, "hnd1", "1h ago", "44s", Status::error},
    {"staging", Tone::amber, "perf(spans): cache attribute lookup keys", "yuki", Tint::lime, "gru1", "3h ago", "9s", Status::queued},
};

}  // namespace

std::string DeployRow::hashFromID(std::string_view id) {
  std::uint64_t value = 0xcbf29ce484222325ull;
  forEachScalar(id, [&](char32_t scalar) {
    // Mixes in a whole scalar at a time, not a byte, so ids with non-ASCII characters hash
    // differently from a bytewise FNV-1a. The unsigned product wraps modulo 2^64 by definition.
    value ^= std::uint64_t(scalar);
    value *= 0x100000001b3ull;
  });
  char buffer[16];
  // The mask leaves at most seven hex digits and %07 pads smaller values, so the text is seven
  // characters long for any id; an empty id gives "4222325".
  std::snprintf(buffer, sizeof buffer, "%07llx", static_cast<unsigned long long>(value & 0x0fffffffull));
  return buffer;
}

std::string_view word(WorkspaceEntitlementTier tier) {
  switch (tier) {
    case WorkspaceEntitlementTier::free: return "free";
    case WorkspaceEntitlementTier::pro: return "pro";
    case WorkspaceEntitlementTier::enterprise: return "enterprise";
  }
  return "free";
}

// Only id, name, slug and tier come from the workspace; the other texts are fixed or depend on
// isSelected. The selected row is ready and the others queued, a status that no filter but all
// keeps.
DeployRow DeployRow::production(const WorkspaceSummary& workspace, std::size_t index, bool isSelected) {
  DeployRow row;
  row.id = workspace.id;
  row.workspaceName = workspace.name;
  row.workspaceSlug = workspace.slug;
  row.hash = hashFromID(workspace.id);
  row.branch = isSelected ? "selected" : "available";
  row.branchColor = isSelected ? Tone::green : Tone::textMuted;
  row.commit = isSelected ? "Selected workspace" : "Available workspace";
  row.author = std::string(word(workspace.tier));
  // Wraps round the seven tints, so neighbouring rows differ: index 8 gives 8 % 7 = 1, mauve.
  row.authorTint = WorkspaceMemberPreview::allTints[index % WorkspaceMemberPreview::allTints.size()];
  row.region = "session";
  row.traceCount = 0;
  row.age = "current session";
  row.buildDuration = "n/a";
  row.status = isSelected ? Status::ready : Status::queued;
  return row;
}

const std::vector<DeployRow>& DeployRow::all() {
  static const std::vector<DeployRow> rows = [] {
    std::vector<DeployRow> out;
    const auto& samples = WorkspacePreviewData::workspaces();
    // Stops at the shorter list, so an entry added to only one of the two is left out rather than
    // read past the end.
    for (std::size_t i = 0; i < samples.size() && i < std::size(kSampleRows); ++i) {
      const auto& tail = kSampleRows[i];
      // The values follow the order in which DeployRow declares its fields. Many neighbours are
      // strings, so a field moved there but not here would swap texts without a compile error.
      out.push_back(DeployRow{samples[i].id, samples[i].name, samples[i].slug, hashFromID(samples[i].id), tail.branch,
                              tail.branchColor, tail.commit, tail.author, tail.authorTint, tail.region,
                              samples[i].monthTraces, tail.age, tail.buildDuration, tail.status});
    }
    return out;
  }();
  return rows;
}

bool DeployRow::matches(std::string_view query) const {
  const std::string_view trimmed = trimmedQuery(query);
  if (trimmed.empty()) return true;
  const std::string folded = pf::caseFolded(trimmed);
  return containsFolded(workspaceName, folded) || containsFolded(workspaceSlug, folded) ||
         containsFolded(label(status), folded);
}

// matches() searches these words too, so rewording one changes which rows a query finds: "build"
// finds the building rows.
std::string_view label(Status status) {
  switch (status) {
    case Status::ready: return "Ready";
    case Status::building: return "Building";
    case Status::error: return "Error";
    case Status::queued: return "Queued";
  }
  return "Queued";
}

std::string_view label(DeployStatusFilter filter) {
  switch (filter) {
    case DeployStatusFilter::all: return "All";
    case DeployStatusFilter::ready: return "Ready";
    case DeployStatusFilter::building: return "Building";
    case DeployStatusFilter::error: return "Error";
  }
  return "All";
}

bool keeps(DeployStatusFilter filter, const DeployRow& row) {
  switch (filter) {
    case DeployStatusFilter::all: return true;
    case DeployStatusFilter::ready: return row.status == Status::ready;
    case DeployStatusFilter::building: return row.status == Status::building;
    case DeployStatusFilter::error: return row.status == Status::error;
  }
  return true;
}

std::string_view label(DeploySort sort) {
  switch (sort) {
    case DeploySort::recent: return "Recent";
    case DeploySort::oldest: return "Oldest";
    case DeploySort::name: return "Name";
    case DeploySort::members: return "Members";
  }
  return "Recent";
}

// Works on its own copy, so a caller may pass the shared list from all() and leave it unchanged.
std::vector<DeployRow> sortedRows(std::vector<DeployRow> rows, DeploySort sort) {
  switch (sort) {
    case DeploySort::recent: break;
    case DeploySort::oldest: std::reverse(rows.begin(), rows.end()); break;
    case DeploySort::name:
      std::stable_sort(rows.begin(), rows.end(), [](const DeployRow& a, const DeployRow& b) {
        return pf::compareCaseInsensitive(a.workspaceName, b.workspaceName) < 0;
      });
      break;
    case DeploySort::members:
      std::stable_sort(rows.begin(), rows.end(), [](const DeployRow& a, const DeployRow& b) {
        return pf::compareCaseInsensitive(a.workspaceSlug, b.workspaceSlug) < 0;
      });
      break;
  }
  return rows;
}

std::string_view rawValue(DeployEnvironment environment) {
  switch (environment) {
    case DeployEnvironment::production: return "Production";
    case DeployEnvironment::preview: return "Preview";
    case DeployEnvironment::development: return "Development";
  }
  return "Production";
}

// Compares against the texts of rawValue(), so the two cannot drift apart, but a new environment
// must be added to this list. The match is exact: "production" gives nullopt.
std::optional<DeployEnvironment> deployEnvironmentFromRawValue(std::string_view raw) {
  for (auto environment : {DeployEnvironment::production, DeployEnvironment::preview, DeployEnvironment::development})
    if (rawValue(environment) == raw) return environment;
  return std::nullopt;
}

namespace {

// Entitlements decide first: when they are present the session is not looked at, so a null session
// still gets the ingest wording.
std::string planDetail(const AppSessionSnapshot* session, const WorkspaceEntitlements* entitlements) {
  if (!entitlements) {
    // Without a session nothing was restored: the row says that nobody is signed in.
    if (!session) return "Not signed in";
    return "Session restored without entitlement snapshot";
  }
  return entitlements->hostedIngest ? "Hosted ingest enabled" : "Local trace viewing only";
}

}  // namespace

WorkspaceProductionSnapshot WorkspaceProductionSnapshot::make(const AppSessionSnapshot* session,
                                                              const WorkspaceEntitlements* entitlements) {
  WorkspaceProductionSnapshot snapshot;
  static const std::vector<WorkspaceSummary> none;
  const auto& workspaces = session ? session->workspaces : none;
  snapshot.selectedID = session ? session->selectedWorkspaceID : std::string();
  for (std::size_t i = 0; i < workspaces.size(); ++i)
    snapshot.rows.push_back(DeployRow::production(workspaces[i], i, workspaces[i].id == snapshot.selectedID));
  for (const auto& workspace : workspaces) {
    if (workspace.id == snapshot.selectedID) {
      snapshot.current = workspace;
      break;
    }
  }
  // A selected id that matches nothing makes the first workspace current, while the rows, compared
  // with the id itself, all stay marked available. With no workspaces, current stays empty.
  if (!snapshot.current && !workspaces.empty()) snapshot.current = workspaces.front();
  snapshot.planName = entitlements ? entitlements->plan.displayName : std::string("Unknown");
  // Only the entitlements count devices; without them the count is not known, not 0.
  const std::string active =
      entitlements ? WorkspaceNumberFormat::compact(entitlements->usage.activeDevicesLast30Days) : std::string("\u2014");
  // Missing entitlements give 0, which shares the wording for a zero or negative allowance below;
  // 25000 would read "25.0K included".
  const std::int64_t allowance = entitlements ? entitlements->usage.includedDeviceAllowance : 0;
  snapshot.usageRows = {
      {"Plan", snapshot.planName, planDetail(session, entitlements)},
      {"Active devices", active,
       allowance >= 1 ? WorkspaceNumberFormat::compact(allowance) + " included" : std::string("Local-only allowance")},
  };
  if (session) snapshot.memberLabels = {session->email};
  snapshot.signedIn = session != nullptr;
  return snapshot;
}

WorkspaceProductionEmptyState WorkspaceProductionEmptyState::of(const WorkspaceProductionSnapshot& snapshot) {
  // Snapshot rows are unfiltered, so if there are some, a filter or search hid them, and the empty
  // braces keep the struct's default texts saying so. Only a snapshot without rows needs the
  // signed-in check, to tell a missing session from an empty one.
  if (!snapshot.rows.empty()) return {};
  if (!snapshot.signedIn) return {"No workspaces to show.", "Not signed in."};
  return {"No workspaces to show.", "This session lists no workspaces."};
}

}  // namespace skorvel
