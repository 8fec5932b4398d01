#pragma once
// The board design: a slim top bar with a breadcrumb and two drawn controls over four status
// columns of cluster cards (Triage, Active, Monitoring, Done). A card click selects its cluster.
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"
#include "Skorvel/Models/Intelligence/IntelligenceRecords.h"

namespace skorvel::intelligenceplayground {

struct IntelligenceBriefingView {
  // In ranking order. An active medium or low cluster stands in Triage and in Active alike; an
  // unknown status stands nowhere; Done is always empty.
  static std::vector<IntelligenceCluster> triageClusters(const std::vector<const IntelligenceCluster*>& ranked);
  static std::vector<IntelligenceCluster> activeClusters(const std::vector<const IntelligenceCluster*>& ranked);
  static std::vector<IntelligenceCluster> monitoringClusters(const std::vector<const IntelligenceCluster*>& ranked);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// One cluster on the board: band marker and label with the short id, title, category with alert
// and feedback counts, and model, traces and when last seen.
struct BoardCard {
  IntelligenceCluster cluster;
  bool isSelected = false;
  struct State {
    bool isHovered = false;
  };
  // "N traces", always in this form.
  static std::string tracesText(std::int64_t count);
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel::intelligenceplayground
