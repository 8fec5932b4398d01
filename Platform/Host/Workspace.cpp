#include "Platform/Host/Workspace.h"

#include "Platform/Host/Application.h"

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include <QDesktopServices>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QUrl>
#include <QtDebug>

extern char** environ;

namespace platform::host {
namespace {

std::function<bool(const QUrl&)>& opener() {
  static std::function<bool(const QUrl&)> f;
  return f;
}

std::string& noted() {
  static std::string url;
  return url;
}

bool underTestHarness() {
  const char* v = std::getenv("ZOLVAVIEWER_RUNNING_TESTS");
  return v && std::string_view(v) == "1";
}

// An xdg-open that runs, watched through a process descriptor: it tells `done` how it ended and
// reaps it. It ends with the application object at the latest (leaving the process running).
class WatchedOpen final : public QObject {
 public:
  WatchedOpen(QObject* parent, pid_t pid, int pidfd, std::function<void(bool)> done)
      : QObject(parent), pid_(pid), pidfd_(pidfd), done_(std::move(done)),
        notifier_(new QSocketNotifier(pidfd, QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
      notifier_->setEnabled(false);
      int status = 0;
      const bool exited = ::waitpid(pid_, &status, WNOHANG) == pid_;
      auto done = std::move(done_);
      deleteLater();
      if (done) done(exited && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    });
  }
  ~WatchedOpen() override {
    delete notifier_;  // before the descriptor it watches is closed
    ::close(pidfd_);
  }
  WatchedOpen(const WatchedOpen&) = delete;
  WatchedOpen& operator=(const WatchedOpen&) = delete;

 private:
  pid_t pid_;
  int pidfd_;
  std::function<void(bool)> done_;
  QSocketNotifier* notifier_;
};

// Whether this kernel hands out process descriptors (Linux 5.3 and later).
bool canWatchProcesses() {
  static const bool can = [] {
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, ::getpid(), 0));
    if (fd >= 0) ::close(fd);
    return fd >= 0;
  }();
  return can;
}

// Starts xdg-open on the URL under watch; false when that cannot be done here (and nothing ran).
bool startWatchedOpen(const QUrl& url, std::function<void(bool)>& done) {
  const QString found = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  Application* application = Application::shared();
  if (found.isEmpty() || !application || !canWatchProcesses()) return false;
  std::string program = found.toStdString();
  std::string argument = url.toString(QUrl::FullyEncoded).toStdString();
  char* argv[] = {program.data(), argument.data(), nullptr};
  // Only the standard streams go along: a file manager it starts must not keep our sockets open.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) {
    // Started, but out of descriptors to watch it with: take it as opened.
    if (done) done(true);
    return true;
  }
  new WatchedOpen(application->lifetimeContext(), pid, pidfd, std::move(done));
  return true;
}

// Whether the URL was opened when that is settled without the desktop's handler: refused (with a
// warning) for an unsupported form, else by a test's opener or, under the test harness, noted.
// Nothing when the handler is to open `u`, set to the parsed URL.
std::optional<bool> openedWithoutDesktop(const std::string& url, QUrl& u) {
  if (!Workspace::isOpenable(url)) {
    qWarning("workspace: not opening a URL of an unsupported form");
    return false;
  }
  u = QUrl(QString::fromStdString(url), QUrl::StrictMode);
  if (opener()) return opener()(u);
  if (underTestHarness()) {
    noted() = u.toString().toStdString();
    return true;
  }
  return std::nullopt;
}

}  // namespace

bool Workspace::isOpenable(const std::string& url) {
  const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  if (!u.isValid()) return false;
  const QString scheme = u.scheme().toLower();
  if (scheme == "http" || scheme == "https") return !u.host().isEmpty();
  if (scheme == "mailto") return !u.path().isEmpty();
  if (scheme == "file") return u.isLocalFile();
  return false;
}

std::string Workspace::fileURL(const std::filesystem::path& path) {
  return QUrl::fromLocalFile(QString::fromStdString(path.string())).toString(QUrl::FullyEncoded).toStdString();
}

bool Workspace::openURL(const std::string& url) {
  QUrl u;
  if (const auto opened = openedWithoutDesktop(url, u)) return *opened;
  return QDesktopServices::openUrl(u);
}

void Workspace::openURL(const std::string& url, std::function<void(bool opened)> done) {
  QUrl u;
  if (const auto opened = openedWithoutDesktop(url, u)) {
    if (done) done(*opened);
    return;
  }
  if (startWatchedOpen(u, done)) return;
  if (done) done(QDesktopServices::openUrl(u));
}

std::string Workspace::lastNotedURL() { return noted(); }

void Workspace::setOpener(std::function<bool(const QUrl&)> f) { opener() = std::move(f); }

}  // namespace platform::host
