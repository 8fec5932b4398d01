#pragma once
// The onboarding preview window, opened at launch instead of the main window when
// ZOLVA_ONBOARDING_PREVIEW is "1". (The onboarding design playground is a playground of its own.)
namespace skorvel {

namespace OnboardingPreviewWindow {
// Shows the one 1040 x 680 window "Zolva — Onboarding (preview)"; closing it ends the process
// (there is no dock to bring it back from). Main thread, after the application object exists.
void present();
}  // namespace OnboardingPreviewWindow

}  // namespace skorvel
