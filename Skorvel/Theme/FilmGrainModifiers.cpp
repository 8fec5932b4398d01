/*
 * Each free function moves its content into a modifier value and wraps that as a View; the
 * modifier's body then applies the named colour effect with the intensity as its one argument.
 */
#include "Skorvel/Theme/FilmGrainModifiers.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View LinearGrainModifier::body(ui::Context&) const { return content.colorEffect(kClassicGrainEffect, {intensity}); }

ui::View ObservatoryGrainModifier::body(ui::Context&) const {
  return content.colorEffect(kObservatoryGrainEffect, {intensity});
}

ui::View linearGrain(ui::View content, double intensity) {
  return ui::View(LinearGrainModifier{std::move(content), intensity});
}

ui::View observatoryGrain(ui::View content, double intensity) {
  return ui::View(ObservatoryGrainModifier{std::move(content), intensity});
}

}  // namespace skorvel
