#include "Platform/UI/ViewHost.h"

#include <unordered_set>
#include "Platform/UI/AnimatedElements.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <utility>

#include "Platform/UI/Component.h"
#include "Platform/UI/ImageOver.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/Effects/Effects.h"

namespace platform::ui {

// Defined before the constructor and destructor, which need it complete.
struct ViewHost::RetainedFrame {
  // What the frame was painted for; a repeat must match all of it.
  struct Key {
    const QPaintDevice* device = nullptr;
    QSize deviceSize;
    QTransform transform;
    QPainter::RenderHints hints;
    Rect dirty;
    QRect deviceArea;
    std::optional<Color> background;
    std::vector<ElementRef> hovered;
    ElementRef focused, pressed, dragging;
    bool overlay = false;
    bool operator==(const Key&) const = default;
  };
  Key key;
  QImage picture;  // the device pixels of deviceArea, made on the first repeat
  bool opaque = false;
};

ViewHost::ViewHost(View root, Size size, EnvironmentValues environment)
    : rootView_(std::move(root)), size_(size), env_(std::make_shared<EnvironmentValues>(std::move(environment))) {
  root_ = std::make_unique<Element>(*this, nullptr);
  damage_.assign(1, Rect(0, 0, size_.width, size_.height));
  update();
}

ViewHost::~ViewHost() {
  destroying_ = true;
  forgetAnimations(*this);
  overlay_.reset();
  root_.reset();
}

void ViewHost::presentOverlay(View v, Point at, std::function<void()> onDismiss) {
  overlayView_ = std::move(v);
  overlayAt_ = at;
  overlayDismiss_ = std::move(onDismiss);
  overlay_ = std::make_unique<Element>(*this, nullptr);
  rendering_ = true;
  overlay_->update(overlayView_, env_);
  rendering_ = false;
  setNeedsLayout();
}

void ViewHost::dismissOverlay() {
  if (!overlay_) return;
  auto d = std::move(overlayDismiss_);
  overlayDismiss_ = nullptr;
  // The overlay may be dismissed from one of its own handlers: destroy it after the event.
  defer([keep = std::shared_ptr<Element>(overlay_.release())]() mutable { keep.reset(); });
  setNeedsLayout();
  if (d) d();
}

void ViewHost::setRoot(View root) {
  rootView_ = std::move(root);
  rendering_ = true;
  root_->update(rootView_, env_);
  rendering_ = false;
  root_->invalidateLayout();
  update();
}

void ViewHost::resize(Size s) {
  if (s == size_) return;
  size_ = s;
  wholeDamage_ = false;
  setNeedsRepaint();
  setNeedsLayout();
  notifyNeedsRepaint();
}

void ViewHost::setEnvironment(EnvironmentValues env) {
  env_ = std::make_shared<EnvironmentValues>(std::move(env));
  rendering_ = true;
  root_->update(rootView_, env_);
  rendering_ = false;
  root_->invalidateLayout();
  update();
}

void ViewHost::setReduceMotion(bool on) {
  if (env_->reduceMotion == on) return;
  EnvironmentValues e = *env_;
  e.reduceMotion = on;
  setEnvironment(std::move(e));
}

bool ViewHost::needsFrame() const {
  return !dirtyComponents_.empty() || needsLayout_ || !deferred_.empty() || now_ < animationsEnd_;
}

double ViewHost::nextFrameTime() const {
  if (!dirtyComponents_.empty() || needsLayout_ || !deferred_.empty()) return now_;
  return nextAnimationFrame(*this, now_, animationsEnd_);
}

void ViewHost::advanceFrame(double seconds) {
  // Animations of elements that have gone (an endless pulse on a page left) hold no more frames;
  // asked at the previous frame's time, so an animation that ends now still gets its last frame.
  if (now_ < animationsEnd_) animationsEnd_ = liveAnimationsEnd(*this, now_, animationsEnd_);
  bool animating = now_ < animationsEnd_;
  // Running animations move paint-time values; those that move offsets or frames are placed again.
  if (animating && layoutAnimates(*this, now_, animationsEnd_, seconds)) needsLayout_ = true;
  // A timeline due for its next entry lays out only its own content, in its frame.
  if (animating)
    for (auto& due : contentPlacementsDue(*this, now_, animationsEnd_, seconds))
      placeAgain_.emplace_back(std::move(due.element), std::move(due.viewports));
  if (animating && seconds > now_) {
    // What animations draw moves with the clock: each animated element is painted again.
    RunningAnimations running = runningAnimations(*this, now_, animationsEnd_, seconds);
    unnotedAnimation_ = unnotedAnimation_ || running.unnoted;
    for (Element* e : running.elements) animatedSince_.push_back(e->ref());
    changed();
  }
  now_ = std::max(now_, seconds);
  update();
}

void ViewHost::update() {
  for (int pass = 0; pass < 4; ++pass) {
    renderDirty();
    layout();
    flushDeferred();
    if (dirtyComponents_.empty() && deferred_.empty()) break;
    // Work scheduled by appear/change actions lands in this same frame, a bounded number of times.
  }
  if (findDamage_ || !(hovered_ == shownHovered_) || !(focused_ == shownFocused_) || !(pressed_ == shownPressed_) ||
      !(dragging_ == shownDragging_))
    findDamage();
}

void ViewHost::renderDirty() {
  rendering_ = true;
  if (!root_->node) {
    root_->update(rootView_, env_);
    needsLayout_ = true;
  }
  if (!dirtyComponents_.empty()) {
    auto list = std::move(dirtyComponents_);
    dirtyComponents_.clear();
    // A component changed under an animation renders before the ancestors changed without one:
    // rendered inside their render, its change would lose its animation (a ring that starts
    // pulsing as its page refreshes). One changed both ways in a frame renders once, without, so
    // that its other changes do not ride on the animation.
    std::unordered_set<const Element*> unanimated;
    for (const auto& d : list)
      if (!d.animation) unanimated.insert(d.element.get());
    auto animatedFirst = [&](const DirtyEntry& d) { return d.animation && !unanimated.contains(d.element.get()); };
    std::stable_sort(list.begin(), list.end(), [&](const DirtyEntry& a, const DirtyEntry& b) {
      const bool ax = animatedFirst(a), bx = animatedFirst(b);
      if (ax != bx) return ax;
      Element* x = a.element.get();
      Element* y = b.element.get();
      return (x ? x->depth : 0) < (y ? y->depth : 0);
    });
    for (auto& d : list) {
      Element* e = d.element.get();
      if (!e || !e->slot) continue;
      auto* slot = dynamic_cast<ComponentSlotBase*>(e->slot.get());
      if (!slot || !slot->dirty) continue;  // already rendered with a dirty ancestor
      detail::TransactionScope scope(d.animation);
      renderAnimation_ = d.animation;
      e->node->update(*e);
      e->invalidateLayout();
    }
    renderAnimation_.reset();
    changed();
  }
  rendering_ = false;
}

void ViewHost::placeContentAgain() {
  auto list = std::move(placeAgain_);
  placeAgain_.clear();
  for (auto& [ref, around] : list) {
    Element* e = ref.get();
    if (!e || !e->node) continue;
    viewports = std::move(around);
    const Rect frame = e->frame;
    e->place(frame);
    changed();
  }
  viewports.clear();
}

void ViewHost::layout() {
  if (needsLayout_) placeWhole();
  else placeContentAgain();
  // A few rounds: placing again may find more sizes changed further up, or the root's.
  for (int round = 0; round < 4 && !resized_.empty(); ++round) {
    placeResizedAgain();
    if (needsLayout_) placeWhole();
  }
  resized_.clear();
}

void ViewHost::sizeChangedWithin(Element& e) { resized_.emplace_back(e.ref(), viewports); }

void ViewHost::placeResizedAgain() {
  auto list = std::move(resized_);
  resized_.clear();
  for (auto& [ref, around] : list) {
    Element* e = ref.get();
    if (!e || !e->node) continue;
    // The nearest ancestor that answers as before is placed as its parent placed it. Each is
    // measured, and that one placed, in the viewports around it: a scroll view on the way added
    // the last of those around `e`.
    viewports = std::move(around);
    Element* a = e->parent;
    bool lost = false;
    for (; a; a = a->parent) {
      if (a->node && a->node->placesContentInViewport()) {
        if (viewports.empty()) {
          lost = true;
          break;
        }
        viewports.pop_back();
      }
      if (a->measuresAsBefore()) break;
    }
    if (!a || !a->node || lost) {
      viewports.clear();
      needsLayout_ = true;
      continue;
    }
    const Rect frame = a->frame;
    a->place(frame);
    viewports.clear();
    changed();
  }
}

void ViewHost::placeWhole() {
  needsLayout_ = false;
  placeAgain_.clear();  // the whole tree is placed
  placeWholeTree();
  changed();
}

void ViewHost::placeWholeTree() {
  Size s = root_->measure(size_);
  Rect r(alignedOrigin(Rect(0, 0, size_.width, size_.height), s, Alignment::center()), s);
  viewports.clear();
  root_->place(r);
  if (overlay_) {
    Size os = overlay_->measure(ProposedSize());
    double x = std::clamp(overlayAt_.x, 0.0, std::max(0.0, size_.width - os.width));
    double y = std::clamp(overlayAt_.y, 0.0, std::max(0.0, size_.height - os.height));
    overlay_->place(Rect(x, y, os.width, os.height));
  }
}

void ViewHost::flushDeferred() {
  for (int round = 0; round < 8 && !deferred_.empty(); ++round) {
    auto list = std::move(deferred_);
    deferred_.clear();
    for (auto& f : list) f();
  }
}

void ViewHost::defer(std::function<void()> f) {
  if (destroying_) return;
  deferred_.push_back(std::move(f));
  notifyNeedsRepaint();
}

void ViewHost::markDirty(Element& e) {
  auto* slot = dynamic_cast<ComponentSlotBase*>(e.slot.get());
  if (!slot) return;
  slot->dirty = true;
  dirtyComponents_.push_back({e.ref(), currentTransactionAnimation()});
  notifyNeedsRepaint();
}

void ViewHost::setNeedsLayout() {
  needsLayout_ = true;
  notifyNeedsRepaint();
}

void ViewHost::setNeedsRepaint() {
  if (!wholeDamage_) {
    wholeDamage_ = true;
    damage_.assign(1, Rect(0, 0, size_.width, size_.height));
  }
  needsRepaint_ = true;
  notifyNeedsRepaint();
}

void ViewHost::notifyNeedsRepaint() {
  if (onNeedsRepaint && !destroying_) onNeedsRepaint();
}

void ViewHost::animationStarted(double end) {
  if (end > 0) {
    animationsEnd_ = std::max(animationsEnd_, end);
    notifyNeedsRepaint();
  }
}

std::optional<Animation> ViewHost::currentAnimation() const { return currentTransactionAnimation(); }


namespace {

bool wholePixels(const QRectF& r) {
  auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-6; };
  return whole(r.left()) && whole(r.top()) && whole(r.width()) && whole(r.height());
}

// Whether a painter draws plainly (no clip, opacity or blending of its own) through a scale and
// translation onto whole device pixels, so that a picture of the frame can stand in for it.
std::optional<QRect> retainableArea(QPainter& q, const Rect& dirty) {
  const QPaintDevice* device = q.device();
  if (!device || device->devicePixelRatioF() != 1 || q.viewTransformEnabled() || q.hasClipping()) return std::nullopt;
  if (q.opacity() != 1 || q.compositionMode() != QPainter::CompositionMode_SourceOver) return std::nullopt;
  const QTransform& t = q.worldTransform();
  if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0) return std::nullopt;
  const QRectF area = t.mapRect(toQRect(dirty));
  if (area.isEmpty() || !wholePixels(area)) return std::nullopt;
  return area.toRect();
}

}  // namespace

