#pragma once
// The 1-point hairlines between the viewer's columns and between bands inside a panel.
#include "Platform/UI/View.h"

namespace skorvel {

platform::ui::View TraceViewerVDivider();
platform::ui::View TraceViewerHDivider();

}  // namespace skorvel
