#include "Platform/Host/ViewHostContent.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include "Platform/Host/PaintRects.h"
#include "Platform/Host/Pasteboard.h"
#include "Platform/Host/ReduceMotion.h"
#include "Platform/Host/WheelScrollLines.h"

namespace platform::host {
namespace {

namespace ui = platform::ui;

ui::Point pointOf(QPointF p) { return {p.x(), p.y()}; }

ui::EventModifiers uiModifiers(Modifiers m) { return ui::EventModifiers(static_cast<unsigned>(m)); }

ui::MouseButton uiButton(MouseButton b) {
  switch (b) {
    case MouseButton::right: return ui::MouseButton::right;
    case MouseButton::middle: return ui::MouseButton::middle;
    case MouseButton::left: break;
  }
  return ui::MouseButton::left;
}

// Both sides number special keys the same way, past the last code point.
ui::KeyPress uiKey(const Key& key, ui::KeyPhase phase) {
  ui::KeyPress k;
  k.key = ui::KeyEquivalent(static_cast<uint32_t>(key.code));
  k.characters = key.text;
  k.modifiers = uiModifiers(key.modifiers);
  k.phase = phase;
  return k;
}

// Device pixels a point on the painter's device: what the host lays its pictures out for.
double pixelRatio(const QPainter& painter) { return painter.device() ? painter.device()->devicePixelRatioF() : 1; }

Cursor hostCursor(ui::CursorShape c) { return static_cast<Cursor>(static_cast<int>(c)); }

}  // namespace

ViewHostContent::ViewHostContent(ui::View root, ui::EnvironmentValues environment)
    : host_(std::make_unique<ui::ViewHost>(std::move(root), ui::Size{0, 0}, std::move(environment))) {
  // A window paints every pixel it is asked for: where the tree paints nothing it shows what a
  // window without content shows.
  if (qGuiApp) {
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    host_->windowBackground = ui::Color::rgb(window.redF(), window.greenF(), window.blueF());
  }
  host_->setReduceMotion(ReduceMotion::isOn());
  host_->readPasteboard = [] { return Pasteboard::string().value_or(std::string()); };
  host_->writePasteboard = [](const std::string& s) { Pasteboard::setString(s); };
}

ViewHostContent::~ViewHostContent() = default;

void ViewHostContent::attach(ContentHost* h) {
  Content::attach(h);
  if (!h) {
    host_->onNeedsRepaint = nullptr;
    host_->onCursorChange = nullptr;
    host_->onTooltip = nullptr;
    return;
  }
  host_->onNeedsRepaint = [h] { h->scheduleFrame(); };
  host_->onCursorChange = [h](ui::CursorShape c) { h->setCursor(hostCursor(c)); };
  host_->onTooltip = [h](const std::string& text, ui::Point at) { h->showTooltip(text, QPointF(at.x, at.y)); };
  host_->setReduceMotion(h->reduceMotion());
}

void ViewHostContent::resize(QSizeF size) { host_->resize({size.width(), size.height()}); }

void ViewHostContent::paint(QPainter& painter, const QRegion& region) {
  host_->displayScale = pixelRatio(painter);
  auto rect = [](const QRect& r) { return ui::Rect(r.x(), r.y(), r.width(), r.height()); };
  // The region's bands joined back into the parts they came from, all painted in one walk over
  // the view tree; only the region itself counts as painted.
  std::vector<ui::Rect> parts, shown;
  for (const QRect& r : paintRects(region)) parts.push_back(rect(r));
  for (const QRect& r : region) shown.push_back(rect(r));
  host_->paintParts(painter, parts, shown);
}

void ViewHostContent::paintWhole(QPainter& painter, QSizeF) {
  host_->displayScale = pixelRatio(painter);
  host_->paintWholeAside(painter);
}

void ViewHostContent::paintFresh(QPainter& painter, QSizeF) {
  host_->displayScale = pixelRatio(painter);
  host_->paintFreshAside(painter);
}

std::string ViewHostContent::viewsAt(QPointF p) const { return host_->viewsAt(pointOf(p)); }

void ViewHostContent::mouseDown(QPointF p, MouseButton button, Modifiers modifiers, int clickCount) {
  host_->mouseDown(pointOf(p), uiButton(button), uiModifiers(modifiers), clickCount);
}
void ViewHostContent::mouseDragged(QPointF p) { host_->mouseDragged(pointOf(p)); }
void ViewHostContent::mouseUp(QPointF p) { host_->mouseUp(pointOf(p)); }
void ViewHostContent::mouseMoved(QPointF p) { host_->mouseMoved(pointOf(p)); }
void ViewHostContent::mouseExited() { host_->mouseExited(); }
void ViewHostContent::scrollWheel(QPointF p, double dx, double dy) { host_->scrollWheel(pointOf(p), dx, dy); }
void ViewHostContent::wheel(QPointF p, QPointF notches, QPointF points) {
  host_->wheelScrollLines = wheelScrollLines();
  host_->scrollWheel(pointOf(p), ui::WheelDelta{notches.x(), notches.y(), points.x(), points.y()});
}
void ViewHostContent::magnify(QPointF p, double scale) { host_->magnify(pointOf(p), scale); }
bool ViewHostContent::keyDown(const Key& key) {
  return host_->keyDown(uiKey(key, key.isRepeat ? ui::KeyPhase::repeat : ui::KeyPhase::down));
}
void ViewHostContent::keyUp(const Key& key) { host_->keyUp(uiKey(key, ui::KeyPhase::up)); }
void ViewHostContent::reduceMotionChanged(bool on) { host_->setReduceMotion(on); }
bool ViewHostContent::needsFrame() const { return host_->needsFrame(); }
double ViewHostContent::nextFrameTime() const { return host_->nextFrameTime(); }
void ViewHostContent::advanceFrame(double seconds) { host_->advanceFrame(seconds); }
std::optional<QRegion> ViewHostContent::dirtyRegion() const {
  QRegion region;
  for (const ui::Rect& r : host_->dirtyRegion()) region += QRectF(r.x, r.y, r.width, r.height).toAlignedRect();
  return region;
}

}  // namespace platform::host
