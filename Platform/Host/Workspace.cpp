#include "Platform/Host/Workspace.h"

#include <cstdlib>
#include <string_view>

#include <QDesktopServices>
#include <QUrl>
#include <QtDebug>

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

bool Workspace::openURL(const std::string& url) {
  if (!isOpenable(url)) {
    qWarning("workspace: not opening a URL of an unsupported form");
    return false;
  }
  const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  if (opener()) return opener()(u);
  if (underTestHarness()) {
    noted() = u.toString().toStdString();
    return true;
  }
  return QDesktopServices::openUrl(u);
}

std::string Workspace::lastNotedURL() { return noted(); }

void Workspace::setOpener(std::function<bool(const QUrl&)> f) { opener() = std::move(f); }

}  // namespace platform::host
