#pragma once
// The compare design's bands, each built from the view's inputs.
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/View.h"
#include "Skorvel/Playgrounds/SessionDetail/CompareSessionDetailView.h"

namespace skorvel::compare {

namespace ui = platform::ui;

ui::View comparisonBand(const CompareSessionDetailView& v, bool reduceMotion);
ui::View distributionsBand(const CompareSessionDetailView& v);
ui::View relatedBand(const CompareSessionDetailView& v);
ui::View footerStrip(const CompareSessionDetailView& v);
// Ticks of the peers, the session's marker and the bounds written at both ends.
ui::View distributionRug(std::vector<double> samples, std::optional<double> current, ui::Color tint, std::string unit);

}  // namespace skorvel::compare
