#pragma once
// Shows a view tree of the toolkit in a Window: adapts platform::ui::ViewHost to Content
// (library PlatformHostViews).
//   window.setContent(std::make_unique<ViewHostContent>(RootView{...}));
#include <memory>

#include "Platform/Host/Content.h"
#include "Platform/UI/ViewHost.h"

namespace platform::host {

class ViewHostContent final : public Content {
 public:
  explicit ViewHostContent(platform::ui::View root, platform::ui::EnvironmentValues environment = {});
  ~ViewHostContent() override;

  platform::ui::ViewHost& viewHost() { return *host_; }

  void attach(ContentHost* host) override;
  void resize(QSizeF size) override;
  void paint(QPainter& painter, const QRegion& region) override;
  void paintWhole(QPainter& painter, QSizeF size) override;
  void paintFresh(QPainter& painter, QSizeF size) override;
  std::string viewsAt(QPointF p) const override;
  void mouseDown(QPointF p, MouseButton button, Modifiers modifiers, int clickCount) override;
  void mouseDragged(QPointF p) override;
  void mouseUp(QPointF p) override;
  void mouseMoved(QPointF p) override;
  void mouseExited() override;
  void scrollWheel(QPointF p, double dx, double dy) override;
  void wheel(QPointF p, QPointF notches, QPointF points) override;
  void magnify(QPointF p, double scale) override;
  bool keyDown(const Key& key) override;
  void keyUp(const Key& key) override;
  void reduceMotionChanged(bool on) override;
  bool needsFrame() const override;
  double nextFrameTime() const override;
  void advanceFrame(double seconds) override;
  std::optional<QRegion> dirtyRegion() const override;

 private:
  std::unique_ptr<platform::ui::ViewHost> host_;
};

}  // namespace platform::host
