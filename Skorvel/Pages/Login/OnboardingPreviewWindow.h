#pragma once
// The onboarding preview window, opened at launch instead of the main window when
// ZOLVA_ONBOARDING_PREVIEW is "1"; and the onboarding design playground, a program of its own
// that shows the production flow alone with its step shortcuts.
namespace skorvel {

namespace OnboardingPreviewWindow {
// Shows the one 1040 x 680 window "Zolva — Onboarding (preview)"; closing it ends the process
// (there is no dock to bring it back from). Main thread, after the application object exists.
void present();
}  // namespace OnboardingPreviewWindow

namespace OnboardingPlaygroundHost {
// Starts an application object of its own with the window "Onboarding — Design Playground" and
// runs its event loop until the window closes; returns the loop's exit code.
int run(int argc, char** argv);
}  // namespace OnboardingPlaygroundHost

}  // namespace skorvel
