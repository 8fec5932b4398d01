/*
 * Builds the application, File, View and Help menus and installs them on a window. Apart from Quit
 * and the separators, each item is made by one helper that ties it to a coordinator: choosing the
 * item calls a method there, and its enabled and checked states are asked from the coordinator
 * through callbacks. No state is therefore copied into the menus, but the coordinator must outlive
 * them.
 */
#include "Skorvel/App/MainMenuBuilder.h"

#include "Platform/Host/Application.h"
#include "Platform/Host/MainMenu.h"
#include "Platform/Host/PlatformWords.h"
#include "Platform/Host/Window.h"

namespace skorvel {

using platform::host::Menu;
using platform::host::MenuItem;
using platform::host::Modifiers;
using platform::host::platformWords;
using Command = MainMenuCoordinating::Command;

namespace {

// The command value serves only the state queries and the method pointer only the action. Nothing
// checks that the two belong together, so a new item must name a matching pair. An item without a
// key keeps the default modifier with an empty key equivalent.
MenuItem command(MainMenuCoordinating& c, std::string title, Command which, void (MainMenuCoordinating::*action)(),
                 std::string key = {}, Modifiers modifiers = Modifiers::command, bool checkable = false) {
  MenuItem item;
  item.title = std::move(title);
  item.keyEquivalent = std::move(key);
  item.modifiers = modifiers;
  item.action = [&c, action] { (c.*action)(); };
  item.isEnabled = [&c, which] { return c.isEnabled(which); };
  // Left unset for ordinary items, so that only toggles have a checked state to query.
  if (checkable) item.isChecked = [&c, which] { return c.isChecked(which); };
  return item;
}

}  // namespace

std::vector<Menu> MainMenuBuilder::menus(MainMenuCoordinating& c, const std::string& appName) {
  const Modifiers commandShift = Modifiers::command | Modifiers::shift;
  // Quit goes straight to the application object and not through the coordinator, so it gets no
  // enabled callback; with no application object it does nothing.
  MenuItem quit;
  quit.title = "Quit " + appName;
  quit.keyEquivalent = "q";
  quit.action = [] {
    if (auto* app = platform::host::Application::shared()) app->quit();
  };

  Menu application{appName,
                   {command(c, "About " + appName, Command::showAbout, &MainMenuCoordinating::showAbout),
                    MenuItem::separator(),
                    command(c, "Check for Updates\u2026", Command::checkForUpdates, &MainMenuCoordinating::checkForUpdates),
                    command(c, "Instrument Your App (60s)\u2026", Command::showQuickstart,
                            &MainMenuCoordinating::showQuickstart),
                    MenuItem::separator(), quit}};
  Menu file{"File",
            {command(c, "Choose Traces Folder\u2026", Command::chooseTracesFolder,
                     &MainMenuCoordinating::chooseTracesFolder, "o"),
             command(c, platformWords("Open Traces Folder in Finder"), Command::openTracesFolder,
                     &MainMenuCoordinating::openTracesFolder, "O", commandShift),
             MenuItem::separator(),
             command(c, "Export Diagnostics\u2026", Command::exportDiagnostics, &MainMenuCoordinating::exportDiagnostics,
                     "d", commandShift),
             MenuItem::separator(),
             command(c, "Reload Traces", Command::reloadTraces, &MainMenuCoordinating::reloadTraces, "r")}};
  Menu view{"View",
            {command(c, "Watch Traces Folder", Command::toggleWatchTracesFolder,
                     &MainMenuCoordinating::toggleWatchTracesFolder, "w", commandShift, true)}};
  // The two toggles here have no shortcut; they spell out the empty key and the default modifier
  // only to reach the last argument, which makes them checkable.
  Menu help{"Help",
            {command(c, "Privacy Policy\u2026", Command::openPrivacyPolicy, &MainMenuCoordinating::openPrivacyPolicy),
             command(c, "EULA\u2026", Command::openEULA, &MainMenuCoordinating::openEULA), MenuItem::separator(),
             command(c, "Enable Crash Reporting", Command::toggleCrashReporting,
                     &MainMenuCoordinating::toggleCrashReporting, {}, Modifiers::command, true),
             command(c, "Enable Automatic Update Checks", Command::toggleAutomaticUpdateChecks,
                     &MainMenuCoordinating::toggleAutomaticUpdateChecks, {}, Modifiers::command, true),
             MenuItem::separator(),
             command(c, platformWords("Reveal Crash Reports in Finder"), Command::revealCrashReports,
                     &MainMenuCoordinating::revealCrashReports)}};
  // The vector's order is the order in which the menus are handed to MainMenu.
  return {application, file, view, help};
}

std::unique_ptr<platform::host::MainMenu> MainMenuBuilder::install(MainMenuCoordinating& coordinator,
                                                                   platform::host::Window& window,
                                                                   const std::string& appName) {
  // The caller owns the returned menu, whose callbacks still refer to the coordinator, so the
  // coordinator must not be destroyed first.
  auto menu = std::make_unique<platform::host::MainMenu>(menus(coordinator, appName));
  menu->install(window);
  return menu;
}

}  // namespace skorvel