void ViewHost::paint(QPainter& q, const Rect& dirty) { paint(q, dirty, {dirty}); }

void ViewHost::paint(QPainter& q, const Rect& dirty, const std::vector<Rect>& shown) {
  const std::optional<QRect> area = retainableArea(q, dirty);
  const bool still = !needsRepaint_ && !needsLayout_ && dirtyComponents_.empty() && deferred_.empty() &&
                     now_ >= animationsEnd_ && foreverAnimations_ == 0;
  RetainedFrame::Key key;
  if (area) {
    key = RetainedFrame::Key{q.device(), QSize(q.device()->width(), q.device()->height()), q.worldTransform(),
                             q.renderHints(), dirty, *area, windowBackground, hovered_, focused_, pressed_, dragging_, overlay_ != nullptr};
  }
  if (!area || !still || !retained_ || !(retained_->key == key)) {
    retained_.reset();
    paintContent(q, dirty);
    painted(shown);
    if (area) {
      retained_ = std::make_unique<RetainedFrame>();
      retained_->key = std::move(key);
    }
    return;
  }
  if (retained_->picture.isNull()) {
    // Over a window background the frame is opaque: made in the window picture's own format, it is
    // the same to the pixel as painting it there (the raster engine blends into each format a little
    // differently).
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    if (const QPaintEngine* engine = q.paintEngine(); windowBackground && windowBackground->alpha >= 1 && engine &&
                                                       engine->paintDevice() && engine->paintDevice()->devType() == QInternal::Image)
      format = static_cast<const QImage*>(engine->paintDevice())->format();
    QImage picture(area->size(), format);
    picture.fill(Qt::transparent);
    QPainter rq(&picture);
    rq.setRenderHints(q.renderHints());
    rq.setWorldTransform(q.worldTransform() * QTransform::fromTranslate(-area->x(), -area->y()));
    paintContent(rq, dirty);
    rq.end();
    retained_->opaque = effects::isOpaque(picture);
    retained_->picture = std::move(picture);
  }
  q.save();
  q.setWorldTransform(QTransform());
  // An opaque frame replaces what is under it: copied row by row rather than blended per pixel,
  // the same pixels (a window picture at ratio 2 is about 11 MB a frame).
  if (retained_->opaque) q.setCompositionMode(QPainter::CompositionMode_Source);
  q.drawImage(area->topLeft(), retained_->picture);
  q.restore();
  painted(shown);
}

