#pragma once
// The onboarding state every design shares: the step on screen, the e-mail, the workspace name
// and team size, and the three ready flags. Main thread only. Held in a shared_ptr by the screen
// that made it and by the work it starts (the sign-in task, the delayed ready writes), never by a
// view that could go away first.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/UI/Observable.h"

namespace skorvel {

enum class OnboardingStep { welcome = 0, identify = 1, workspace = 2, ready = 3 };
inline constexpr std::array<OnboardingStep, 4> allOnboardingSteps{OnboardingStep::welcome, OnboardingStep::identify,
                                                                   OnboardingStep::workspace, OnboardingStep::ready};
std::optional<OnboardingStep> onboardingStep(int rawValue);
inline int rawValue(OnboardingStep s) { return static_cast<int>(s); }
std::string_view title(OnboardingStep s);

class OnboardingUIState final : public platform::ui::Observable {
 public:
  enum class TeamSize { solo, small, medium, large };
  static constexpr std::array<TeamSize, 4> allTeamSizes{TeamSize::solo, TeamSize::small, TeamSize::medium,
                                                        TeamSize::large};
  static std::optional<TeamSize> teamSizeFrom(std::string_view rawValue);
  static std::string_view rawValue(TeamSize t);
  static std::string_view label(TeamSize t);

  OnboardingUIState() = default;

  platform::ui::Tracked<OnboardingStep> step{OnboardingStep::welcome};
  platform::ui::Tracked<std::string> email;
  platform::ui::Tracked<std::string> workspaceName;
  platform::ui::Tracked<TeamSize> teamSize{TeamSize::solo};
  platform::ui::Tracked<std::array<bool, 3>> readyChecks{std::array<bool, 3>{false, false, false}};

  // The workspace address part derived from the name; reading it subscribes to the name.
  std::string workspaceSlug() const;
  // Next and previous step inside the standard spring; nothing at the ends.
  void advance();
  void back();
  // Sets one ready flag in place (always notifies); indices past the third are ignored.
  void setReadyCheck(std::size_t index, bool value);
};

// The slug rule on its own: lower-cased, each space a hyphen, only letters, numbers and hyphens
// kept; "your-workspace" when nothing is left.
std::string workspaceSlug(std::string_view name);
// The number of user-perceived characters (grapheme clusters) of a UTF-8 text.
std::size_t perceivedCharacterCount(std::string_view text);

}  // namespace skorvel
