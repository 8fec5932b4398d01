#pragma once
// The static settings mock: a web console's dark account-settings page (top bar, breadcrumb, a
// rail of seven sections, one page of cards). Everything is a drawing of fixed sample content;
// the only input it answers is a click on a rail row, which selects that section.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"

namespace skorvel {

struct SettingsVercelVariant {
  enum class Section { profile, preferences, notifications, security, connectedAccounts, privacy, dangerZone };
  static constexpr std::array<Section, 7> allSections{Section::profile,  Section::preferences,
                                                      Section::notifications, Section::security,
                                                      Section::connectedAccounts, Section::privacy,
                                                      Section::dangerZone};
  // The case name: "profile", "connectedAccounts".
  static std::string_view rawValue(Section section);
  // Exactly one of the seven raw values (case-sensitive); nothing for any other text.
  static std::optional<Section> section(std::string_view raw);
  // "Profile", "Connected Accounts": the rail row, the breadcrumb and the page header.
  static std::string_view title(Section section);
  // "ACCOUNT", "SECURITY" or "ADVANCED".
  static std::string_view railGroup(Section section);
  // The sections drawn with unsaved changes (the amber dot, the header's badge): only
  // preferences, whatever `pendingChanges` says.
  static bool isRailPending(Section section);
  // The blurb under the page title.
  static std::string_view pageBlurb(Section section);

  // Where the mock starts; the playground takes the defaults, tests and snapshots may not.
  Section startSection = Section::profile;
  std::int64_t startPendingChanges = 0;

  struct State {
    Section section = Section::profile;
    std::int64_t pendingChanges = 0;
  };
  State makeState() const { return {.section = startSection, .pendingChanges = startPendingChanges}; }
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;

  // Palette: a fixed dark look.
  static constexpr platform::ui::Color v_bg = platform::ui::Color::black();
  static constexpr platform::ui::Color v_surface = platform::ui::Color::rgb(0.039, 0.039, 0.043);
  static constexpr platform::ui::Color v_text = platform::ui::Color::rgb(0.929, 0.929, 0.929);
  static constexpr platform::ui::Color v_textMuted = platform::ui::Color::rgb(0.631, 0.631, 0.631);
  static constexpr platform::ui::Color v_textFaint = platform::ui::Color::rgb(0.439, 0.439, 0.439);
  static constexpr platform::ui::Color v_textGhost = platform::ui::Color::rgb(0.275, 0.275, 0.29);
  static constexpr platform::ui::Color v_hairline = platform::ui::Color::white(1, 0.07);
  static constexpr platform::ui::Color v_hairlineHi = platform::ui::Color::white(1, 0.14);
  static constexpr platform::ui::Color v_green = platform::ui::Color::rgb(0.059, 1.0, 0.624);
  static constexpr platform::ui::Color v_blue = platform::ui::Color::rgb(0.196, 0.569, 1.0);
  static constexpr platform::ui::Color v_amber = platform::ui::Color::rgb(0.961, 0.651, 0.137);
  static constexpr platform::ui::Color v_red = platform::ui::Color::rgb(1.0, 0.267, 0.267);
  static constexpr platform::ui::Color v_violet = platform::ui::Color::rgb(0.541, 0.361, 0.961);

  // Controls: faces of a state, without actions, hover or focus.
  static platform::ui::View vLabel(std::string text);
  static platform::ui::View vButton(std::string label, bool primary, bool danger);
  static platform::ui::View vDangerButton(std::string label, bool filled);
  static platform::ui::View vInput(std::string value, std::optional<std::string> prefix = std::nullopt,
                                   std::optional<std::string> suffix = std::nullopt);
  static platform::ui::View vSelect(std::string value);
  static platform::ui::View vToggle(bool on);
  struct CardSpec {
    std::string title;
    std::string blurb;
    std::string footer;
    std::string docsLink;
    std::optional<std::string> actionLabel;
    bool actionPrimary = false;
    bool actionDanger = false;

    // The common card: a "Learn more" link and one primary action, "Save" unless named.
    static CardSpec primaryAction(std::string title, std::string blurb, std::string footer,
                                  std::string action = "Save");
  };
  static platform::ui::View vCard(const CardSpec& card, platform::ui::Views body);
  // A label at the leading edge and a switch at the trailing edge.
  static platform::ui::View vToggleRow(std::string label, bool on);

  // The pages of the detail column, one per section.
  static platform::ui::View detailBody(Section section);
  static platform::ui::View profileBody();
  static platform::ui::View preferencesBody();
  static platform::ui::View notificationsBody();
  static platform::ui::View securityBody();
  static platform::ui::View connectedAccountsBody();
  static platform::ui::View privacyBody();
  static platform::ui::View dangerBody();
  // The save bar's row (the count and its buttons), shown while `pendingChanges` is at least 1.
  static platform::ui::View saveBarContent(std::int64_t pendingChanges);
  static platform::ui::View saveBarBackground();
};

}  // namespace skorvel