// The paint check's whole repaint; here, where the retained frame is a complete type.
void ViewHost::paintWholeAside(QPainter& q) {
  const auto hint = coverHint_;
  const auto noted = coverNoted_;
  const auto readUnder = readUnderCovers_;
  std::unique_ptr<RetainedFrame> retained = std::move(retained_);
  paintingAside_ = true;
  paintContent(q, Rect(0, 0, size_.width, size_.height));
  paintingAside_ = false;
  coverHint_ = hint;
  coverNoted_ = noted;
  readUnderCovers_ = readUnder;
  retained_ = std::move(retained);
}

void ViewHost::paintFreshAside(QPainter& q) {
  // Each element's layout as the window's passes left it, set aside, and its measures forgotten so
  // that every view is asked again; the window's own layout comes back after the paint.
  std::vector<std::pair<ElementRef, Element::KeptLayout>> kept;
  auto keep = [&](Element& e) {
    kept.emplace_back(e.ref(), e.keptLayout());
    e.clearLayoutCache();
  };
  root_->visit(keep);
  if (overlay_) overlay_->visit(keep);
  const std::vector<Rect> viewportsBefore = viewports;
  const bool needsLayoutBefore = needsLayout_;
  placeWholeTree();
  paintingFresh_ = true;
  paintWholeAside(q);
  paintingFresh_ = false;
  for (const auto& [ref, was] : kept)
    if (Element* e = ref.get()) e->restoreLayout(was);
  viewports = viewportsBefore;
  needsLayout_ = needsLayoutBefore;
}

