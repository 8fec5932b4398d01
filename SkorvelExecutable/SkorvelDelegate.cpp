#include "SkorvelExecutable/SkorvelDelegate.h"

#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>

#include <cxxabi.h>

#include "Skorvel/Shell/Coordinator/AppCoordinator.h"
#include "Skorvel/App/AppLog.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/Window.h"
#include "Skorvel/Pages/Login/OnboardingPreviewWindow.h"

namespace skorvel {

namespace {

std::terminate_handler previousHandler = nullptr;

std::string demangled(const char* name) {
  int status = 0;
  char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = status == 0 && text ? text : name;
  std::free(text);
  return result;
}

[[noreturn]] void onTerminate() {
  std::exception_ptr current = std::current_exception();
  if (current) {
    std::type_info* type = abi::__cxa_current_exception_type();
    std::string name = type ? demangled(type->name()) : "unknown";
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      SkorvelDelegate::logUncaughtException(name.c_str(), error.what());
    } catch (...) {
      SkorvelDelegate::logUncaughtException(name.c_str(), nullptr);
    }
  }
  if (previousHandler) previousHandler();
  std::abort();
}

}  // namespace

SkorvelDelegate::SkorvelDelegate() = default;
SkorvelDelegate::~SkorvelDelegate() {
  auto* app = platform::host::Application::shared();
  if (app && previewWindow_ && app->mainWindow() == previewWindow_.get()) app->setMainWindow(nullptr);
}

void SkorvelDelegate::logUncaughtException(const char* name, const char* reason) {
  // Synchronous: the process is about to end and a queued line would be lost.
  AppLog::shared().writeLineNow("[ERROR] uncaught_exception name=" + AppLog::field(name ? name : "unknown") +
                                " reason=" + (reason ? AppLog::field(reason) : std::string("nil")));
}

void SkorvelDelegate::applicationDidFinishLaunching() {
  if (!previousHandler) previousHandler = std::set_terminate(onTerminate);
  AppLog::shared().info("app.did_finish_launching");
  const char* preview = std::getenv("ZOLVA_ONBOARDING_PREVIEW");
  if (preview != nullptr && std::string_view(preview) == "1") {
    // The onboarding preview alone: no coordinator, no main window, no menu.
    previewWindow_ = OnboardingPreviewWindow::present();
    previewOnly_ = true;
    return;
  }
  coordinator_ = std::make_unique<AppCoordinator>();
  coordinator_->start();
}

void SkorvelDelegate::applicationWillTerminate() { AppLog::shared().info("app.will_terminate"); }

bool SkorvelDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
  if (hasVisibleWindows || !coordinator_) return true;
  coordinator_->showMainWindow();
  return true;
}

}  // namespace skorvel
