#include "Platform/Host/Window.h"

#include <cmath>
#include <optional>

#include <QBackingStore>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include "Platform/Host/Application.h"
#include "Platform/Host/KeyMapping.h"
#include "Platform/Host/PaintCheck.h"
#include "Platform/Host/ReduceMotion.h"

namespace platform::host {

namespace {

Qt::CursorShape qtCursor(Cursor c) {
  switch (c) {
    case Cursor::arrow: return Qt::ArrowCursor;
    case Cursor::pointingHand: return Qt::PointingHandCursor;
    case Cursor::iBeam: return Qt::IBeamCursor;
    case Cursor::resizeLeftRight: return Qt::SizeHorCursor;
    case Cursor::resizeUpDown: return Qt::SizeVerCursor;
    case Cursor::openHand: return Qt::OpenHandCursor;
    case Cursor::closedHand: return Qt::ClosedHandCursor;
    case Cursor::crosshair: return Qt::CrossCursor;
  }
  return Qt::ArrowCursor;
}

// How a window's content is painted, in its paint events and in the paint check's whole repaint.
void setContentHints(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

MouseButton buttonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return MouseButton::right;
    case Qt::MiddleButton: return MouseButton::middle;
    default: return MouseButton::left;
  }
}

}  // namespace

// The content's widget: the ContentHost side of the window.
class HostView final : public QWidget, public ContentHost {
 public:
  explicit HostView(Window& owner) : owner_(owner) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    frameTimer_.setInterval(16);
    QObject::connect(&frameTimer_, &QTimer::timeout, this, [this] { tick(); });
    dueTimer_.setTimerType(Qt::PreciseTimer);
    dueTimer_.setSingleShot(true);
    QObject::connect(&dueTimer_, &QTimer::timeout, this, [this] { tick(); });
    clock_.start();
    reduceMotionToken_ = ReduceMotion::observe([this](bool on) {
      if (content_) content_->reduceMotionChanged(on);
      frameIfNeeded();
    });
  }

  ~HostView() override {
    ReduceMotion::unobserve(reduceMotionToken_);
    if (content_) content_->attach(nullptr);
  }

  void setContent(std::unique_ptr<Content> content) {
    if (content_) content_->attach(nullptr);
    content_ = std::move(content);
    if (content_) {
      content_->attach(this);
      content_->resize(QSizeF(size()));
    }
    update();
    frameIfNeeded();
  }
  Content* content() const { return content_.get(); }

  // ContentHost
  void setNeedsRepaint(const QRectF& rect) override {
    if (rect.isEmpty()) {
      update();
    } else {
      update(rect.toAlignedRect());
    }
  }
  void scheduleFrame() override {
    if (tickPending_) return;
    tickPending_ = true;
    QTimer::singleShot(0, this, [this] {
      tickPending_ = false;
      tick();
    });
  }
  void setCursor(Cursor cursor) override { QWidget::setCursor(qtCursor(cursor)); }
  void showTooltip(const std::string& text, QPointF at) override {
    if (text.empty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(mapToGlobal(at.toPoint()), QString::fromStdString(text), this);
    }
  }
  bool reduceMotion() const override { return ReduceMotion::isOn(); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    if (!content_) {
      painter.fillRect(event->rect(), palette().window());
      return;
    }
    // A frame still pending is advanced first, so what shows is never a frame behind; one not
    // due yet (a timeline between entries, a pulse between its frames) is left to its timer.
    if (content_->needsFrame() && content_->nextFrameTime() <= seconds()) content_->advanceFrame(seconds());
    setContentHints(painter);
    content_->paint(painter, event->region());
    painter.end();
    if (PaintCheck::isOn()) checkPaint();
    // What that frame changed outside the region.
    if (auto rest = content_->dirtyRegion()) {
      if (!rest->isEmpty()) update(*rest);
    }
    frameIfNeeded();
  }

  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (content_) content_->resize(QSizeF(size()));
    owner_.frameChanged();
  }

  void mousePressEvent(QMouseEvent* e) override {
    if (!content_) return;
    setFocus(Qt::MouseFocusReason);
    content_->mouseDown(e->position(), buttonOf(e->button()), modifiersOf(e->modifiers()), 1);
    frameIfNeeded();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (!content_) return;
    content_->mouseDown(e->position(), buttonOf(e->button()), modifiersOf(e->modifiers()), 2);
    frameIfNeeded();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!content_) return;
    if (e->buttons() != Qt::NoButton) {
      content_->mouseDragged(e->position());
    } else {
      content_->mouseMoved(e->position());
    }
    frameIfNeeded();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!content_) return;
    content_->mouseUp(e->position());
    frameIfNeeded();
  }
  void leaveEvent(QEvent* e) override {
    QWidget::leaveEvent(e);
    if (!content_) return;
    content_->mouseExited();
    frameIfNeeded();
  }
  void wheelEvent(QWheelEvent* e) override {
    if (!content_) return;
    // A touchpad reports pixels, a wheel eighths of a degree (120 a notch).
    QPointF notches, points;
    if (!e->pixelDelta().isNull()) points = -QPointF(e->pixelDelta());
    else notches = -QPointF(e->angleDelta()) / 120.0;
    if (e->inverted()) {
      notches = -notches;
      points = -points;
    }
    // Shift turns a vertical wheel sideways, as desktop users expect.
    if (e->modifiers().testFlag(Qt::ShiftModifier) && notches.x() == 0 && points.x() == 0) {
      notches = QPointF(notches.y(), 0);
      points = QPointF(points.y(), 0);
    }
    content_->wheel(e->position(), notches, points);
    e->accept();
    frameIfNeeded();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!content_) return QWidget::keyPressEvent(e);
    const Key key = keyOf(*e);
    if (key.code == Key::none) return QWidget::keyPressEvent(e);
    if (content_->keyDown(key)) {
      e->accept();
    } else {
      e->ignore();
    }
    frameIfNeeded();
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (!content_ || e->isAutoRepeat()) return QWidget::keyReleaseEvent(e);
    const Key key = keyOf(*e);
    if (key.code != Key::none) content_->keyUp(key);
    frameIfNeeded();
  }
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    if (content_) content_->focusChanged(true);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QWidget::focusOutEvent(e);
    if (content_) content_->focusChanged(false);
  }
  // Tab and Backtab belong to the content (its own focus order), not to widget focus chains.
  bool focusNextPrevChild(bool) override { return false; }

  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      // Tooltips come from the content (showTooltip), never from the widget itself.
      e->accept();
      return true;
    }
    if (e->type() == QEvent::NativeGesture && content_) {
      auto* g = static_cast<QNativeGestureEvent*>(e);
      if (g->gestureType() == Qt::ZoomNativeGesture) {
        content_->magnify(g->position(), 1.0 + g->value());
        frameIfNeeded();
        return true;
      }
    }
    return QWidget::event(e);
  }

 private:
  double seconds() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e9; }

  // The paint check: what the backing store now holds of the content against a whole repaint of
  // the same state (and a fresh one), leaving out what the content has yet to paint.
  void checkPaint() {
    const std::optional<QRegion> rest = content_->dirtyRegion();
    QBackingStore* store = backingStore();
    if (!rest || !store || !store->paintDevice() || store->paintDevice()->devType() != QInternal::Image) return;
    const auto& all = *static_cast<const QImage*>(store->paintDevice());
    const qreal ratio = all.devicePixelRatio();
    const QTransform toPixels = QTransform::fromScale(ratio, ratio);
    const QRect area = toPixels.mapRect(QRect(mapTo(window(), QPoint(0, 0)), size()));
    const QImage shown = all.copy(area);
    auto compare = [&](Repaint against) {
      // In the backing store's own format: the raster engine blends into each a little differently.
      QImage repaint(area.size(), all.format());
      repaint.setDevicePixelRatio(ratio);
      repaint.fill(palette().window().color());
      {
        QPainter painter(&repaint);
        setContentHints(painter);
        if (against == Repaint::fresh) content_->paintFresh(painter, QSizeF(size()));
        else content_->paintWhole(painter, QSizeF(size()));
      }
      auto runs = differingPixels(shown, repaint, toPixels.map(*rest),
                                  [&](QPoint pixel) { return content_->viewsAt(QPointF(pixel) / ratio); },
                                  against == Repaint::fresh ? kFreshRepaintLevels : 0);
      if (runs.empty()) return;
      for (auto& run : runs) {
        run.window = window()->windowTitle().toStdString();
        run.against = against;
      }
      PaintCheck::report(runs);
      PaintCheck::keepPictures(shown, repaint, against);
    };
    compare(Repaint::whole);
    if (PaintCheck::isFresh()) compare(Repaint::fresh);
  }

  // A frame: the content advances, then only what it changed is repainted (the backing store
  // keeps the rest).
  void tick() {
    if (!content_) return;
    content_->advanceFrame(seconds());
    if (auto region = content_->dirtyRegion()) {
      if (!region->isEmpty()) update(*region);
    } else {
      update();
    }
    frameIfNeeded();
  }

  // Ticks every frame while the content wants frames now; while its next frame is further off
  // than a frame (a timeline between entries), one wake-up when it is due.
  void frameIfNeeded() {
    const bool wanted = content_ && content_->needsFrame() && isVisible();
    const double wait = wanted ? content_->nextFrameTime() - seconds() : 0;
    if (wanted && wait * 1000 > frameTimer_.interval()) {
      frameTimer_.stop();
      dueTimer_.start(int(std::ceil(wait * 1000)));
      return;
    }
    dueTimer_.stop();
    if (wanted && !frameTimer_.isActive()) {
      frameTimer_.start();
    } else if (!wanted && frameTimer_.isActive()) {
      frameTimer_.stop();
    }
  }

  Window& owner_;
  std::unique_ptr<Content> content_;
  QTimer frameTimer_;
  QTimer dueTimer_;
  bool tickPending_ = false;
  QElapsedTimer clock_;
  int reduceMotionToken_ = 0;
};

