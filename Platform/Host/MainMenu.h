#pragma once
// Builds the menu bar of a window from Menu values and keeps its enabling and check marks in
// step with the items' callbacks: refreshed when a menu opens and before a key equivalent is
// matched, so a disabled item's shortcut never runs its action.
#include <memory>

#include <QPointer>
#include <QMenuBar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Host/Menu.h"

class QAction;
class QMenu;
class QObject;

namespace platform::host {

class Window;

class MainMenu {
 public:
  explicit MainMenu(std::vector<Menu> menus);
  ~MainMenu();
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  // Puts the menu bar on the window (replacing any earlier one). The menu must outlive the
  // window or be dropped first.
  void install(Window& window);
  void replace(std::vector<Menu> menus);  // rebuilds in place
  void validate();                         // re-asks every item for enabling and check marks

  struct ItemState {
    bool enabled = false;
    bool checkable = false;
    bool checked = false;
    std::string shortcut;  // portable text, e.g. "Ctrl+O"
  };
  // Path of titles: {"File", "Open Traces Folder…"}; submenus add more titles.
  std::optional<ItemState> state(const std::vector<std::string_view>& path);
  // Validates, then runs the item's action when it is enabled. False when absent or disabled.
  bool trigger(const std::vector<std::string_view>& path);

  QMenuBar* menuBar() const { return bar_; }

 private:
  struct Entry;
  void build();
  QAction* find(const std::vector<std::string_view>& path) const;
  void addItems(QMenu* menu, std::vector<MenuItem>& items);

  std::vector<Menu> menus_;
  QPointer<QMenuBar> bar_;  // a child of the window once installed; dropped with us either way
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unique_ptr<QObject> shortcutFilter_;
};

}  // namespace platform::host
