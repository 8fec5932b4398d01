/*
 * Builds the playground's descriptor once, on first use, and hands it to the shared runner; the
 * root view is made later, by the descriptor's callback, from the variant name it is given.
 */
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundHost.h"

#include "Skorvel/Playgrounds/Evaluation/EvalPlaygroundRoot.h"

namespace skorvel {

namespace ui = platform::ui;

const playgrounds::PlaygroundDescriptor& EvaluationPlaygroundHost::descriptor() {
  static const playgrounds::PlaygroundDescriptor playground{
      .name = "evaluation",
      .window = {.title = "Evaluation \u2014 Design Playground",
                 .contentSize = {1620, 940},
                 .minimumSize = {1300, 820},
                 .background = ui::Color::rgb(0.012, 0.014, 0.018)},
      .variants = evalVariantInfos(),
      .makeRoot =
          [](const std::optional<std::string>& variant) {
            // No name and a name that evalVariant does not know both end as nullopt here, so
            // either way the list design opens.
            const auto chosen = variant ? evalVariant(*variant) : std::nullopt;
            return ui::View(EvalPlaygroundRoot{.initial = chosen.value_or(EvalVariant::list)});
          },
  };
  return playground;
}

int EvaluationPlaygroundHost::run(int argc, char** argv) { return playgrounds::runPlayground(argc, argv, descriptor()); }

}  // namespace skorvel