void ViewHost::paintParts(QPainter& q, const std::vector<Rect>& parts, const std::vector<Rect>& shown) {
  if (parts.empty()) return;
  if (parts.size() == 1) return paint(q, parts[0], shown);
  // Apart from one another: what is drawn once per part (a canvas) must not be drawn twice over
  // the same pixels.
  std::vector<Rect> apart;
  QRegion taken;
  for (const Rect& r : parts) {
    const QRect whole = toQRect(r).toAlignedRect();
    for (const QRect& piece : QRegion(whole) - taken) apart.emplace_back(piece.x(), piece.y(), piece.width(), piece.height());
    taken += whole;
  }
  const QRect box = taken.boundingRect();
  retained_.reset();
  paintContent(q, Rect(box.x(), box.y(), box.width(), box.height()), &apart);
  painted(shown);
}

namespace {

std::atomic<std::uint64_t> coversUsed{0};
std::atomic<std::uint64_t> coversMissed{0};

}  // namespace

std::uint64_t opaqueCoversUsed() { return coversUsed.load(); }
std::uint64_t opaqueCoversMissed() { return coversMissed.load(); }

void ViewHost::noteOpaqueCover(Element& e, const QRect& pixels) {
  for (const ElementRef& read : readUnderCovers_)
    if (read.get() == &e) return;
  const auto area = [](const QRect& r) { return std::int64_t(r.width()) * r.height(); };
  // One painted later over a good part of the one noted hides all that one hides there, and more.
  if (coverNoted_ && !(coverNoted_->pixels.contains(pixels) && 4 * area(pixels) >= area(coverNoted_->pixels)) &&
      area(coverNoted_->pixels) >= area(pixels))
    return;
  coverNoted_ = OpaqueCoverHint{e.ref(), pixels, nullptr, {}};
}

// The picture the frame before laid over part of `dirty` on this painter's device, if it is
// still there to lay again.
std::optional<OpaqueCover> ViewHost::coverFor(QPainter& q, const Rect& dirty) const {
  if (!coverHint_ || !coverHint_->element || coverHint_->device != q.device() || coverHint_->transform != q.worldTransform())
    return std::nullopt;
  const QRect part = q.worldTransform().mapRect(toQRect(dirty)).toAlignedRect();
  const QRect pixels = coverHint_->pixels & part;
  if (pixels.isEmpty()) return std::nullopt;
  bool invertible = false;
  const QTransform toRoot = q.worldTransform().inverted(&invertible);
  if (!invertible) return std::nullopt;
  OpaqueCover cover;
  cover.element = coverHint_->element.get();
  for (const Element* up = cover.element->parent; up; up = up->parent) cover.ancestors.push_back(up);
  cover.pixels = pixels;
  const QRectF root = toRoot.mapRect(QRectF(pixels));
  const double x0 = std::ceil(root.left()), y0 = std::ceil(root.top());
  cover.rootArea = Rect(x0, y0, std::max(0.0, std::floor(root.right()) - x0), std::max(0.0, std::floor(root.bottom()) - y0));
  cover.around = QRegion(part) - QRegion(pixels);
  return cover;
}

void ViewHost::paintContent(QPainter& q, const Rect& dirty, const std::vector<Rect>* parts) {
  std::optional<OpaqueCover> cover = coverFor(q, dirty);
  coverNoted_.reset();
  paintLayers(q, dirty, cover ? &*cover : nullptr, parts);
  if (cover) {
    ++coversUsed;
    if (!cover->confirmed || cover->readUnder) {
      // The picture did not lay its copy over those pixels again, or what lies under it read
      // them: it is painted again in full, and one that is read under is not painted around again.
      ++coversMissed;
      if (cover->readUnder) {
        std::erase_if(readUnderCovers_, [](const ElementRef& r) { return !r; });
        readUnderCovers_.push_back(coverHint_->element);
      }
      coverNoted_.reset();
      paintLayers(q, dirty, nullptr, parts);
    }
  }
  // A paint on another device (a test's whole picture beside the window's) leaves the window's hint.
  const bool ownsHint = !coverHint_ || !coverHint_->element || coverHint_->device == q.device();
  if (coverNoted_ && ownsHint) {
    coverNoted_->device = q.device();
    coverNoted_->transform = q.worldTransform();
    coverHint_ = std::move(coverNoted_);
  } else if (coverHint_ && coverHint_->device == q.device() &&
             coverHint_->pixels.intersects(q.worldTransform().mapRect(toQRect(dirty)).toAlignedRect())) {
    // Painted where the picture was without it laying a copy: it is no longer there to paint around.
    coverHint_.reset();
  }
  coverNoted_.reset();
}

