// What a frame changed on screen. After each frame the element tree is compared with what was
// shown of it: an element with another node, environment or frame, one that leaves or arrives, one
// whose animation moved with the clock and one whose pointer, focus or press state changed is
// painted again over its frames of before and after, grown by how far it draws outside them. What
// cannot be told (a presented menu, a removal transition, an animation without an element, a
// request from outside) is the whole window.
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "Platform/UI/AnimatedElements.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/ViewHost.h"
#include "Platform/UI/ViewNode.h"

namespace platform::ui {

namespace {

// Antialiased edges, strokes centred on a frame and glyphs that overhang their line.
constexpr double kMargin = 4;
// More rectangles than this are merged: each is a walk over the tree when painted.
constexpr size_t kMaxRects = 8;

Rect shownRect(const QTransform& toRoot, const Rect& frame, double pad) {
  const QRectF r = toRoot.mapRect(QRectF(frame.x - pad, frame.y - pad, frame.width + 2 * pad, frame.height + 2 * pad));
  return Rect(r.x(), r.y(), r.width(), r.height());
}

double area(const Rect& r) { return r.isEmpty() ? 0 : r.width * r.height; }

double reachOf(const Element& e, const std::shared_ptr<const ViewNode>& node) { return node ? node->paintReach(e) : 0; }

// Where `node` at `frame` paints at most, in root coordinates (a point more for antialiased
// edges), kept within `clip`: what paints there changes nothing outside it.
std::optional<Rect> areaOf(const std::shared_ptr<const ViewNode>& node, const QTransform& toRoot, const Rect& frame,
                           const std::optional<Rect>& clip) {
  std::optional<Rect> area = node ? node->paintArea(frame) : std::nullopt;
  if (!area) return clip;
  const Rect r = shownRect(toRoot, *area, 1);
  return clip ? r.intersected(*clip) : r;
}

Rect clipped(const Rect& r, const std::optional<Rect>& clip) { return clip ? r.intersected(*clip) : r; }

// Whether `later` paints after `earlier`'s own node: inside it, or after the branch that holds it
// under the element both lie in (children paint in their order).
bool paintsAfter(const Element& later, const Element& earlier) {
  std::vector<const Element*> earlierUp;
  for (const Element* e = &earlier; e; e = e->parent) earlierUp.push_back(e);
  const Element* below = nullptr;
  for (const Element* e = &later; e; below = e, e = e->parent) {
    const auto at = std::find(earlierUp.begin(), earlierUp.end(), e);
    if (at == earlierUp.end()) continue;
    if (at == earlierUp.begin()) return e != &later;  // `later` lies inside `earlier`
    if (!below) return false;                          // `later` holds `earlier`: painted before it
    const Element* branch = *(at - 1);
    for (const auto& c : e->children) {
      if (c.get() == branch) return true;
      if (c.get() == below) return false;
    }
    return false;
  }
  return false;
}

std::uint64_t childrenOf(const Element& e) {
  std::uint64_t h = e.children.size();
  for (const auto& c : e.children) h = hashCombine(h, reinterpret_cast<std::uintptr_t>(c.get()));
  return h;
}

// Whether `e` paints itself as it was shown: the same frame, children and environment, and a node
// that paints as the one shown (the same one, or one built again with the same values).
// Under a keyed part (`keyed`) only frames and children are compared.
bool shownAsIs(const Element& e, bool keyed) {
  const Element::Shown& s = e.shown;
  if (!s.valid || !(s.frame == e.frame)) return false;
  if (keyed) return s.children == childrenOf(e);
  if (s.node != e.node && !(s.node && s.node->kind() == e.node->kind() && e.node->paintsLike(*s.node))) return false;
  if (s.env != e.env && !(s.env && e.env && *s.env == *e.env)) return false;
  return s.children == childrenOf(e);
}

// The parts a node confines its drawing to, at `frame`, in root coordinates.
template <class F>
void forEachInkPart(const ViewNode& node, const QTransform& toRoot, const Rect& frame, F&& f) {
  for (const Rect& part : *node.inkParts()) f(shownRect(toRoot, part.offsetBy(frame.x, frame.y), 0));
}

}  // namespace

Rect ViewHost::dirtyRect() const {
  Rect r;
  for (const Rect& d : damage_) r = r.united(d);
  return r;
}

void ViewHost::addDamage(const Rect& changed) {
  if (wholeDamage_ || quietDamage_ > 0) return;
  Rect r = changed;
  for (auto s = spreads_.rbegin(); s != spreads_.rend() && !r.isEmpty(); ++s)
    r = clipped(r.insetBy(-s->reach, -s->reach), s->within);
  const Rect window(0, 0, size_.width, size_.height);
  // On whole points, so that at whole pixel ratios the clip falls on whole device pixels.
  const double x0 = std::floor(r.x), y0 = std::floor(r.y);
  Rect d = Rect(x0, y0, std::ceil(r.maxX()) - x0, std::ceil(r.maxY()) - y0).intersected(window);
  if (d.isEmpty()) return;
  // Under a shadow or glow of its content the change also shows in that, painted behind it all.
  if (walkDamage_) walkDamage_->push_back({spreads_.empty() ? damageSource_ : nullptr, d});
  needsRepaint_ = true;
  // Merged with every rectangle it covers or meets so that the two together paint no more than
  // each on its own, again while the merge meets more: a thin line's run and its bend stay apart
  // (where they overlap is painted twice, the same pixels).
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < damage_.size(); ++i) {
      const Rect& o = damage_[i];
      if (!d.contains(o) && !(o.intersects(d) && area(o.united(d)) <= area(o) + area(d))) continue;
      d = d.united(damage_[i]);
      damage_.erase(damage_.begin() + std::ptrdiff_t(i));
      merged = true;
      break;
    }
  }
  damage_.push_back(d);
  while (damage_.size() > kMaxRects) {
    // The pair whose union adds the least area.
    size_t bi = 0, bj = 1;
    double best = -1;
    for (size_t i = 0; i < damage_.size(); ++i)
      for (size_t j = i + 1; j < damage_.size(); ++j) {
        const double extra = area(damage_[i].united(damage_[j])) - area(damage_[i]) - area(damage_[j]);
        if (best < 0 || extra < best) best = extra, bi = i, bj = j;
      }
    damage_[bi] = damage_[bi].united(damage_[bj]);
    damage_.erase(damage_.begin() + std::ptrdiff_t(bj));
  }
  double total = 0;
  for (const Rect& x : damage_) total += area(x);
  if (total > 0.7 * area(window)) setNeedsRepaint();
}

