#include "Platform/Host/Alert.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

#include "Platform/Host/Window.h"

namespace platform::host {
namespace {

std::shared_ptr<AlertPresenter>& currentAlertPresenter() {
  static std::shared_ptr<AlertPresenter> presenter = std::make_shared<QtAlertPresenter>();
  return presenter;
}

QMessageBox::Icon iconOf(AlertStyle s) {
  switch (s) {
    case AlertStyle::informational: return QMessageBox::Information;
    case AlertStyle::warning: return QMessageBox::Warning;
    case AlertStyle::critical: return QMessageBox::Critical;
  }
  return QMessageBox::Warning;
}

}  // namespace

void QtAlertPresenter::present(const Alert& alert, Window* parent, AlertCompletion completion) {
  auto* box = new QMessageBox(parent ? static_cast<QWidget*>(parent->qtWindow()) : nullptr);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setIcon(iconOf(alert.style));
  box->setText(QString::fromStdString(alert.messageText));
  box->setInformativeText(QString::fromStdString(alert.informativeText));
  box->setTextFormat(Qt::PlainText);  // outside text is shown, never interpreted
  box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  std::vector<std::string> titles = alert.buttons.empty() ? std::vector<std::string>{"OK"} : alert.buttons;
  std::vector<QPushButton*> buttons;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    auto* b = box->addButton(QString::fromStdString(titles[i]),
                             titles[i] == "Cancel" ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    b->setObjectName(QStringLiteral("alertButton%1").arg(i));
    buttons.push_back(b);
    if (titles[i] == "Cancel") box->setEscapeButton(b);
  }
  box->setDefaultButton(buttons.front());
  auto done = std::make_shared<bool>(false);
  QObject::connect(box, &QMessageBox::buttonClicked, box, [buttons, completion, done](QAbstractButton* clicked) {
    if (*done) return;
    *done = true;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i] == clicked) {
        if (completion) completion(static_cast<int>(i));
        return;
      }
    }
  });
  // Closed some other way (window closed): answer as the Escape button would, or the last one.
  QObject::connect(box, &QDialog::finished, box, [buttons, completion, done, box](int) {
    if (*done) return;
    *done = true;
    int index = static_cast<int>(buttons.size()) - 1;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i] == box->escapeButton()) index = static_cast<int>(i);
    }
    if (completion) completion(index);
  });
  box->open();
}

AlertPresenter& alertPresenter() { return *currentAlertPresenter(); }

void setAlertPresenter(std::shared_ptr<AlertPresenter> presenter) {
  currentAlertPresenter() = presenter ? std::move(presenter) : std::make_shared<QtAlertPresenter>();
}

}  // namespace platform::host