namespace {

// The top-level window: saves its frame on moves and closes.
class MainWindowWidget final : public QMainWindow {
 public:
  explicit MainWindowWidget(Window& owner) : owner_(owner) {}

 protected:
  void moveEvent(QMoveEvent* e) override {
    QMainWindow::moveEvent(e);
    owner_.frameChanged();
  }
  void closeEvent(QCloseEvent* e) override {
    owner_.saveFrame();
    QMainWindow::closeEvent(e);
    if (e->isAccepted()) {
      // After the event: the handler may drop the Window that owns this widget.
      QTimer::singleShot(0, this, [this] { owner_.closed(); });
    }
  }

 private:
  Window& owner_;
};

}  // namespace

Window::Window(WindowOptions options, std::shared_ptr<FrameStore> frames)
    : options_(std::move(options)), frames_(std::move(frames)) {
  if (!frames_ && !options_.frameAutosaveName.empty()) frames_ = std::make_shared<SettingsFrameStore>();
  window_ = new MainWindowWidget(*this);
  view_ = new HostView(*this);
  window_->setCentralWidget(view_);
  window_->setWindowTitle(QString::fromStdString(options_.title));
  view_->setMinimumSize(options_.minimumSize);
  saveTimer_ = new QTimer(window_);
  saveTimer_->setSingleShot(true);
  saveTimer_->setInterval(400);
  QObject::connect(saveTimer_, &QTimer::timeout, window_, [this] { saveFrame(); });
  restoreFrame();
}

