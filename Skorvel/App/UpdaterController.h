#pragma once

// Wraps the software updater. This build has no update back-end: there is never an updater, so
// "Check for Updates…" stays disabled and a direct check does nothing.

#include <memory>

namespace skorvel {

class Updater {
public:
  virtual ~Updater() = default;
  virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
  virtual void checkForUpdates() = 0;
};

class UpdaterController {
public:
  UpdaterController();  // none under the test harness, and none in this build otherwise either

  Updater* updater() const { return updater_.get(); }
  void checkForUpdates();

private:
  std::unique_ptr<Updater> updater_;
};

}  // namespace skorvel
