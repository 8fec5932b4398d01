#pragma once
// A top-level window showing one Content: forwards paint, input and the frame clock to it,
// keeps a minimum size and, with an autosave name, its frame between runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QMargins>
#include <QRect>
#include <QSize>

#include "Platform/Host/Content.h"
#include "Platform/Host/FrameStore.h"

class QMainWindow;
class QTimer;
class QWidget;

namespace platform::host {

struct WindowOptions {
  std::string title;
  QSize initialSize{1200, 800};  // content size when no saved frame applies
  QSize minimumSize{0, 0};       // content size
  std::string frameAutosaveName;  // empty: the frame is not kept
  bool isMain = false;            // closing the main window quits the application
};

class HostView;

class Window {
 public:
  explicit Window(WindowOptions options, std::shared_ptr<FrameStore> frames = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void setContent(std::unique_ptr<Content> content);
  Content* content() const;

  void show();  // shows, raises and gives the content key focus
  // Under X, a window that has the keyboard focus first gives it to the paired or the main window
  // and hides once that one has it (half a second at most), so that no key typed meanwhile goes
  // to no window of ours; keep the window until it reports its close. Elsewhere it closes at once.
  void close();
  void raise();
  bool isVisible() const;

  void setTitle(const std::string& title);
  std::string title() const;
  bool isMain() const { return options_.isMain; }
  const std::string& autosaveName() const { return options_.frameAutosaveName; }

  // Frame of the whole window (screen coordinates), and the size of the content area.
  QRect frame() const;
  void setFrame(const QRect& frame);
  QSize contentSize() const;
  // Where the content area lies on screen (the frame less the menu bar).
  QRect contentFrame() const;
  // What the window manager draws around the frame (title bar, borders); none until it has.
  QMargins decorationMargins() const;
  // Keeps this window above `parent` and with it, as a dialog stays with its window (none: free
  // again); best before the window is first shown. The parent must outlive the pairing or end it
  // first.
  void setTransientParent(const Window* parent);
  const Window* transientParent() const { return transientParent_; }
  QSize minimumSize() const { return options_.minimumSize; }
  void saveFrame();  // also done when the window moves, resizes or closes

  std::function<void()> onClose;  // after the window closed
  // More listeners for the close (the application object uses one); each runs after onClose.
  void observeClose(std::function<void()> observer) { closeObservers_.push_back(std::move(observer)); }

  QMainWindow* qtWindow() const { return window_; }
  QWidget* view() const;  // the content's widget (key focus, events)

  // Called by the window's own widgets.
  void frameChanged();
  void closed();

 private:
  void restoreFrame();
  const Window* keyFocusHeir() const;  // who takes the keyboard focus when this window closes
  void finishClose();

  WindowOptions options_;
  std::shared_ptr<FrameStore> frames_;
  QMainWindow* window_ = nullptr;  // owned; deleted in the destructor
  HostView* view_ = nullptr;
  QTimer* saveTimer_ = nullptr;
  bool restoring_ = false;
  const Window* transientParent_ = nullptr;
  std::vector<std::function<void()>> closeObservers_;
  bool handingOnFocus_ = false;  // closing once the heir has the focus
};

}  // namespace platform::host
