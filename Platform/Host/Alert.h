#pragma once
// Alerts as values, shown as a window-modal sheet without blocking: the completion gets the
// index of the chosen button. The first button is the default (Return); a button titled
// "Cancel" answers Escape. Tests swap the presenter, or drive the Qt one's open dialog.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace platform::host {

class Window;

enum class AlertStyle { informational, warning, critical };

struct Alert {
  std::string messageText;
  std::string informativeText;
  AlertStyle style = AlertStyle::warning;
  std::vector<std::string> buttons;  // empty: a single "OK"
};

using AlertCompletion = std::function<void(int buttonIndex)>;

class AlertPresenter {
 public:
  virtual ~AlertPresenter() = default;
  // `parent` may be null (an application-modal alert).
  virtual void present(const Alert& alert, Window* parent, AlertCompletion completion) = 0;
};

// QMessageBox, window-modal, opened with open() so the event loop keeps running.
class QtAlertPresenter final : public AlertPresenter {
 public:
  void present(const Alert& alert, Window* parent, AlertCompletion completion) override;
};

// The presenter the application uses (a QtAlertPresenter unless replaced).
AlertPresenter& alertPresenter();
void setAlertPresenter(std::shared_ptr<AlertPresenter> presenter);  // null restores the Qt one

inline void presentAlert(const Alert& alert, Window* parent, AlertCompletion completion) {
  alertPresenter().present(alert, parent, std::move(completion));
}

}  // namespace platform::host
