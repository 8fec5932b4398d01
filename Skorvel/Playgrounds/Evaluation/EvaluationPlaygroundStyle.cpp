/*
 * Fills behind the content, clips to the rounded shape and strokes last, because a clip after the
 * overlay would cut off the hairline's outer half.
 */
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundStyle.h"

#include "Platform/UI/Shape.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View EvaluationPanel::apply(ui::View content) const {
  auto shape = ui::RoundedRectangle(radius);
  return content.background(ui::Color_(EvaluationStyle::surface0))
      .clipShape(shape)
      .overlay(shape.stroke(EvaluationStyle::border, 1));
}

}  // namespace skorvel
