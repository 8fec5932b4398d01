#pragma once
// The triage design: a rail of ten filter views with live counts beside a dense issue list with a
// search field; tapping an issue shows its detail in place of the list, with a breadcrumb back.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"
#include "Skorvel/Models/Intelligence/IntelligenceRecords.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"

namespace skorvel::intelligenceplayground {

struct IntelligenceTriageView {
  enum class SidebarView { all, active, monitoring, critical, high, quality, tooling, behavior, feedback, review };

  static constexpr std::size_t kSidebarViewCount = 10;
  static std::string_view id(SidebarView view);
  static std::optional<SidebarView> sidebarView(std::string_view id);
  static std::string_view label(SidebarView view);
  static std::string_view systemImage(SidebarView view);
  static const std::vector<SidebarView>& allSidebarViews();

  static bool matches(const IntelligenceCluster& cluster, SidebarView view);
  // Title, model, environment and app, joined by spaces and lower-cased, holds the lower-cased
  // query as typed; an empty query passes everything.
  static bool passesSearch(const IntelligenceCluster& cluster, std::string_view query);
  // Band, then higher score, then later last-seen; ties keep the state's order.
  static std::vector<const IntelligenceCluster*> ordered(const std::vector<IntelligenceCluster>& clusters);
  static std::vector<const IntelligenceCluster*> filteredClusters(const std::vector<IntelligenceCluster>& clusters,
                                                                  SidebarView view, std::string_view query);
  // The rail's count: the search does not narrow it.
  static std::size_t countForView(const std::vector<IntelligenceCluster>& clusters, SidebarView view);

  struct State {
    SidebarView selectedView = SidebarView::all;
    std::string query;
    bool detailMode = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

// One dense line of the list: band glyph and label, title with alert and feedback badges, short
// id, model, traces, score and when last seen.
struct IssuesRow {
  IntelligenceCluster cluster;
  bool isSelected = false;
  std::function<void()> onTap;
  struct State {
    bool isHovered = false;
  };
  // Selected wins over hovered.
  static double fillOpacity(bool isSelected, bool isHovered);
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

// The inline report of one issue: meta line, title and summary, five signal figures, the ranking
// breakdown and up to eight member traces. Reads only what it is given.
struct IssuesDetailPane {
  IntelligenceCluster cluster;
  std::optional<IntelligenceIssueSummary> summary;
  std::vector<IntelligenceClusterMembership> members;
  std::function<void()> onBack;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel::intelligenceplayground
