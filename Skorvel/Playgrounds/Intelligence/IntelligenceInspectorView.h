#pragma once
// The workbench design: a list of every cluster under pinned band headers with a filter field,
// beside a full-width page of the selected cluster. A row click selects; nothing else changes.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"
#include "Skorvel/Models/Intelligence/IntelligenceRecords.h"

namespace skorvel::intelligenceplayground {

struct IntelligenceInspectorView {
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct WorkbenchListPane {
  // Title, model or environment (each on its own, lower-cased) holds the lower-cased query as
  // typed; the app id is not searched. An empty query passes everything, in the given order.
  static bool passesFilter(const IntelligenceCluster& cluster, std::string_view query);
  // "1 alert", "3 alerts".
  static std::string alertText(std::int64_t count);
  struct State {
    std::string query;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

struct WorkbenchRow {
  IntelligenceCluster cluster;
  bool isSelected = false;
  std::function<void()> onTap;
  struct State {
    bool isHovered = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

// The selected cluster's page: id, band and status with drawn actions, title and summary, six
// signal figures, ranking and properties side by side, and up to eight member traces; a
// placeholder without a selection.
struct WorkbenchDetailPane {
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel::intelligenceplayground
