#pragma once
// Shared by the host tests: one QApplication per program and a Content that records what reaches it.
#include <string>
#include <vector>

#include <QApplication>
#include <QPainter>

#include "Platform/Host/Content.h"

namespace hosttest {

inline QApplication& app() {
  static int argc = 1;
  static char arg0[] = "host-tests";
  static char* argv[] = {arg0, nullptr};
  static auto* instance = new QApplication(argc, argv);
  return *instance;
}

struct RecordingContent : platform::host::Content {
  std::vector<std::string> events;
  QSizeF size;
  int paints = 0;
  int frames = 0;
  int framesWanted = 0;  // needsFrame() while frames < framesWanted
  double nextFrameDue = 0;  // nextFrameTime()
  bool handleKeys = true;
  std::vector<double> frameTimes;
  std::vector<std::pair<double, double>> scrolls;
  std::vector<platform::host::Key> keys;
  std::vector<bool> reduceMotionChanges;

  void resize(QSizeF s) override { size = s; }
  void paint(QPainter& p, const QRegion& region) override {
    ++paints;
    p.fillRect(region.boundingRect(), QColor(20, 22, 26));
  }
  void mouseDown(QPointF p, platform::host::MouseButton b, platform::host::Modifiers, int clicks) override {
    events.push_back("down " + std::to_string(int(p.x())) + "," + std::to_string(int(p.y())) + " b" +
                     std::to_string(int(b)) + " x" + std::to_string(clicks));
  }
  void mouseUp(QPointF) override { events.push_back("up"); }
  void mouseDragged(QPointF) override { events.push_back("drag"); }
  void mouseMoved(QPointF) override { events.push_back("move"); }
  void mouseExited() override { events.push_back("exit"); }
  void scrollWheel(QPointF, double dx, double dy) override {
    events.push_back("scroll");
    scrolls.emplace_back(dx, dy);
  }
  bool keyDown(const platform::host::Key& k) override {
    keys.push_back(k);
    events.push_back("key");
    return handleKeys;
  }
  void focusChanged(bool f) override { events.push_back(f ? "focus" : "blur"); }
  void reduceMotionChanged(bool on) override { reduceMotionChanges.push_back(on); }
  bool needsFrame() const override { return frames < framesWanted; }
  double nextFrameTime() const override { return nextFrameDue; }
  void advanceFrame(double seconds) override {
    ++frames;
    frameTimes.push_back(seconds);
  }
  bool saw(const std::string& prefix) const {
    for (const auto& e : events)
      if (e.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

}  // namespace hosttest
