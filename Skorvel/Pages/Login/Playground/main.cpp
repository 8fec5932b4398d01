// The onboarding design playground: the production onboarding flow alone, in preview mode
// (Command-1 to Command-4 choose a step). Closing its window ends it.
#include "Skorvel/Pages/Login/OnboardingPreviewWindow.h"

int main(int argc, char** argv) { return skorvel::OnboardingPlaygroundHost::run(argc, argv); }