void ViewHost::paintLayers(QPainter& q, const Rect& dirty, OpaqueCover* cover, const std::vector<Rect>* parts) {
  q.save();
  q.setRenderHint(QPainter::Antialiasing, true);
  q.setRenderHint(QPainter::TextAntialiasing, true);
  q.setClipRect(toQRect(dirty), Qt::IntersectClip);
  // What this paint may change, in device pixels: what lies under an opaque cover is painted only
  // where that is around it.
  QRegion damagePixels;
  if (parts)
    for (const Rect& r : *parts) damagePixels += q.worldTransform().mapRect(toQRect(r)).toAlignedRect();
  else
    damagePixels = q.worldTransform().mapRect(toQRect(dirty)).toAlignedRect();
  // A widget's painter writes into its window's backing store at the widget's place there; the
  // engine's system clip is in the store's pixels.
  QTransform engineToDevice;
  if (const QTransform redirect = q.worldTransform().inverted() * q.deviceTransform(); redirect.type() <= QTransform::TxScale)
    engineToDevice = redirect.inverted();
  if (const QPaintEngine* engine = q.paintEngine(); engine && !engine->systemClip().isEmpty())
    damagePixels &= engineToDevice.isIdentity() ? engine->systemClip() : engineToDevice.map(engine->systemClip());
  if (cover) cover->around &= damagePixels;
  if (windowBackground) {
    // Laid first, replacing what the rectangle held: content that moved or went leaves no copy.
    // An opaque one is written straight into the window's pixels where it can be, which is the
    // same and spares the painter's clip to a region of many rectangles.
    const QColor colour = windowBackground->toQColor();
    auto lay = [&](const QRectF& r) {
      if (colour.alpha() == 255 && fillStraight(q, r, colour)) return;
      q.save();
      q.setCompositionMode(QPainter::CompositionMode_Source);
      q.fillRect(r, colour);
      q.restore();
    };
    if (cover) {
      q.save();
      q.setWorldTransform(QTransform());
      for (const QRect& r : cover->around) lay(r);
      q.restore();
    } else if (parts) {
      for (const Rect& r : *parts) lay(toQRect(r));
    } else {
      lay(toQRect(dirty));
    }
  }
  const Rect window(0, 0, size_.width, size_.height);
  // Visible is the whole window whatever part is painted, so that kept pictures stay the same.
  Painter p(q, window, now_);
  p.cover = cover;
  bool invertible = false;
  const QTransform toRoot = q.worldTransform().inverted(&invertible);
  if (invertible) p.toRoot = toRoot;
  const bool part = dirty.x > 0 || dirty.y > 0 || dirty.maxX() < window.maxX() || dirty.maxY() < window.maxY();
  if (part) p.damage = &dirty;
  p.damageParts = parts;
  p.rootToDevice = q.worldTransform();
  p.damagePixels = std::move(damagePixels);
  p.engineToDevice = engineToDevice;
  root_->paint(p);
  if (overlay_) {
    Rect f = overlay_->frame;
    q.save();
    QPainterPath path;
    path.addRoundedRect(toQRect(f.insetBy(-1, -1)), 7, 7);
    q.fillPath(path.translated(0, 2), QColor(0, 0, 0, 30));
    q.fillPath(path, QColor(250, 250, 252));
    q.setPen(QPen(QColor(0, 0, 0, 45), 1));
    q.drawPath(path);
    q.restore();
    overlay_->paint(p);
  }
  q.restore();
}

QImage ViewHost::renderImage(double scale, Color background) {
  update();
  QImage img(std::max(1, int(std::ceil(size_.width * scale))), std::max(1, int(std::ceil(size_.height * scale))),
             QImage::Format_ARGB32_Premultiplied);
  img.fill(background.toQColor());
  QPainter q(&img);
  q.scale(scale, scale);
  // The picture's background stands for the window's, whatever the window's host set.
  const std::optional<Color> window = std::exchange(windowBackground, background);
  paint(q, Rect(0, 0, size_.width, size_.height));
  windowBackground = window;
  q.end();
  return img;
}

// ---- input ------------------------------------------------------------------------------------

namespace {
const InputHandlers* handlersOf(const Element& e) { return e.node ? e.node->input() : nullptr; }
bool acceptsPress(Element& e) {
  auto* h = handlersOf(e);
  return h && h->wantsPress() && e.env->isEnabled;
}
bool acceptsHover(Element& e) {
  auto* h = handlersOf(e);
  return h && (h->hover || h->continuousHover || h->cursor || !h->help.empty());
}
bool acceptsScroll(Element& e) {
  auto* h = handlersOf(e);
  return h && h->scroll;
}
bool acceptsMagnify(Element& e) {
  auto* h = handlersOf(e);
  return h && h->magnify;
}
bool acceptsSecondary(Element& e) {
  auto* h = handlersOf(e);
  return h && h->secondaryClick;
}
bool acceptsAny(Element& e) { return handlersOf(e) != nullptr; }
}  // namespace

Element* ViewHost::hitTest(Element& e, Point p, bool (*accept)(Element&)) {
  if (e.hitTestingDisabled || !e.node) return nullptr;
  if (e.node->clipsContent() && !e.frame.contains(p)) return nullptr;
  if (Element* over = e.node->inputOver(e, p); over && accept(*over)) return over;
  for (auto it = e.children.rbegin(); it != e.children.rend(); ++it)
    if (Element* h = hitTest(**it, p, accept)) return h;
  if (accept(e) && e.frame.contains(p)) return &e;
  return nullptr;
}

