#pragma once
// The onboarding design playground: the window "Onboarding — Design Playground" with the
// production onboarding flow alone in preview mode, where Ctrl+1 to Ctrl+4 pick a step. It has no
// designs to choose between.
#include "Skorvel/Playgrounds/PlaygroundDescriptor.h"

namespace skorvel {

namespace OnboardingPlaygroundHost {
const playgrounds::PlaygroundDescriptor& descriptor();
// Starts an application object of its own and runs until the window closes.
int run(int argc, char** argv);
}  // namespace OnboardingPlaygroundHost

}  // namespace skorvel
