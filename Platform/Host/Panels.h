#pragma once
// Open-folder and save panels, non-blocking: the completion gets the chosen path or nothing when
// cancelled. Tests swap the presenter, or drive the Qt one's open dialog.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::host {

class Window;

struct OpenFolderOptions {
  std::string title;
  std::string prompt;   // the accept button's text; empty for the default
  std::string message;  // shown above the list where the dialog has room
  std::optional<std::filesystem::path> directory;
};

struct SaveOptions {
  std::string title;
  std::string prompt;
  std::string nameFieldValue;              // proposed file name
  std::vector<std::string> allowedExtensions;  // without dots; the first is added when the name has none
  std::optional<std::filesystem::path> directory;
};

using PathCompletion = std::function<void(std::optional<std::filesystem::path>)>;

class PanelPresenter {
 public:
  virtual ~PanelPresenter() = default;
  virtual void chooseFolder(const OpenFolderOptions& options, Window* parent, PathCompletion completion) = 0;
  virtual void chooseSaveLocation(const SaveOptions& options, Window* parent, PathCompletion completion) = 0;
};

// QFileDialog, window-modal, opened with open().
class QtPanelPresenter final : public PanelPresenter {
 public:
  void chooseFolder(const OpenFolderOptions& options, Window* parent, PathCompletion completion) override;
  void chooseSaveLocation(const SaveOptions& options, Window* parent, PathCompletion completion) override;
};

PanelPresenter& panelPresenter();
void setPanelPresenter(std::shared_ptr<PanelPresenter> presenter);  // null restores the Qt one

// The name a save panel hands back: `name` with the first allowed extension added when its own
// extension is not one of them (case-insensitive). No extensions: unchanged.
std::string nameWithAllowedExtension(const std::string& name, const std::vector<std::string>& allowedExtensions);

}  // namespace platform::host