bool ViewHost::isHovered(const Element* e) const {
  for (auto& h : hovered_)
    if (h.get() == e) return true;
  return false;
}

void ViewHost::setFocus(Element* e) {
  Element* old = focused_.get();
  if (old == e) return;
  focused_ = e ? e->ref() : ElementRef();
  changed();
  notifyNeedsRepaint();
  std::erase_if(focusWatchers_, [](const auto& w) { return !w.first.get(); });
  // Callbacks may change state that registers watchers: walk a copy.
  auto watchers = focusWatchers_;
  for (auto& [ref, changed] : watchers)
    if (ref.get() && focused_.get() == e) changed(e);
}

void ViewHost::watchFocus(Element& watcher, std::function<void(Element*)> changed) {
  for (auto& w : focusWatchers_)
    if (w.first.get() == &watcher) {
      w.second = std::move(changed);
      return;
    }
  focusWatchers_.emplace_back(watcher.ref(), std::move(changed));
}

std::string ViewHost::pasteboard() const { return readPasteboard ? readPasteboard() : localPasteboard_; }
void ViewHost::setPasteboard(const std::string& s) {
  if (writePasteboard) writePasteboard(s);
  else localPasteboard_ = s;
}

void ViewHost::mouseDown(Point p, MouseButton button, EventModifiers, int clickCount) {
  update();
  lastMouse_ = p;
  if (button == MouseButton::right) {
    if (Element* t = hitTest(*root_, p, acceptsSecondary)) handlersOf(*t)->secondaryClick(*t, p);
    update();
    return;
  }
  if (overlay_) {
    Element* hit = hitTest(*overlay_, p, acceptsPress);
    if (!hit && !overlay_->frame.contains(p)) {
      dismissOverlay();
      update();
      return;
    }
    pressed_ = hit ? hit->ref() : ElementRef();
    dragStart_ = p;
    clickCount_ = clickCount;
    if (hit && handlersOf(*hit)->pressDown) handlersOf(*hit)->pressDown(*hit, p);
    update();
    return;
  }
  Element* target = hitTest(*root_, p, acceptsPress);
  // Clicking outside the focused field ends its editing.
  if (Element* f = focused_.get()) {
    bool inside = false;
    for (Element* x = target; x; x = x->parent) inside |= x == f;
    if (!inside) setFocus(nullptr);
  }
  pressed_ = target ? target->ref() : ElementRef();
  dragStart_ = p;
  dragging_ = ElementRef();
  clickCount_ = clickCount;
  simultaneous_.clear();
  for (Element* x = target ? target : hitTest(*root_, p, acceptsAny); x; x = x->parent)
    if (auto* h = handlersOf(*x); h && h->simultaneousDrag) simultaneous_.emplace_back(x->ref(), false);
  followSimultaneous(p, false);
  if (target) {
    auto* h = handlersOf(*target);
    // Focus goes to the focusable view the click landed on: the target, a modifier it wraps,
    // or an enclosing one.
    Element* focus = nullptr;
    for (Element* x = target; x && !focus; x = x->children.size() == 1 ? x->children[0].get() : nullptr)
      if (handlersOf(*x) && handlersOf(*x)->focusable) focus = x;
    for (Element* x = target->parent; x && !focus; x = x->parent)
      if (handlersOf(*x) && handlersOf(*x)->focusable) focus = x;
    if (focus) setFocus(focus);
    if (h->pressDown) h->pressDown(*target, p);
  }
  update();
}

void ViewHost::followSimultaneous(Point p, bool ended) {
  if (!dragStart_) return;
  const double dx = p.x - dragStart_->x, dy = p.y - dragStart_->y;
  auto watchers = simultaneous_;
  for (size_t i = 0; i < watchers.size(); ++i) {
    Element* e = watchers[i].first.get();
    if (!e) continue;
    const DragHandlers& d = *handlersOf(*e)->simultaneousDrag;
    const DragValue value{*dragStart_, p, {dx, dy}};
    if (ended) {
      if (watchers[i].second && d.onEnded) d.onEnded(value);
      continue;
    }
    if (!watchers[i].second && std::hypot(dx, dy) < d.minimumDistance) continue;
    if (i < simultaneous_.size()) simultaneous_[i].second = true;
    if (d.onChanged) d.onChanged(value);
  }
  if (ended) simultaneous_.clear();
}

void ViewHost::mouseDragged(Point p) {
  lastMouse_ = p;
  followSimultaneous(p, false);
  Element* t = pressed_.get();
  if (!t) return;
  auto* h = handlersOf(*t);
  if (h->pressDrag) h->pressDrag(*t, p);
  if (h->drag && dragStart_) {
    double dx = p.x - dragStart_->x, dy = p.y - dragStart_->y;
    if (dragging_ || std::hypot(dx, dy) >= h->drag->minimumDistance) {
      dragging_ = t->ref();
      if (h->drag->onChanged) h->drag->onChanged(DragValue{*dragStart_, p, {dx, dy}});
    }
  }
  update();
}

