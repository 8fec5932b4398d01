#pragma once
// Opening URLs with the desktop's handler (browser, mail client, file manager). Only http,
// https, mailto and file URLs are opened; anything else is refused, so a link that comes from a
// trace or a server cannot start an arbitrary handler.
#include <filesystem>
#include <functional>
#include <string>

class QUrl;

namespace platform::host {

class Workspace {
 public:
  // True when the URL was handed to a handler.
  static bool openURL(const std::string& url);
  // The same, and `done` (main thread) hears whether the handler opened it: on Linux the exit
  // status of xdg-open, which fails where the desktop has nothing to open the URL with. A handler
  // still running when the application ends is left running, and `done` is dropped unheard.
  static void openURL(const std::string& url, std::function<void(bool opened)> done);
  static bool isOpenable(const std::string& url);
  // The file URL of a local path, percent-escaped ("/a b#1" is "file:///a%20b%231").
  static std::string fileURL(const std::filesystem::path& path);
  // Tests replace the desktop handler; null restores it. Under the test harness
  // (ZOLVAVIEWER_RUNNING_TESTS=1) the desktop handler is never started: the URL is only noted.
  static void setOpener(std::function<bool(const QUrl&)> opener);
  static std::string lastNotedURL();  // the last URL noted under the harness
};

}  // namespace platform::host
