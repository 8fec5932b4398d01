#pragma once
// The evaluation design playground: the window "Evaluation — Design Playground" with the twelve
// designs of the Evals screen under a floating switcher, over fixed sample content. Nothing is
// loaded or saved.
#include "Skorvel/Playgrounds/PlaygroundDescriptor.h"

namespace skorvel {

namespace EvaluationPlaygroundHost {
const playgrounds::PlaygroundDescriptor& descriptor();
// Starts an application object of its own and runs until the window closes.
int run(int argc, char** argv);
}  // namespace EvaluationPlaygroundHost

}  // namespace skorvel
