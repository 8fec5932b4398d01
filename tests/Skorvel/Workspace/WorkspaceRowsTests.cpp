// The Workspace page's rows, hashes, filters, sorts and production snapshot.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Skorvel/Models/Workspace/DeployRow.h"

using namespace skorvel;

namespace skorvel {
void PrintTo(const WorkspaceProductionUsageRow& row, std::ostream* out) {
  *out << '{' << row.label << " / " << row.value << " / " << row.detail << '}';
}
void PrintTo(const WorkspaceProductionEmptyState& state, std::ostream* out) {
  *out << '{' << state.title << " / " << state.detail << '}';
}
}  // namespace skorvel

namespace {

WorkspaceSummary workspace(std::string id, std::string name, std::string slug,
                           WorkspaceEntitlementTier tier = WorkspaceEntitlementTier::free) {
  return {std::move(id), std::move(name), std::move(slug), tier};
}

AppSessionSnapshot session(std::vector<WorkspaceSummary> workspaces, std::string selected) {
  AppSessionSnapshot s;
  s.email = "ada@example.com";
  s.workspaces = std::move(workspaces);
  s.selectedWorkspaceID = std::move(selected);
  return s;
}

TEST(WorkspaceRows, ShortHashesAreFnv1aOverScalars) {
  struct Case {
    const char* id;
    const char* hash;
  };
  // The sample id's hash follows from the algorithm (FNV-1a over the scalars), not the 7-digit
  // example printed beside it elsewhere.
  const Case cases[] = {{"", "4222325"}, {"ws-100", "020dbed"}, {"\xE2\x82\xAC", "5cc01cb"}, {"\xC3\xA9", "602d3a4"},
                        {"ws-dava-ios", "97f0f2c"}};
  for (const auto& c : cases) EXPECT_EQ(DeployRow::hashFromID(c.id), c.hash) << c.id;
  EXPECT_EQ(DeployRow::hashFromID("\xFF").size(), 7u);  // a stray byte still hashes to seven digits
}

TEST(WorkspaceRows, ProductionRowsFollowTheSelection) {
  auto selected = DeployRow::production(workspace("ws-1", "One", "one", WorkspaceEntitlementTier::pro), 0, true);
  EXPECT_EQ(selected.branch, "selected");
  EXPECT_EQ(selected.commit, "Selected workspace");
  EXPECT_EQ(selected.author, "pro");
  EXPECT_EQ(selected.status, DeployRow::DeployStatus::ready);
  EXPECT_EQ(selected.region, "session");
  EXPECT_EQ(selected.traceCount, 0);
  auto other = DeployRow::production(workspace("ws-2", "Two", "two"), 7, false);
  EXPECT_EQ(other.status, DeployRow::DeployStatus::queued);
  EXPECT_EQ(other.authorTint, WorkspaceMemberPreview::AvatarTint::indigo);
  EXPECT_EQ(DeployRow::production(workspace("x", "X", "x"), 9, false).authorTint, WorkspaceMemberPreview::AvatarTint::teal);
}

TEST(WorkspaceRows, SnapshotWithoutSessionOrEntitlements) {
  auto empty = WorkspaceProductionSnapshot::make(nullptr, nullptr);
  EXPECT_TRUE(empty.rows.empty());
  EXPECT_EQ(empty.selectedID, "");
  EXPECT_FALSE(empty.current);
  EXPECT_TRUE(empty.memberLabels.empty());
  EXPECT_TRUE(empty.activityRows.empty());
  EXPECT_EQ(empty.planName, "Unknown");
}

// Without entitlements the device count is not known: it shows as a dash, not as 0. A known count
// of 0 still reads 0. A session restored before its entitlements arrive says so; without a
// session, nobody is signed in.
TEST(WorkspaceRows, UsageRowsSayWhatIsKnown) {
  const auto restored = session({workspace("a", "A", "a")}, "a");
  WorkspaceEntitlements none;
  none.plan.displayName = "Free";
  struct Case {
    const char* name;
    const AppSessionSnapshot* session;
    const WorkspaceEntitlements* entitlements;
    std::vector<WorkspaceProductionUsageRow> rows;
  };
  const Case cases[] = {
      {"nobody signed in", nullptr, nullptr,
       {{"Plan", "Unknown", "Not signed in"}, {"Active devices", "\u2014", "Local-only allowance"}}},
      {"restored, entitlements pending", &restored, nullptr,
       {{"Plan", "Unknown", "Session restored without entitlement snapshot"},
        {"Active devices", "\u2014", "Local-only allowance"}}},
      {"entitlements with no device", &restored, &none,
       {{"Plan", "Free", "Local trace viewing only"}, {"Active devices", "0", "Local-only allowance"}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WorkspaceProductionSnapshot::make(c.session, c.entitlements).usageRows, c.rows) << c.name;
}

// Without rows the table names the reason: nobody signed in, a session without workspaces, or a
// filter that hides the session's workspaces.
TEST(WorkspaceRows, EmptyStateSaysWhyNoRowShows) {
  const auto none = session({}, "");
  const auto some = session({workspace("a", "A", "a")}, "a");
  struct Case {
    const char* name;
    const AppSessionSnapshot* session;
    WorkspaceProductionEmptyState state;
  };
  const Case cases[] = {
      {"nobody signed in", nullptr, {"No workspaces to show.", "Not signed in."}},
      {"a session without workspaces", &none, {"No workspaces to show.", "This session lists no workspaces."}},
      {"a session with workspaces", &some, {"No workspaces match this filter.", "Clear the search or switch back to All."}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WorkspaceProductionEmptyState::of(WorkspaceProductionSnapshot::make(c.session, nullptr)), c.state) << c.name;
}

TEST(WorkspaceRows, SnapshotSelectionUnknownAndDoubledIDs) {
  auto unknown = session({workspace("a", "A", "a"), workspace("b", "B", "b")}, "zzz");
  auto snapshot = WorkspaceProductionSnapshot::make(&unknown, nullptr);
  EXPECT_EQ(snapshot.selectedID, "zzz");
  ASSERT_TRUE(snapshot.current);
  EXPECT_EQ(snapshot.current->id, "a");
  for (const auto& row : snapshot.rows) EXPECT_EQ(row.status, DeployRow::DeployStatus::queued);
  EXPECT_EQ(snapshot.memberLabels, (std::vector<std::string>{"ada@example.com"}));

  auto doubled = session({workspace("a", "First", "a"), workspace("b", "B", "b"), workspace("a", "Second", "a2")}, "a");
  snapshot = WorkspaceProductionSnapshot::make(&doubled, nullptr);
  EXPECT_EQ(snapshot.rows[0].branch, "selected");
  EXPECT_EQ(snapshot.rows[1].branch, "available");
  EXPECT_EQ(snapshot.rows[2].branch, "selected");
  EXPECT_EQ(snapshot.current->name, "First");
}

TEST(WorkspaceRows, AllowanceAndPlanDetail) {
  struct Case {
    std::int64_t allowance;
    const char* detail;
  };
  const Case cases[] = {{1, "1 included"}, {1500, "1.5K included"}, {0, "Local-only allowance"}, {-3, "Local-only allowance"}};
  for (const auto& c : cases) {
    WorkspaceEntitlements entitlements;
    entitlements.plan.displayName = "Growth";
    entitlements.hostedIngest = true;
    entitlements.usage.includedDeviceAllowance = c.allowance;
    entitlements.usage.activeDevicesLast30Days = 2'500'000;
    auto snapshot = WorkspaceProductionSnapshot::make(nullptr, &entitlements);
    EXPECT_EQ(snapshot.usageRows[0], (WorkspaceProductionUsageRow{"Plan", "Growth", "Hosted ingest enabled"}));
    EXPECT_EQ(snapshot.usageRows[1].value, "2.5M");
    EXPECT_EQ(snapshot.usageRows[1].detail, c.detail) << c.allowance;
  }
  WorkspaceEntitlements local;
  EXPECT_EQ(WorkspaceProductionSnapshot::make(nullptr, &local).usageRows[0].detail, "Local trace viewing only");
}

TEST(WorkspaceRows, CompactNumbers) {
  struct Case {
    std::int64_t n;
    const char* text;
  };
  const Case cases[] = {{1'842'106, "1.8M"}, {17'240, "17.2K"}, {999'999, "1000.0K"}, {412, "412"}, {999, "999"},
                        {1500, "1.5K"},       {0, "0"},          {-2'500'000, "-2.5M"}};
  for (const auto& c : cases) EXPECT_EQ(WorkspaceNumberFormat::compact(c.n), c.text) << c.n;
}

TEST(WorkspaceRows, FiltersAndSorts) {
  const auto& samples = DeployRow::all();
  ASSERT_EQ(samples.size(), 6u);
  EXPECT_EQ(samples[0].traceCount, 1'842'106);
  auto kept = [&](DeployStatusFilter f) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < samples.size(); ++i)
      if (keeps(f, samples[i])) out.push_back(i);
    return out;
  };
  EXPECT_EQ(kept(DeployStatusFilter::error), (std::vector<std::size_t>{4}));
  EXPECT_EQ(kept(DeployStatusFilter::ready), (std::vector<std::size_t>{0, 2, 3}));
  EXPECT_EQ(kept(DeployStatusFilter::all).size(), 6u);

  auto rows = [](std::vector<std::pair<const char*, const char*>> items) {
    std::vector<DeployRow> out;
    for (auto [name, slug] : items) out.push_back(DeployRow{.id = name, .workspaceName = name, .workspaceSlug = slug});
    return out;
  };
  auto names = [](const std::vector<DeployRow>& r) {
    std::vector<std::string> out;
    for (const auto& row : r) out.push_back(row.workspaceName);
    return out;
  };
  auto input = rows({{"beta", "c"}, {"Alpha", "b"}, {"alpha", "a"}});
  EXPECT_EQ(names(sortedRows(input, DeploySort::name)), (std::vector<std::string>{"Alpha", "alpha", "beta"}));
  EXPECT_EQ(names(sortedRows(input, DeploySort::members)), (std::vector<std::string>{"alpha", "Alpha", "beta"}));
  EXPECT_EQ(names(sortedRows(input, DeploySort::oldest)), (std::vector<std::string>{"alpha", "Alpha", "beta"}));
  EXPECT_EQ(names(sortedRows(input, DeploySort::recent)), (std::vector<std::string>{"beta", "Alpha", "alpha"}));

  EXPECT_TRUE(samples[0].matches("  DAVA \n"));
  EXPECT_TRUE(samples[4].matches("error"));
  EXPECT_TRUE(samples[1].matches(""));
  EXPECT_FALSE(samples[0].matches("mosaic"));

  EXPECT_EQ(deployEnvironmentFromRawValue("Production"), DeployEnvironment::production);
  EXPECT_FALSE(deployEnvironmentFromRawValue("production"));
}

}  // namespace
