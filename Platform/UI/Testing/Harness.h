#pragma once
// Drives a view without a display: build it from its inputs, lay it out at a size, query the
// result (texts, frames, accessibility), press buttons by label, type, send keys, hover, scroll
// and advance the frame clock. PNGs are written only when SKORVEL_UI_PNG_DIR names a folder.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Nodes.h"
#include "Platform/UI/ViewHost.h"

namespace platform::ui::test {

// Makes sure a QGuiApplication exists (offscreen platform unless one is set).
void ensureApplication();

enum class role { any, button, toggle, slider, textField, text, image, picker, menu, link, progress };

class Found {
 public:
  Found() = default;
  explicit Found(Element* e) : ref_(e ? e->ref() : ElementRef()) {}
  bool exists() const { return ref_.get() != nullptr; }
  Element* element() const { return ref_.get(); }
  Rect frame() const;
  std::string text() const;  // all text inside, joined by spaces
  std::optional<std::string> accessibilityLabel() const;
  std::optional<std::string> accessibilityValue() const;
  std::optional<std::string> accessibilityHint() const;
  // Numeric accessibility value (sliders, progress), NaN when none.
  double value() const;
  bool isEnabled() const;
  // Drawn as a placeholder (redacted).
  bool isRedacted() const;
  // Has keyboard focus, or holds the focused element.
  bool isFocused() const;
  // Has keyboard focus, or lies inside the focused element (a row of a focused list).
  bool isInFocusedView() const;
  // Product of the opacities applied to this view at the host's current time.
  double opacity() const;
  std::string help() const;
  // Lazy accessibility children (a canvas's bars), built only as they are read.
  std::size_t accessibilityChildCount() const;
  std::optional<AccessibilityElementInfo> accessibilityChild(std::size_t i) const;
  bool activateAccessibilityChild(std::size_t i) const;

 private:
  ElementRef ref_;
};

// Look-ups over a host that the caller drives (a window's), as the harness's own: the elements
// whose text is `text`, and the first whose accessibility label is `label`. Nothing is settled.
std::vector<Found> findAllTextIn(ViewHost& host, std::string_view text);
Found findLabelIn(ViewHost& host, std::string_view label);

class Harness {
 public:
  Harness(View root, Size size, EnvironmentValues env = {});
  ~Harness();
  ViewHost& host() { return *host_; }

  // Elements whose own text equals `text` (first one, or all).
  Found findText(std::string_view text);
  std::vector<Found> findAllText(std::string_view text);
  // Texts containing `part`.
  Found findTextContaining(std::string_view part);
  Found findLabel(std::string_view accessibilityLabel);
  // The first lazy accessibility child with this label: its owner and index.
  std::optional<std::pair<Found, std::size_t>> findAccessibilityChild(std::string_view label);
  Found find(role r, std::optional<std::string_view> label = std::nullopt);
  std::vector<Found> findAll(role r);
  std::vector<std::string> allTexts();
  // Whether `found` exists and lies whole between the window's top and bottom edges: a row
  // scrolled into view rather than cut by them or outside.
  bool showsWhole(const Found& found);
  // The laid-out tree, one element a line (kind, frame, text or label), for reading failures.
  std::string dump();

  // Clicks the control (or tappable view) whose label, accessibility label or text matches.
  bool press(std::string_view label);
  void click(Point p, int clickCount = 1);
  void rightClick(Point p);
  void drag(Point from, Point to, int steps = 4);
  void hover(Point p);
  bool hover(std::string_view label);
  void unhover();
  void scroll(Point p, double dx, double dy);
  // A wheel's notches or a touchpad's points, as a window reports them.
  void wheel(Point p, WheelDelta d);
  void type(std::string_view text);
  bool key(KeyEquivalent k, EventModifiers m = EventModifiers::none, std::string characters = {});
  void advance(std::chrono::milliseconds ms);
  void advanceSeconds(double s);
  void resize(Size s);
  void settle();  // renders until nothing is dirty
  // Runs the clock for `seconds` as a 60 Hz window does: a frame on each tick the host says is
  // due, none while it sleeps until the next, each frame's dirty region painted over the last.
  struct WindowFrames {
    int frames = 0;   // frames run
    int painted = 0;  // of them, frames that painted something
  };
  WindowFrames runAsWindow(double seconds);

  QImage render(double scale = 2);
  // Writes <SKORVEL_UI_PNG_DIR>/<name> when that variable is set; returns the path or empty.
  std::string writePng(const std::string& name, double scale = 2);

  // Hook run by advance() so tests can drive a manual executor with the same clock.
  std::function<void(double seconds)> onAdvance;

 private:
  std::unique_ptr<ViewHost> host_;
  double clock_ = 0;
};

// Writes a view rendered at `size` to `path`; false on failure.
bool renderPng(View v, Size size, const std::string& path, double scale = 2, Color background = Color::white());

}  // namespace platform::ui::test
