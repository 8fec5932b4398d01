/*
 * Stands between a window's host and the content it owns, handing each call on and stepping in
 * only at keyDown. The rest are one-line forwarders, including the frame and repaint queries, so
 * the host sees the inner content's answers. An overridable method added to the base class needs a
 * forwarder here as well, or the inner content would not hear of it.
 */
#pragma once

// Wraps a window's content so that Command-Shift-T (exactly those modifiers) cycles the theme in
// every view of the window; every other event goes to the wrapped content unchanged.

#include <functional>
#include <memory>

#include "Platform/Host/Content.h"

namespace skorvel {

class ThemeShortcutContent final : public platform::host::Content {
public:
  // The inner content must not be null, since the forwarders dereference it unchecked. The
  // callback may be empty; the shortcut is then an ordinary key.
  ThemeShortcutContent(std::unique_ptr<platform::host::Content> inner, std::function<void()> cycleTheme)
      : inner_(std::move(inner)), cycleTheme_(std::move(cycleTheme)) {}

  static bool isThemeShortcut(const platform::host::Key& key);

  // The reference is good only as long as this wrapper, which owns the object.
  platform::host::Content& inner() { return *inner_; }

  // Both levels get the same host pointer, so the inner content can reach its host directly
  // instead of through the wrapper.
  void attach(platform::host::ContentHost* host) override {
    Content::attach(host);
    inner_->attach(host);
  }
  void resize(QSizeF size) override { inner_->resize(size); }
  void paint(QPainter& painter, const QRegion& region) override { inner_->paint(painter, region); }
  void paintWhole(QPainter& painter, QSizeF size) override { inner_->paintWhole(painter, size); }
  void paintFresh(QPainter& painter, QSizeF size) override { inner_->paintFresh(painter, size); }
  std::string viewsAt(QPointF p) const override { return inner_->viewsAt(p); }
  void mouseDown(QPointF p, platform::host::MouseButton b, platform::host::Modifiers m, int clicks) override {
    inner_->mouseDown(p, b, m, clicks);
  }
  void mouseDragged(QPointF p) override { inner_->mouseDragged(p); }
  void mouseUp(QPointF p) override { inner_->mouseUp(p); }
  void mouseMoved(QPointF p) override { inner_->mouseMoved(p); }
  void mouseExited() override { inner_->mouseExited(); }
  void scrollWheel(QPointF p, double dx, double dy) override { inner_->scrollWheel(p, dx, dy); }
  void wheel(QPointF p, QPointF notches, QPointF points) override { inner_->wheel(p, notches, points); }
  void magnify(QPointF p, double scale) override { inner_->magnify(p, scale); }
  bool keyDown(const platform::host::Key& key) override;
  void keyUp(const platform::host::Key& key) override { inner_->keyUp(key); }
  void focusChanged(bool focused) override { inner_->focusChanged(focused); }
  void reduceMotionChanged(bool on) override { inner_->reduceMotionChanged(on); }
  bool needsFrame() const override { return inner_->needsFrame(); }
  double nextFrameTime() const override { return inner_->nextFrameTime(); }
  void advanceFrame(double seconds) override { inner_->advanceFrame(seconds); }
  // Without it the window would repaint the whole of itself on every frame.
  std::optional<QRegion> dirtyRegion() const override { return inner_->dirtyRegion(); }

private:
  std::unique_ptr<platform::host::Content> inner_;
  std::function<void()> cycleTheme_;
};

}  // namespace skorvel