void ViewHost::setNeedsRepaint(Element& e) {
  e.repaint = true;
  e.noteChanged();
  changed();
  notifyNeedsRepaint();
}

void ViewHost::uncovered(const Element& e) {
  if (destroying_ || !e.shown.valid) return;
  damageSource_ = nullptr;
  addDamage(shownRect(e.shown.toRoot, e.shown.frame, kMargin + reachOf(e, e.shown.node)));
  changed();
}

void ViewHost::painted(const Rect& dirty) {
  const Rect window(0, 0, size_.width, size_.height);
  if (dirty.contains(window)) {
    wholeDamage_ = false;
    damage_.clear();
  } else if (!wholeDamage_) {
    // What `dirty` leaves of each rectangle (a window paints a region in bands).
    std::vector<Rect> left;
    for (const Rect& d : damage_) {
      const Rect cut = d.intersected(dirty);
      if (cut.isEmpty()) {
        left.push_back(d);
        continue;
      }
      for (const Rect& piece : {Rect(d.x, d.y, d.width, cut.y - d.y), Rect(d.x, cut.maxY(), d.width, d.maxY() - cut.maxY()),
                                Rect(d.x, cut.y, cut.x - d.x, cut.height), Rect(cut.maxX(), cut.y, d.maxX() - cut.maxX(), cut.height)})
        if (!piece.isEmpty()) left.push_back(piece);
    }
    damage_ = std::move(left);
  }
  needsRepaint_ = wholeDamage_ || !damage_.empty();
}

void ViewHost::painted(const std::vector<Rect>& shown) {
  for (const Rect& r : shown) painted(r);
  if (shown.empty()) needsRepaint_ = wholeDamage_ || !damage_.empty();
}

