#include "Skorvel/Playgrounds/Intelligence/IntelligenceInspectorView.h"

#include "Platform/UI/Text.h"

namespace skorvel::intelligenceplayground {

platform::ui::View IntelligenceInspectorView::body(platform::ui::Context&) const { return platform::ui::Text("Inspector"); }

}  // namespace skorvel::intelligenceplayground
