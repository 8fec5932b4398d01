#pragma once
// A shell over in-memory defaults, with the theme, state, sign-in controller and settings in
// its environment.
#include <memory>

#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Dashboard/Shell/CommandCenterView.h"
#include "Skorvel/Dashboard/Shell/ShellSettings.h"
#include "Skorvel/Dashboard/Shell/StandInAppState.h"
#include "Skorvel/Dashboard/Shell/StandInAuth.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace shelltest {

struct Fixture {
  std::unique_ptr<platform::services::UserDefaults> defaults =
      std::make_unique<platform::services::UserDefaults>(std::make_unique<platform::services::InMemoryDefaultsStore>());
  skorvel::ZolvaThemeManager theme{*defaults};
  skorvel::shell::AppState app;
  skorvel::shell::AppAuthController auth;
  skorvel::shell::ShellSettings settings;

  platform::ui::View wrap(platform::ui::View v) {
    return v.environment(theme).environment(app).environment(auth).environment(settings);
  }
};

}  // namespace shelltest
