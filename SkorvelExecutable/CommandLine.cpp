#include "SkorvelExecutable/CommandLine.h"

#include <array>
#include <cstdio>
#include <string_view>

#include <fmt/format.h>

#include "Platform/Services/StandardFolders.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/App/BuildSettings.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"

namespace skorvel {

namespace {

constexpr std::string_view playgroundOption = "--playground";

// Qt's own options, which the application object takes from the same command line.
constexpr std::array<std::string_view, 13> qtOptionsWithValue = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin",  "-qwindowgeometry", "-qwindowicon", "-qwindowtitle",
    "-session",  "-display",            "-geometry",      "-style",   "-stylesheet",      "-qmljsdebugger"};
constexpr std::array<std::string_view, 5> qtFlags = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

template <std::size_t N>
bool isOneOf(std::string_view argument, const std::array<std::string_view, N>& names) {
  // Qt takes "--platform" as well as "-platform".
  if (argument.starts_with("--")) argument.remove_prefix(1);
  for (std::string_view name : names) {
    if (argument == name) return true;
  }
  return false;
}

}  // namespace

std::string usageText() {
  return fmt::format(
      "Usage: skorvel [OPTION]...\n"
      "Shows the OpenTelemetry traces of AI and LLM workloads: traces sent to the OTLP/HTTP receiver\n"
      "(http://localhost:{}/v1/traces unless the settings say otherwise) and span files in the traces folder.\n"
      "\n"
      "Options:\n"
      "  --playground NAME   open a design playground instead of the application\n"
      "                      (NAME: {})\n"
      "  --zolva-demo-mode   start over the built-in demo traces\n"
      "  -h, --help          print this help and exit\n"
      "      --version       print the version and exit\n"
      "Qt's own options (-platform NAME, -display NAME, -style NAME, ...) are handed to Qt.\n"
      "\n"
      "Settings: {}\n"
      "  {}=PORT chooses the receiver's port ({} unless set).\n",
      AppSettings::defaultOTLPReceiverPort, playgrounds::playgroundNameChoices(),
      platform::services::StandardFolders::userDefaultsFile().string(), SettingsKey::otlpReceiverPort,
      AppSettings::defaultOTLPReceiverPort);
}

std::string versionText() { return fmt::format("Skorvel {}\n", buildsettings::appVersion); }

std::optional<int> answerCommandLine(std::span<const std::string> arguments) {
  bool help = false;
  bool version = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "-h" || argument == "--help") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--zolva-demo-mode" || isOneOf(argument, qtFlags)) {
      continue;
    } else if (argument == playgroundOption || isOneOf(argument, qtOptionsWithValue)) {
      ++i;  // its value; the playground checks its own name
    } else if (argument.starts_with(playgroundOption) && argument.substr(playgroundOption.size()).starts_with('=')) {
      continue;
    } else {
      const char* what = argument.starts_with('-') ? "unknown option" : "unexpected argument";
      std::fprintf(stderr, "skorvel: %s '%s'\nTry 'skorvel --help' for the options it takes.\n", what,
                   std::string(argument).c_str());
      return kBadCommandLine;
    }
  }
  if (help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  if (version) {
    std::fputs(versionText().c_str(), stdout);
    return 0;
  }
  return std::nullopt;
}

}  // namespace skorvel
