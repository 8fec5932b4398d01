#pragma once
// The onboarding preview window, opened at launch instead of the main window when
// ZOLVA_ONBOARDING_PREVIEW is "1". (The onboarding design playground is a playground of its own.)
#include <memory>

namespace platform::host {
class Window;
}  // namespace platform::host

namespace skorvel {

namespace OnboardingPreviewWindow {
// Shows the one 1040 x 680 window "Zolva — Onboarding (preview)"; closing it ends the process
// (there is no dock to bring it back from). Main thread, after the application object exists; the
// caller keeps the window and drops it before the application object.
std::unique_ptr<platform::host::Window> present();
}  // namespace OnboardingPreviewWindow

}  // namespace skorvel