void ViewHost::findDamage() {
  findDamage_ = false;
  if (overlay_ || shownOverlay_ || unnotedAnimation_) setNeedsRepaint();
  shownOverlay_ = overlay_ != nullptr;
  unnotedAnimation_ = false;
  for (auto& r : animatedSince_)
    if (Element* e = r.get()) {
      e->repaint = true;
      e->noteChanged();
    }
  animatedSince_.clear();
  auto mark = [](const ElementRef& r) {
    if (Element* e = r.get()) {
      e->repaint = true;
      e->noteChanged();
    }
  };
  if (!(hovered_ == shownHovered_)) {
    for (auto& h : shownHovered_)
      if (std::find(hovered_.begin(), hovered_.end(), h) == hovered_.end()) mark(h);
    for (auto& h : hovered_)
      if (std::find(shownHovered_.begin(), shownHovered_.end(), h) == shownHovered_.end()) mark(h);
    shownHovered_ = hovered_;
  }
  for (auto [now, shown] : {std::pair{&focused_, &shownFocused_}, std::pair{&pressed_, &shownPressed_},
                            std::pair{&dragging_, &shownDragging_}}) {
    if (*now == *shown) continue;
    mark(*now);
    mark(*shown);
    *shown = *now;
  }
  // Damage from before the walk has no known source.
  std::vector<SourcedDamage> changed;
  for (const Rect& d : damage_) changed.push_back({nullptr, d});
  walkDamage_ = &changed;
  if (root_->node) damageWalk(*root_, QTransform(), false, std::nullopt);
  if (overlay_ && overlay_->node) damageWalk(*overlay_, QTransform(), false, std::nullopt);
  walkDamage_ = nullptr;
  damageSource_ = nullptr;
  spreadThroughBackdrops(std::move(changed));
}

void ViewHost::noteBackdropReader(Element& e, const Rect& frame, double reach) {
  std::erase_if(backdropReaders_, [&](const BackdropReader& r) { return !r.element || r.element.get() == &e; });
  backdropReaders_.push_back({e.ref(), frame, reach});
}

void ViewHost::spreadThroughBackdrops(std::vector<SourcedDamage> changed) {
  // A change behind one reader may lie behind another through it: a few rounds, each only while
  // something grew.
  for (int round = 0; round < 4 && !wholeDamage_ && !changed.empty(); ++round) {
    std::vector<SourcedDamage> carriedNow;
    for (const BackdropReader& reader : backdropReaders_) {
      const Element* r = reader.element.get();
      if (!r) continue;
      const Rect read = reader.frame.insetBy(-reader.reach, -reader.reach);
      for (const SourcedDamage& d : changed) {
        // What paints over the reader changes nothing it reads.
        if (!d.rect.intersects(read) || (d.source && paintsAfter(*d.source, *r))) continue;
        const Rect carried = d.rect.insetBy(-reader.reach, -reader.reach).intersected(reader.frame);
        if (carried.isEmpty() || std::any_of(damage_.begin(), damage_.end(), [&](const Rect& o) { return o.contains(carried); }))
          continue;
        addDamage(carried);
        carriedNow.push_back({nullptr, carried});
      }
    }
    changed = std::move(carriedNow);
  }
}

bool ViewHost::damageWalk(Element& e, const QTransform& parentToRoot, bool keyed, const std::optional<Rect>& clip) {
  // Nothing under it changed since it was compared: it shows as it was.
  if (!e.changedSinceShown && e.shown.valid) return false;
  e.changedSinceShown = false;
  if (!e.leaving.empty()) setNeedsRepaint();
  Element::Shown& s = e.shown;
  if (e.repaint || !shownAsIs(e, keyed)) {
    damageSubtree(e, parentToRoot, clip);
    return true;
  }
  if (s.node != e.node) s.node = e.node;
  if (s.env != e.env) s.env = e.env;
  keyed = keyed || e.node->keysContent();
  bool below = false;
  Rect bounds = shownRect(s.toRoot, e.frame, kMargin + reachOf(e, e.node));
  const std::optional<Rect> inner = areaOf(e.node, s.toRoot, e.frame, clip);
  // A shadow or an effect of the content changes with anything under it: all of it, or, for a
  // glow, as far around the change as it spreads.
  const bool fromContent = e.node->paintsFromContent();
  const std::optional<double> spread = fromContent ? e.node->contentChangeReach() : std::nullopt;
  if (spread) spreads_.push_back({*spread * std::hypot(s.toRoot.m11(), s.toRoot.m12()), inner});
  // What changes under a node that draws only in its parts is painted again there.
  const bool parts = e.node->inkParts() != nullptr;
  quietDamage_ += parts;
  for (auto& c : e.children) {
    below |= damageWalk(*c, s.toRoot, keyed, inner);
    bounds = bounds.united(c->shown.bounds);
  }
  quietDamage_ -= parts;
  damageSource_ = &e;
  if (parts && below) forEachInkPart(*e.node, s.toRoot, e.frame, [&](const Rect& r) { addDamage(clipped(r, inner)); });
  if (spread) spreads_.pop_back();
  s.bounds = bounds;
  if (below && fromContent && !spread) damageSubtree(e, parentToRoot, clip);
  return below;
}