Window::~Window() {
  // Children (the view with its content, the timer) go with the top-level widget.
  delete window_;
}

void Window::setContent(std::unique_ptr<Content> content) { view_->setContent(std::move(content)); }
Content* Window::content() const { return view_->content(); }

void Window::show() {
  window_->show();
  window_->raise();
  window_->activateWindow();
  view_->setFocus(Qt::ActiveWindowFocusReason);
  if (auto* c = content()) c->focusChanged(true);
}

void Window::close() {
  if (handingOnFocus_) return;
  const Window* heir = keyFocusHeir();
  if (!heir) {
    window_->close();
    return;
  }
  // Hidden with the focus, the window would leave the X focus to the pointer's window (or none)
  // until the window manager picks the next one, and a key typed in that gap (Ctrl+Q as the
  // first-run window closes on the first traces) would be lost. The X server takes the focus to
  // the heir now, in order with the keys; the window hides once the toolkit has seen it arrive,
  // so keys typed into it before are handled while it still exists and is active.
  handingOnFocus_ = true;
  QWindow* heirHandle = heir->window_->windowHandle();
#if QT_CONFIG(xcb)
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(heir->window_->winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(x11->connection());
  }
#endif
  heir->window_->activateWindow();  // the window manager learns of it too
  QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, window_, [this, heirHandle](QWindow* focused) {
    if (focused == heirHandle) finishClose();
  });
  QTimer::singleShot(500, window_, [this] { finishClose(); });
}

