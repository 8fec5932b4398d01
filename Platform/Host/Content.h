#pragma once
// What a window shows: a Content gets the window's paint, input and frame-clock events, and
// talks back through the ContentHost the window attaches (repaint, cursor, tooltip).
// Coordinates are points from the content's top-left corner. ViewHostContent adapts the view
// toolkit's ViewHost to this interface.
#include <QRegion>
#include <optional>
#include <cstdint>
#include <string>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace platform::host {

enum class Modifiers : unsigned { none = 0, shift = 1, control = 2, option = 4, command = 8 };
constexpr Modifiers operator|(Modifiers a, Modifiers b) { return Modifiers(unsigned(a) | unsigned(b)); }
constexpr bool has(Modifiers set, Modifiers m) { return unsigned(m) != 0 && (unsigned(set) & unsigned(m)) == unsigned(m); }

enum class MouseButton { left, right, middle };

enum class Cursor { arrow, pointingHand, iBeam, resizeLeftRight, resizeUpDown, openHand, closedHand, crosshair };

// A key: a printable character (letters lower-case) or one of the special codes below, which
// sit past the last Unicode code point.
struct Key {
  enum Special : std::uint32_t {
    none = 0,
    returnKey = 0x110000,
    escape,
    tab,
    deleteKey,      // backspace
    deleteForward,
    leftArrow,
    rightArrow,
    upArrow,
    downArrow,
    home,
    end,
    pageUp,
    pageDown,
    space,
    clear,
  };
  std::uint32_t code = none;
  std::string text;  // UTF-8 the key types, empty for special keys
  Modifiers modifiers = Modifiers::none;
  bool isRepeat = false;
};

class ContentHost {
 public:
  virtual ~ContentHost() = default;
  virtual void setNeedsRepaint(const QRectF& rect) = 0;  // an empty rect means everything
  virtual void setCursor(Cursor cursor) = 0;
  virtual void showTooltip(const std::string& text, QPointF at) = 0;  // empty text hides it
  virtual bool reduceMotion() const = 0;
  // The content changed: advance a frame soon and repaint what it reports as dirty.
  virtual void scheduleFrame() { setNeedsRepaint(QRectF()); }
};

class Content {
 public:
  virtual ~Content() = default;

  // The window attaches itself before the first resize and detaches (nullptr) when it goes.
  virtual void attach(ContentHost* host) { host_ = host; }
  ContentHost* host() const { return host_; }

  virtual void resize(QSizeF size) = 0;
  // Paints every pixel of `region` (the window's update region) afresh. The painter lets through
  // only what the region holds, as a window's painter does.
  virtual void paint(QPainter& painter, const QRegion& region) = 0;
  // For the paint check (PaintCheck.h): paints every pixel of the content, `size` points, onto
  // another device as it stands now, leaving what the window's own paints hand on to the next ones
  // as it was.
  virtual void paintWhole(QPainter& painter, QSizeF size) { paint(painter, QRegion(QRect(QPoint(0, 0), size.toSize()))); }
  // For the paint check's fresh repaint: the same with everything the content keeps between paints
  // (layouts, pictures) made anew from its state, and left as it was afterwards.
  virtual void paintFresh(QPainter& painter, QSizeF size) { paintWhole(painter, size); }
  // Which views paint at `p`, for the paint check's reports; empty where the content cannot say.
  virtual std::string viewsAt(QPointF /*p*/) const { return {}; }

  virtual void mouseDown(QPointF, MouseButton, Modifiers, int /*clickCount*/) {}
  virtual void mouseDragged(QPointF) {}
  virtual void mouseUp(QPointF) {}
  virtual void mouseMoved(QPointF) {}
  virtual void mouseExited() {}
  // Deltas in points; a positive dy shows content further down.
  virtual void scrollWheel(QPointF, double /*dx*/, double /*dy*/) {}
  // What the window reports: a wheel's turn in notches (1 a notch, fine wheels send fractions) or a
  // touchpad's move in points, positive values showing content further down. Content that does
  // not tell them apart gets points, a notch being the desktop's lines of 20 points.
  virtual void wheel(QPointF p, QPointF notches, QPointF points);
  virtual void magnify(QPointF, double /*scale*/) {}
  // Returns true when handled; an unhandled key goes on to the window (menus, shortcuts).
  virtual bool keyDown(const Key&) { return false; }
  virtual void keyUp(const Key&) {}
  virtual void focusChanged(bool /*focused*/) {}
  virtual void reduceMotionChanged(bool /*on*/) {}

  // Frame clock: while needsFrame() is true the window calls advanceFrame() about 60 times a
  // second with seconds on a monotonic clock, then repaints.
  virtual bool needsFrame() const { return false; }
  // While needsFrame(), when the next frame is due on that clock; the window sleeps until then
  // (0: the next tick).
  virtual double nextFrameTime() const { return 0; }
  virtual void advanceFrame(double /*seconds*/) {}
  // What the last frames changed and is not painted yet, in window coordinates (empty when
  // nothing); nothing means everything.
  virtual std::optional<QRegion> dirtyRegion() const { return std::nullopt; }

 private:
  ContentHost* host_ = nullptr;
};

}  // namespace platform::host
