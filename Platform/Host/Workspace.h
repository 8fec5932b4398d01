#pragma once
// Opening URLs with the desktop's handler (browser, mail client, file manager). Only http,
// https, mailto and file URLs are opened; anything else is refused, so a link that comes from a
// trace or a server cannot start an arbitrary handler.
#include <functional>
#include <string>

class QUrl;

namespace platform::host {

class Workspace {
 public:
  // True when the URL was handed to a handler.
  static bool openURL(const std::string& url);
  static bool isOpenable(const std::string& url);
  // Tests (and harness mode) replace the desktop handler; null restores it.
  static void setOpener(std::function<bool(const QUrl&)> opener);
};

}  // namespace platform::host