void ViewHost::mouseUp(Point p) {
  lastMouse_ = p;
  followSimultaneous(p, true);
  Element* t = pressed_.get();
  pressed_ = ElementRef();
  if (!t) {
    dragStart_.reset();
    update();
    return;
  }
  auto* h = handlersOf(*t);
  bool inside = t->frame.contains(p);
  ElementRef ref = t->ref();
  if (h->pressUp) h->pressUp(*t, p, inside);
  if ((t = ref.get()) && dragging_ && h->drag) {
    if (h->drag->onEnded && dragStart_)
      h->drag->onEnded(DragValue{*dragStart_, p, {p.x - dragStart_->x, p.y - dragStart_->y}});
  } else if ((t = ref.get()) && inside && h->tap && t->env->isEnabled && clickCount_ >= h->tapCount &&
             (h->tapCount == 1 || clickCount_ % h->tapCount == 0)) {
    h->tap(*t, p, clickCount_);
  }
  dragging_ = ElementRef();
  dragStart_.reset();
  update();
}

void ViewHost::updateHover(Point p) {
  std::vector<ElementRef> now;
  Element* deepest = overlay_ ? hitTest(*overlay_, p, acceptsAny) : nullptr;
  if (!deepest && !(overlay_ && overlay_->frame.contains(p))) deepest = hitTest(*root_, p, acceptsAny);
  for (Element* e = deepest; e; e = e->parent)
    if (acceptsHover(*e) && e->frame.contains(p) && !e->hitTestingDisabled) now.push_back(e->ref());
  for (auto& old : hovered_) {
    Element* e = old.get();
    if (!e || std::find(now.begin(), now.end(), old) != now.end()) continue;
    auto* h = handlersOf(*e);
    if (h->hover) h->hover(*e, false);
    if ((e = old.get()) && h->continuousHover) h->continuousHover(*e, std::nullopt);
  }
  for (auto& n : now) {
    Element* e = n.get();
    if (!e) continue;
    auto* h = handlersOf(*e);
    bool isNew = std::find(hovered_.begin(), hovered_.end(), n) == hovered_.end();
    if (isNew && h->hover) h->hover(*e, true);
    if ((e = n.get()) && h->continuousHover) h->continuousHover(*e, p);
  }
  hovered_ = std::move(now);
  // Cursor and help text of the innermost element that names one.
  CursorShape cursor = CursorShape::arrow;
  std::string help;
  bool cursorSet = false;
  for (auto& n : hovered_) {
    Element* e = n.get();
    if (!e) continue;
    auto* h = handlersOf(*e);
    if (!cursorSet && h->cursor) { cursor = *h->cursor; cursorSet = true; }
    if (help.empty() && !h->help.empty()) help = h->help;
  }
  if (onCursorChange) onCursorChange(cursor);
  if (onTooltip) onTooltip(help, p);
  tooltip_ = help;
}

void ViewHost::mouseMoved(Point p) {
  update();
  lastMouse_ = p;
  // The pointer takes over from the keyboard's highlight in a menu.
  setOverlayHighlight(nullptr);
  updateHover(p);
  update();
}

void ViewHost::mouseExited() {
  for (auto& old : hovered_) {
    Element* e = old.get();
    if (!e) continue;
    auto* h = handlersOf(*e);
    if (h->hover) h->hover(*e, false);
    if ((e = old.get()) && h->continuousHover) h->continuousHover(*e, std::nullopt);
  }
  hovered_.clear();
  if (onTooltip) onTooltip({}, lastMouse_);
  update();
}

void ViewHost::scrollWheel(Point p, double dx, double dy) {
  update();
  for (Element* e = hitTest(*root_, p, acceptsScroll); e; e = e->parent) {
    if (!acceptsScroll(*e) || !e->frame.contains(p)) continue;
    if (handlersOf(*e)->scroll(*e, dx, dy)) break;
  }
  update();
  // Content moved under the pointer.
  updateHover(p);
  update();
}

void ViewHost::scrollWheel(Point p, const WheelDelta& d) {
  const double line = scrollLineLength * std::max(1, wheelScrollLines);
  scrollWheel(p, d.pointsX + d.notchesX * line, d.pointsY + d.notchesY * line);
}

void ViewHost::magnify(Point p, double scale) {
  update();
  if (Element* e = hitTest(*root_, p, acceptsMagnify)) handlersOf(*e)->magnify(*e, scale);
  update();
}