void Window::finishClose() {
  if (!handingOnFocus_) return;
  handingOnFocus_ = false;
  QObject::disconnect(qGuiApp, &QGuiApplication::focusWindowChanged, window_, nullptr);
  window_->close();
}

const Window* Window::keyFocusHeir() const {
  // Only X leaves the focus with no window between two of ours.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  if (!window_->isVisible() || !window_->isActiveWindow()) return nullptr;
  const Window* heir = transientParent_;
  if (!heir || !heir->isVisible()) {
    const Application* application = Application::shared();
    heir = application ? application->mainWindow() : nullptr;
  }
  // A minimized window cannot take the focus.
  if (!heir || heir == this || !heir->isVisible() || heir->window_->isMinimized()) return nullptr;
  return heir;
}

void Window::raise() {
  window_->raise();
  window_->activateWindow();
}
bool Window::isVisible() const { return window_->isVisible(); }

void Window::setTitle(const std::string& title) {
  options_.title = title;
  window_->setWindowTitle(QString::fromStdString(title));
}
std::string Window::title() const { return window_->windowTitle().toStdString(); }

QRect Window::frame() const { return window_->geometry(); }

void Window::setFrame(const QRect& frame) {
  // The layout turns the content's minimum size into the window's (menu bar included).
  if (auto* layout = window_->layout()) layout->activate();
  QRect r = frame;
  r.setSize(r.size().expandedTo(window_->minimumSize()));
  window_->setGeometry(r);
}

QSize Window::contentSize() const { return view_->size(); }

QRect Window::contentFrame() const { return QRect(view_->mapToGlobal(QPoint(0, 0)), view_->size()); }

QMargins Window::decorationMargins() const {
  const QRect outer = window_->frameGeometry();
  const QRect inner = window_->geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                  outer.bottom() - inner.bottom());
}

void Window::setTransientParent(const Window* parent) {
  transientParent_ = parent;
  // X11 window managers keep only dialog-type windows with their parent. Changing the type
  // recreates the native window, so it comes first.
  const Qt::WindowType type = parent ? Qt::Dialog : Qt::Window;
  if (window_->windowType() != type) {
    const bool shown = window_->isVisible();
    window_->setWindowFlags((window_->windowFlags() & ~Qt::WindowType_Mask) | type);
    if (shown) window_->show();
  }
  // The pairing belongs to the native windows: both are created now if they were not yet.
  (void)window_->winId();
  QWindow* handle = window_->windowHandle();
  if (!handle) return;
  QWindow* above = nullptr;
  if (parent) {
    (void)parent->window_->winId();
    above = parent->window_->windowHandle();
  }
  handle->setTransientParent(above);
}
QWidget* Window::view() const { return view_; }

void Window::saveFrame() {
  if (restoring_ || !frames_ || options_.frameAutosaveName.empty()) return;
  if (saveTimer_) saveTimer_->stop();
  frames_->save(options_.frameAutosaveName, window_->geometry());
}

void Window::frameChanged() {
  if (restoring_ || !frames_ || options_.frameAutosaveName.empty() || !window_->isVisible()) return;
  saveTimer_->start();
}

void Window::restoreFrame() {
  restoring_ = true;
  window_->resize(options_.initialSize.expandedTo(options_.minimumSize));
  std::optional<QRect> saved;
  if (frames_ && !options_.frameAutosaveName.empty()) saved = frames_->load(options_.frameAutosaveName);
  bool onScreen = false;
  if (saved) {
    for (QScreen* screen : QGuiApplication::screens()) {
      // Enough of the window must be on a screen to grab it.
      const QRect overlap = screen->availableGeometry().intersected(*saved);
      if (overlap.width() >= 40 && overlap.height() >= 20) onScreen = true;
    }
  }
  if (saved && onScreen) {
    setFrame(*saved);
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r(QPoint(0, 0), window_->size());
    r.moveCenter(screen->availableGeometry().center());
    window_->move(r.topLeft());
  }
  restoring_ = false;
}

void Window::closed() {
  if (onClose) onClose();
  const auto observers = closeObservers_;  // an observer may drop this window
  for (const auto& o : observers) o();
}

}  // namespace platform::host
