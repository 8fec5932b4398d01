#include "Skorvel/Pages/Dashboard/Model/AIInsight.h"

namespace skorvel {

std::vector<BoldMarkupRun> splitBoldMarkup(std::string_view text) {
  constexpr std::string_view marker = "**";
  std::vector<BoldMarkupRun> runs;
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto open = rest.find(marker);
    if (open == std::string_view::npos) {
      runs.push_back({std::string(rest), false});
      break;
    }
    const auto close = rest.find(marker, open + marker.size());
    if (close == std::string_view::npos) {
      runs.push_back({std::string(rest), false});
      break;
    }
    if (open > 0) runs.push_back({std::string(rest.substr(0, open)), false});
    runs.push_back({std::string(rest.substr(open + marker.size(), close - open - marker.size())), true});
    rest = rest.substr(close + marker.size());
  }
  return runs;
}

}  // namespace skorvel
