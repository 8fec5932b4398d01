/*
 * Describes the result of an update check as one value out of six alternatives and keeps the
 * current one, with the time of the last check, in tracked members. Each alternative carries just
 * the data that belongs to it, so a version or a message cannot be read in a state that has none.
 */
#pragma once

// The update status the Settings page shows. Nothing checks for updates in this build, so the
// model stays idle with no last-check time.

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Observable.h"
#include "ZolvaViewerReleaseCore/ReleaseChannel.h"

namespace skorvel {

using zolva::releasecore::ReleaseChannel;

struct UpdateInfo {
  std::string currentVersion;
  std::string latestVersion;
  ReleaseChannel channel = ReleaseChannel::production;
  std::optional<std::string> releaseNotesURL;
  bool isCritical = false;
  friend bool operator==(const UpdateInfo&, const UpdateInfo&) = default;
};

namespace UpdateCheckStates {
struct UpToDate {
  std::string currentVersion;
  friend bool operator==(const UpToDate&, const UpToDate&) = default;
};
struct UpdateAvailable {
  UpdateInfo info;
  friend bool operator==(const UpdateAvailable&, const UpdateAvailable&) = default;
};
struct UpdateRequired {
  UpdateInfo info;
  friend bool operator==(const UpdateRequired&, const UpdateRequired&) = default;
};
struct CheckFailed {
  std::string message;
  friend bool operator==(const CheckFailed&, const CheckFailed&) = default;
};
// Empty, yet it needs its own equality: a std::variant can be compared only when each of its
// alternatives can.
struct Idle {
  friend bool operator==(const Idle&, const Idle&) = default;
};
struct Checking {
  friend bool operator==(const Checking&, const Checking&) = default;
};
}  // namespace UpdateCheckStates

using UpdateCheckState =
    std::variant<UpdateCheckStates::UpToDate, UpdateCheckStates::UpdateAvailable, UpdateCheckStates::UpdateRequired,
                 UpdateCheckStates::CheckFailed, UpdateCheckStates::Idle, UpdateCheckStates::Checking>;

// Where a check would come from; nothing calls it.
class UpdateCheckServiceProtocol {
public:
  // Virtual, so that a service can be destroyed correctly through a pointer to this base.
  virtual ~UpdateCheckServiceProtocol() = default;
};

class UpdateCheckService final : public UpdateCheckServiceProtocol {};

class UpdateCheckModel final : public platform::ui::Observable {
public:
  explicit UpdateCheckModel(std::shared_ptr<UpdateCheckServiceProtocol> service)
      : service_(std::move(service)) {}

  const UpdateCheckState& state() const { return state_.get(); }
  // Leaves the last-check time alone; a caller that finishes a check sets both.
  void setState(UpdateCheckState state) { state_.set(std::move(state)); }
  const std::optional<platform::foundation::Date>& lastChecked() const { return lastChecked_.get(); }
  void setLastChecked(std::optional<platform::foundation::Date> date) { lastChecked_.set(date); }

private:
  std::shared_ptr<UpdateCheckServiceProtocol> service_;
  // Idle is named explicitly because a default-made variant would hold its first alternative and
  // claim to be up to date.
  platform::ui::Tracked<UpdateCheckState> state_{UpdateCheckStates::Idle{}};
  platform::ui::Tracked<std::optional<platform::foundation::Date>> lastChecked_;
};

}  // namespace skorvel
