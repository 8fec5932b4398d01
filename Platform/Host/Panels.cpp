/*
 * Shows Qt's file dialogs without blocking and hands the choice to a completion later. Callers
 * reach the presenter in use through panelPresenter; the Qt one builds a dialog, lets finishOnce
 * connect its signals and only then opens it, so the choose call returns without waiting for an
 * answer. A save also passes the chosen name through nameWithAllowedExtension. The presenter is
 * one process-wide shared pointer that setPanelPresenter swaps.
 */
#include "Platform/Host/Panels.h"

#include <algorithm>
#include <cctype>

#include <QFileDialog>
#include <QMainWindow>

#include "Platform/Host/Window.h"

namespace platform::host {
namespace {

std::shared_ptr<PanelPresenter>& current() {
  static std::shared_ptr<PanelPresenter> presenter = std::make_shared<QtPanelPresenter>();
  return presenter;
}

QWidget* parentWidget(Window* w) { return w ? static_cast<QWidget*>(w->qtWindow()) : nullptr; }

QString qtPath(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// The folder itself, or the nearest one above it that exists: a dialog asked to start in a folder
// that is not there yet would start in the process's working folder instead.
std::filesystem::path existingStart(std::filesystem::path folder) {
  // Made absolute first, so that the climb has real parents to go through. With only /home
  // existing, /home/a/b is tried, then /home/a, then /home; the root has no relative path and ends
  // the loop. Thanks to the error code, a folder that cannot be examined counts as absent instead
  // of throwing.
  folder = std::filesystem::absolute(folder).lexically_normal();
  std::error_code error;
  while (!std::filesystem::is_directory(folder, error) && folder.has_relative_path()) folder = folder.parent_path();
  return folder;
}

std::string lower(std::string s) {
  // tolower is undefined for negative values other than EOF, so bytes above 127 must go through
  // unsigned char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Hands the result over once, whichever of the dialog's signals comes first.
void finishOnce(QFileDialog* dialog, PathCompletion completion,
                std::function<std::optional<std::filesystem::path>(const QString&)> map) {
  // An accepted dialog raises finished as well as fileSelected, so both handlers share this flag,
  // which is set before the completion runs.
  auto done = std::make_shared<bool>(false);
  auto shared = std::make_shared<PathCompletion>(std::move(completion));
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [done, shared, map](const QString& file) {
    if (*done) return;
    *done = true;
    if (*shared) (*shared)(map(file));
  });
  QObject::connect(dialog, &QDialog::finished, dialog, [done, shared](int) {
    if (*done) return;
    *done = true;
    if (*shared) (*shared)(std::nullopt);
  });
}

}  // namespace

// With json and txt allowed, "run.TXT" stays, "run" becomes "run.json" and "v1.2" becomes
// "v1.2.json", since 2 is not an allowed extension. A dot in first place does not begin an
// extension.
std::string nameWithAllowedExtension(const std::string& name, const std::vector<std::string>& allowedExtensions) {
  if (allowedExtensions.empty() || name.empty()) return name;
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) {
    const std::string ext = lower(name.substr(dot + 1));
    for (const auto& allowed : allowedExtensions) {
      if (lower(allowed) == ext) return name;
    }
  }
  return name + "." + allowedExtensions.front();
}

void QtPanelPresenter::chooseFolder(const OpenFolderOptions& options, Window* parent, PathCompletion completion) {
  auto* dialog = new QFileDialog(parentWidget(parent), QString::fromStdString(options.title));
  // Nothing here keeps the dialog: it deletes itself once closed, and the connections made with it
  // as context go with it.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setObjectName(QStringLiteral("openFolderPanel"));
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  if (!options.prompt.empty()) dialog->setLabelText(QFileDialog::Accept, QString::fromStdString(options.prompt));
  if (options.directory) dialog->setDirectory(qtPath(existingStart(*options.directory)));
  dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  finishOnce(dialog, std::move(completion),
             [](const QString& f) -> std::optional<std::filesystem::path> { return std::filesystem::path(f.toStdString()); });
  dialog->open();
}

void QtPanelPresenter::chooseSaveLocation(const SaveOptions& options, Window* parent, PathCompletion completion) {
  auto* dialog = new QFileDialog(parentWidget(parent), QString::fromStdString(options.title));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setObjectName(QStringLiteral("savePanel"));
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  if (!options.prompt.empty()) dialog->setLabelText(QFileDialog::Accept, QString::fromStdString(options.prompt));
  if (options.directory) dialog->setDirectory(qtPath(existingStart(*options.directory)));
  if (!options.nameFieldValue.empty()) dialog->selectFile(QString::fromStdString(options.nameFieldValue));
  if (!options.allowedExtensions.empty()) {
    QStringList patterns;
    for (const auto& ext : options.allowedExtensions) patterns << QStringLiteral("*.") + QString::fromStdString(ext);
    // One filter holding all the patterns, such as "*.json *.txt", so files of every allowed kind
    // are listed together.
    dialog->setNameFilter(patterns.join(' '));
    dialog->setDefaultSuffix(QString::fromStdString(options.allowedExtensions.front()));
  }
  dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  // Copied, because options is a reference and may be gone by the time the user answers.
  const auto extensions = options.allowedExtensions;
  finishOnce(dialog, std::move(completion), [extensions](const QString& f) -> std::optional<std::filesystem::path> {
    std::filesystem::path p(f.toStdString());
    return p.parent_path() / nameWithAllowedExtension(p.filename().string(), extensions);
  });
  dialog->open();
}

// The reference lasts only until setPanelPresenter swaps the presenter, unless the caller shares
// its ownership.
PanelPresenter& panelPresenter() { return *current(); }

void setPanelPresenter(std::shared_ptr<PanelPresenter> presenter) {
  current() = presenter ? std::move(presenter) : std::make_shared<QtPanelPresenter>();
}

}  // namespace platform::host
