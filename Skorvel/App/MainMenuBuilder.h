#pragma once

// The menu bar: the application menu, File, View and Help, every command aimed at the coordinator.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Host/Menu.h"
#include "Skorvel/App/MainMenuCoordinating.h"

namespace platform::host {
class MainMenu;
class Window;
}  // namespace platform::host

namespace skorvel {

class MainMenuBuilder {
public:
  MainMenuBuilder() = delete;

  // `coordinator` must outlive the menu.
  static std::vector<platform::host::Menu> menus(MainMenuCoordinating& coordinator, const std::string& appName);
  static std::unique_ptr<platform::host::MainMenu> install(MainMenuCoordinating& coordinator,
                                                           platform::host::Window& window,
                                                           const std::string& appName = "Skorvel");
};

}  // namespace skorvel
