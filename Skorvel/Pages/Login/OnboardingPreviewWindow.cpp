/*
 * Opens the preview host view in a main window of its own and hands that window to the caller.
 */
#include "Skorvel/Pages/Login/OnboardingPreviewWindow.h"

#include <memory>

#include "Platform/Host/Application.h"
#include "Platform/Host/ViewHostContent.h"
#include "Platform/Host/Window.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Pages/Login/OnboardingPreviewHostView.h"

namespace skorvel {

namespace ui = platform::ui;
namespace host = platform::host;

std::unique_ptr<host::Window> OnboardingPreviewWindow::present() {
  host::WindowOptions options;
  options.title = "Zolva \u2014 Onboarding (preview)";
  options.initialSize = QSize(1040, 680);
  options.minimumSize = QSize(960, 640);
  options.isMain = true;  // closing it ends the process
  auto window = std::make_unique<host::Window>(options);
  window->setContent(std::make_unique<host::ViewHostContent>(ui::View(onboarding::OnboardingPreviewHostView{})));
  // The application gets a plain pointer, and only if one exists; ownership stays with the
  // unique_ptr returned below, so dropping that result destroys the window.
  if (auto* app = host::Application::shared()) app->setMainWindow(window.get());
  window->show();
  window->raise();
  return window;
}

}  // namespace skorvel
