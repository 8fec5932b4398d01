#pragma once
// A span's events as a table of name, time and attributes, cut to a row limit with a "Show all" /
// "Show fewer" switch; longer lists can be copied whole as a JSON document.
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Services/TraceSpanDetailViewModel.h"

namespace skorvel {

struct SpanEventsTable {
  std::vector<TraceEventItem> items;
  std::size_t maxRows = 50;
  std::string timeZone = "UTC";

  struct State {
    bool showAll = false;
  };

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