void ViewHost::damageSubtree(Element& e, const QTransform& parentToRoot, const std::optional<Rect>& clip) {
  e.changedSinceShown = false;
  if (!e.leaving.empty()) setNeedsRepaint();
  e.repaint = false;
  Element::Shown& s = e.shown;
  const double reach = reachOf(e, e.node);
  // What it painted, and what it paints now, stay inside the areas it painted and paints in.
  std::optional<Rect> before;
  // A node that draws only in its parts changes only there, with all under it.
  const bool partsBefore = s.valid && s.node && s.node->inkParts();
  const bool partsNow = e.node->inkParts() != nullptr;
  damageSource_ = &e;
  if (s.valid) {
    before = areaOf(s.node, s.toRoot, s.frame, clip);
    if (partsBefore) forEachInkPart(*s.node, s.toRoot, s.frame, [&](const Rect& r) { addDamage(clipped(r, before)); });
    else if (!e.node->isSpacer()) addDamage(clipped(shownRect(s.toRoot, s.frame, kMargin + std::max(reach, reachOf(e, s.node))), before));
  }
  // An element not shown yet is painted through its parent's transform, until it is painted.
  const QTransform toRoot = s.valid ? s.toRoot : parentToRoot;
  Rect bounds = shownRect(toRoot, e.frame, kMargin + reach);
  const std::optional<Rect> now = areaOf(e.node, toRoot, e.frame, clip);
  // A spacer draws nothing where it is.
  damageSource_ = &e;
  if (partsNow) forEachInkPart(*e.node, toRoot, e.frame, [&](const Rect& r) { addDamage(clipped(r, now)); });
  else if (!e.node->isSpacer()) addDamage(clipped(bounds, now));
  // Its children painted and paint inside the areas of before and of now.
  std::optional<Rect> inner = now;
  if (s.valid) inner = before && now ? std::optional<Rect>(before->united(*now)) : std::nullopt;
  s.node = e.node;
  s.env = e.env;
  s.frame = e.frame;
  s.toRoot = toRoot;
  s.children = childrenOf(e);
  s.valid = true;
  quietDamage_ += partsNow;
  for (auto& c : e.children) {
    damageSubtree(*c, toRoot, inner);
    bounds = bounds.united(c->shown.bounds);
  }
  quietDamage_ -= partsNow;
  s.bounds = bounds;
}

void ViewHost::paintDirty(QPainter& painter) {
  const std::vector<Rect> region = damage_;
  for (const Rect& r : region) paint(painter, r);
}

void ViewHost::paintDirty(QImage& window, double scale) {
  if (damage_.empty() || !window.paintEngine()) return;
  // In whole points, as a window's update region is (paintParts grows the parts so too).
  const std::vector<Rect> parts = damage_;
  QRegion region;
  for (const Rect& r : parts) region += QRectF(r.x, r.y, r.width, r.height).toAlignedRect();
  std::vector<Rect> shown;
  for (const QRect& r : region) shown.emplace_back(r.x(), r.y(), r.width(), r.height());
  // The clip a window's painter is given for its update region: the engine's, under the painter's.
  QPaintEngine* engine = window.paintEngine();
  engine->setSystemClip(QTransform::fromScale(scale, scale).map(region));
  {
    QPainter q(&window);
    q.scale(scale, scale);
    paintParts(q, parts, shown);
  }
  engine->setSystemClip(QRegion());
}

}  // namespace platform::ui
