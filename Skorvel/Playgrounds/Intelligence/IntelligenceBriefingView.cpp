#include "Skorvel/Playgrounds/Intelligence/IntelligenceBriefingView.h"

#include "Platform/UI/Text.h"

namespace skorvel::intelligenceplayground {

platform::ui::View IntelligenceBriefingView::body(platform::ui::Context&) const { return platform::ui::Text("Briefing"); }

}  // namespace skorvel::intelligenceplayground
