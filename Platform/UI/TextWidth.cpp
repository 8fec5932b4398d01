/*
 * Lays the text out with neither axis constrained and turns the resulting width into a whole
 * number.
 */
#include "Platform/UI/TextWidth.h"

#include <cmath>

#include "Platform/UI/TextLayout.h"

namespace platform::ui {

double oneLineTextWidth(std::string_view text, const Font& font, double tracking) {
  const auto laid = layoutText(QString::fromUtf8(text.data(), qsizetype(text.size())), TextOptions{.font = font, .tracking = tracking},
                               std::nullopt, std::nullopt);
  // A laid width of 41.2 gives 43; an exact 41 gives 42.
  return std::ceil(laid->size.width) + 1;
}

}  // namespace platform::ui