bool ViewHost::keyDown(const KeyPress& k) {
  update();
  if (overlay_ && k.key == KeyEquivalent::escape) {
    dismissOverlay();
    update();
    return true;
  }
  if (overlay_ && overlayKey(k)) {
    update();
    return true;
  }
  auto runShortcuts = [&](bool commandOnly) {
    Element* match = nullptr;
    root_->visit([&](Element& e) {
      if (match) return;
      auto* h = handlersOf(e);
      if (!h || !h->shortcut || !h->shortcutAction) return;
      bool cmd = has(h->shortcut->second, EventModifiers::command);
      if (commandOnly != cmd) return;
      if (h->shortcut->first == k.key && h->shortcut->second == k.modifiers) match = &e;
    });
    if (match && k.phase != KeyPhase::up) {
      handlersOf(*match)->shortcutAction(*match);
      return true;
    }
    return false;
  };
  bool handled = runShortcuts(true);
  if (!handled) {
    Element* start = focused_.get();
    // A view fading out after its removal takes no more keys: they go to the root content.
    for (Element* x = start; x; x = x->parent)
      if (x->hitTestingDisabled) {
        start = nullptr;
        break;
      }
    if (!start) {
      // Root content focus: the first key handler in tree order.
      root_->visit([&](Element& e) {
        if (!start && handlersOf(e) && handlersOf(e)->key && !handlersOf(e)->keyNeedsFocus) start = &e;
      });
    }
    std::vector<ElementRef> chain;
    // Handlers on modifiers inside the focused view come first (innermost first), then ancestors.
    std::vector<Element*> inner;
    Element* explicitFocus = start == focused_.get() ? start : nullptr;
    for (Element* x = explicitFocus && explicitFocus->children.size() == 1 ? explicitFocus->children[0].get() : nullptr; x;
         x = x->children.size() == 1 ? x->children[0].get() : nullptr)
      if (handlersOf(*x) && handlersOf(*x)->key && !handlersOf(*x)->keyBelowFocus) inner.push_back(x);
    for (auto it = inner.rbegin(); it != inner.rend(); ++it) chain.push_back((*it)->ref());
    // A scroll view around the root content's handler does not hold the focus: it is asked with
    // the others after the chain.
    for (Element* e = start; e; e = e->parent)
      if (handlersOf(*e) && handlersOf(*e)->key && (explicitFocus || !handlersOf(*e)->keyBelowFocus)) chain.push_back(e->ref());
    for (auto& r : chain) {
      Element* e = r.get();
      if (!e) continue;
      if (handlersOf(*e)->key(*e, k) == KeyResult::handled) { handled = true; break; }
    }
  }
  if (!handled) handled = runShortcuts(false);
  if (!handled) handled = keyBelowFocus(k);
  update();
  return handled;
}

bool ViewHost::keyBelowFocus(const KeyPress& k) {
  Element* scope = focused_.get();
  for (Element* x = scope; x; x = x->parent)
    if (x->hitTestingDisabled) scope = nullptr;
  // With nothing focused, a menu or popover on show is the root content.
  if (!scope) scope = overlay_ ? overlay_.get() : root_.get();
  // Largest first, in tree order among equals.
  struct Taker {
    double area;
    size_t order;
    ElementRef element;
  };
  std::vector<Taker> takers;
  for (auto& c : scope->children)
    c->visit([&](Element& e) {
      auto* h = handlersOf(e);
      if (h && h->key && h->keyBelowFocus && !e.hitTestingDisabled && !e.frame.isEmpty())
        takers.push_back({e.frame.width * e.frame.height, takers.size(), e.ref()});
    });
  std::sort(takers.begin(), takers.end(), [](const Taker& a, const Taker& b) {
    return a.area != b.area ? a.area > b.area : a.order < b.order;
  });
  for (auto& t : takers)
    if (Element* e = t.element.get(); e && handlersOf(*e)->key(*e, k) == KeyResult::handled) return true;
  return false;
}

void ViewHost::setOverlayHighlight(Element* e) {
  Element* old = overlayHighlight_.get();
  if (old == e) return;
  overlayHighlight_ = e ? e->ref() : ElementRef();
  if (old && !isHovered(old))
    if (auto* h = handlersOf(*old); h && h->hover) h->hover(*old, false);
  if (e)
    if (auto* h = handlersOf(*e); h && h->hover) h->hover(*e, true);
}

bool ViewHost::overlayKey(const KeyPress& k) {
  // A field inside the overlay (a popover's form) gets its keys as usual.
  for (Element* f = focused_.get(); f; f = f->parent)
    if (f == overlay_.get()) return false;
  bool down = k.key == KeyEquivalent::downArrow, up = k.key == KeyEquivalent::upArrow;
  bool pick = k.key == KeyEquivalent::returnKey || k.key == KeyEquivalent::space;
  if (!down && !up && !pick) return false;
  if (k.phase == KeyPhase::up) return true;
  std::vector<Element*> items;
  overlay_->visit([&](Element& e) {
    auto* h = handlersOf(e);
    if (h && h->tap && e.env->isEnabled && !e.hitTestingDisabled) items.push_back(&e);
  });
  if (items.empty()) return true;
  // Start from the keyboard's highlight, else from the item under the pointer.
  Element* current = overlayHighlight_.get();
  if (!current)
    for (auto& h : hovered_)
      if (std::find(items.begin(), items.end(), h.get()) != items.end()) current = h.get();
  auto at = std::find(items.begin(), items.end(), current);
  if (pick) {
    if (at == items.end()) return true;
    Element* e = *at;
    setOverlayHighlight(nullptr);
    handlersOf(*e)->tap(*e, e->frame.center(), 1);
    return true;
  }
  size_t i;
  if (at == items.end()) i = down ? 0 : items.size() - 1;
  else i = down ? std::min(items.size() - 1, size_t(at - items.begin()) + 1) : size_t(std::max<ptrdiff_t>(0, at - items.begin() - 1));
  setOverlayHighlight(items[i]);
  return true;
}

void ViewHost::keyUp(const KeyPress& k) {
  KeyPress up = k;
  up.phase = KeyPhase::up;
  if (Element* f = focused_.get(); f && handlersOf(*f) && handlersOf(*f)->key) handlersOf(*f)->key(*f, up);
  update();
}

}  // namespace platform::ui
