#pragma once
// The mock's logo mark: an upward-pointing triangle filling the rectangle it is given (the middle
// of the top edge, the bottom-right corner, the bottom-left corner).
#include "Platform/UI/Shape.h"

namespace skorvel::settingsplayground {

platform::ui::Shape VercelTriangle();

}  // namespace skorvel::settingsplayground
