#pragma once
// The API Keys page: signed in, the projects, apps and environments of the workspace on the left
// (each list with its "New …" form) and the selected environment on the right: its tier, its
// connection, its keys and "Create key". A created key's plaintext shows once in a banner with
// "Copy" and "Done"; revoking asks "Revoke this key?" in the row. Signed out, one line says so.
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/ProjectManagement/ProjectManagementState.h"

namespace skorvel {

class AppAuthController;

// The client of this run: the demo client in demo mode, else the HTTP client over the
// configured control plane (none, with the reason, when its address is not a URL).
std::pair<std::shared_ptr<ProjectAPIClient>, std::optional<ProjectAPIError>> makeProjectAPIClient();
// The sign-in the page works for: the session's selected workspace and access token.
std::optional<ProjectSignIn> projectSignIn(const AppAuthController* auth);

struct APIKeysProductionRouteView {
  AppAuthController* auth = nullptr;
  // Tests give a state of their own; the page makes one with makeProjectAPIClient() otherwise.
  std::shared_ptr<ProjectManagementState> injectedState;

  enum class Form { none, project, app, environment };
  struct State {
    std::shared_ptr<ProjectManagementState> model;
    Form form = Form::none;
    std::string formName;
    std::string formDetail;  // the bundle identifier of a new app
    std::string keyName;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
