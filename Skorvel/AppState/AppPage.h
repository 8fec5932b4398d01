#pragma once
// The pages of the main window.
#include <array>
#include <optional>
#include <string_view>

namespace skorvel {

enum class AppPage {
  dashboard,
  sessions,
  traceTree,
  intelligence,
  timeline,
  events,
  evals,
  flywheel,
  workspace,
  apiKeys,
  debug,
  settings,
};

inline constexpr std::array<AppPage, 12> allAppPages{
    AppPage::dashboard, AppPage::sessions, AppPage::traceTree, AppPage::intelligence,
    AppPage::timeline,  AppPage::events,   AppPage::evals,     AppPage::flywheel,
    AppPage::workspace, AppPage::apiKeys,  AppPage::debug,     AppPage::settings};

std::string_view rawValue(AppPage page);
// Exact, case-sensitive match of a raw value.
std::optional<AppPage> appPageFromRawValue(std::string_view raw);

}  // namespace skorvel
