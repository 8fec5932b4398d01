#include "Skorvel/Pages/Login/OnboardingPreviewWindow.h"

#include <memory>

#include <QCoreApplication>
#include <QObject>

#include "Platform/Host/Application.h"
#include "Platform/Host/ViewHostContent.h"
#include "Platform/Host/Window.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Pages/Login/OnboardingPreviewHostView.h"

namespace skorvel {

namespace ui = platform::ui;
namespace host = platform::host;

namespace {

// Kept for the rest of the process with the view tree it shows, and given up when the event loop
// ends (or, without one, before the application object that was made before it), while Qt still
// stands.
std::unique_ptr<host::Window>& previewWindow() {
  static std::unique_ptr<host::Window> window;
  return window;
}

}  // namespace

void OnboardingPreviewWindow::present() {
  host::WindowOptions options;
  options.title = "Zolva \u2014 Onboarding (preview)";
  options.initialSize = QSize(1040, 680);
  options.minimumSize = QSize(960, 640);
  options.isMain = true;  // closing it ends the process
  auto window = std::make_unique<host::Window>(options);
  window->setContent(std::make_unique<host::ViewHostContent>(ui::View(onboarding::OnboardingPreviewHostView{})));
  if (auto* app = host::Application::shared()) app->setMainWindow(window.get());
  window->show();
  window->raise();
  if (!previewWindow() && QCoreApplication::instance())
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { previewWindow().reset(); });
  previewWindow() = std::move(window);  // an earlier window is given up
}

}  // namespace skorvel
