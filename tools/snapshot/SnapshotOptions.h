#pragma once
// The command line of skorvel-snapshot: one table row per option (its name, the value it takes,
// its help line and how it reads that value), so adding an option is adding a row.
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Host/Content.h"
#include "Platform/UI/Geometry.h"
#include "Skorvel/AppState/AppPage.h"
#include "Skorvel/AppState/TraceListEnums.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel::snapshot {

// One step after the start, in command-line order: a key press, or a click on the element that
// shows a text.
struct SnapshotAction {
  std::optional<platform::host::Key> key;
  std::string click;
};

struct SnapshotOptions {
  bool demo = false;
  std::optional<AppPage> page;
  std::optional<TraceWorkspaceSurface> surface;  // the trace workspace's surface
  std::optional<bool> workspacePlayground;       // the Workspace page's layout: true for the playground
  std::optional<std::string> trace;  // 32-hex trace id or file name
  std::optional<std::string> span;   // 16-hex span id
  std::optional<std::string> session;  // a trace whose session detail opens over Mission Control
  std::vector<platform::host::Key> keys;
  std::vector<SnapshotAction> actions;  // --keys and --click in order
  std::optional<std::string> playground;  // a design playground's window instead of the application
  std::optional<std::string> variant;     // the playground's design, by its raw value
  std::optional<std::string> section;     // where the settings mock starts, by its raw value
  platform::ui::Size size{1440, 900};
  bool sizeGiven = false;  // a playground's own content size otherwise
  double scale = 1;
  std::optional<ZolvaThemeMode> theme;
  bool receiver = false;
  bool timings = false;  // milliseconds from process start to each stage, on standard error
  bool checkLayout = false;  // overlapping texts and texts outside the window, on standard error
  int waitMs = 10'000;
  int afterMs = 0;  // how long the ready window keeps running before it is written
  std::string png;
  std::optional<std::string> text;
  bool help = false;
  bool listPlaygrounds = false;
};

struct SnapshotOption {
  std::string_view name;       // "--page"
  std::string_view valueName;  // "NAME"; empty for a switch
  std::string_view help;
  // Reads the value (empty for a switch) into the options; the error names the bad value and the choices.
  std::expected<void, std::string> (*apply)(SnapshotOptions& options, std::string_view value);
};

std::span<const SnapshotOption> snapshotOptionTable();

// Both "--page NAME" and "--page=NAME". The error is the one line to print (exit status 2).
std::expected<SnapshotOptions, std::string> parseSnapshotArguments(std::span<const std::string> arguments);

std::string snapshotUsage();

// "onboarding\nevaluation list board ...\n": each built playground, then its variants' raw values.
std::string builtPlaygroundList();

}  // namespace skorvel::snapshot
