#include "Platform/UI/Element.h"
#include "Platform/UI/AnimatedElements.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "Platform/UI/OpaqueCover.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/ViewHost.h"

namespace platform::ui {

Element::Element(ViewHost& h, Element* p) : host(h), parent(p), depth(p ? p->depth + 1 : 0) {
  if (p) p->noteChanged();
}

Element::~Element() {
  // What it showed is uncovered.
  if (shown.valid) host.uncovered(*this);
  if (parent) parent->noteChanged();
  // Children go first, so their disappear actions run before their parent's.
  children.clear();
  slot.reset();
  if (self_) *self_ = nullptr;
}

ElementRef Element::ref() {
  if (!self_) self_ = std::make_shared<Element*>(this);
  return ElementRef(self_);
}

void Element::update(const View& v, EnvPtr e) {
  // Only an unchanged node needs the (deep) environment comparison to skip its subtree.
  if (node && node == v.node() && (env == e || (env && e && *env == *e))) return;
  node = v.node();
  env = std::move(e);
  noteChanged();
  clearLayoutCache();
  node->update(*this);
}

namespace {
// Freed element blocks, per thread (elements live on the main thread), chained through the blocks
// themselves. Plain thread-local values need no destructor, so elements freed late at exit still
// find the list.
struct FreeBlock {
  FreeBlock* next;
};
thread_local FreeBlock* freeBlocks = nullptr;
thread_local size_t freeCount = 0;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolElements = false;  // let the sanitizer see every element's life
#else
constexpr bool kPoolElements = true;
#endif
constexpr uint64_t kUnspecified = 0x7ff8dead0000beefULL;  // a NaN no arithmetic produces
}  // namespace

void* Element::operator new(size_t size) {
  if (kPoolElements && size == sizeof(Element) && freeBlocks) {
    FreeBlock* b = freeBlocks;
    freeBlocks = b->next;
    --freeCount;
    return b;
  }
  return ::operator new(size);
}

void Element::operator delete(void* p, size_t size) {
  if (kPoolElements && size == sizeof(Element) && freeCount < 65536) {
    auto* b = static_cast<FreeBlock*>(p);
    b->next = freeBlocks;
    freeBlocks = b;
    ++freeCount;
    return;
  }
  ::operator delete(p);
}

uint64_t Element::encode(std::optional<double> v) {
  if (!v) return kUnspecified;
  double d = *v == 0 ? 0.0 : *v;  // -0 and 0 are the same offer
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

std::optional<double> Element::decode(uint64_t b) {
  if (b == kUnspecified) return std::nullopt;
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

Size Element::measure(ProposedSize p) {
  const uint64_t w = encode(p.width), h = encode(p.height);
  for (int i = 0; i < cacheCount_; ++i)
    if (cache_[i].width == w && cache_[i].height == h) return {cache_[i].sizeWidth, cache_[i].sizeHeight};
  Size s = node->sizeThatFits(*this, p);
  constexpr int capacity = int(sizeof(cache_) / sizeof(cache_[0]));
  cache_[cacheNext_] = {w, h, s.width, s.height};
  cacheNext_ = (cacheNext_ + 1) % capacity;
  if (cacheCount_ < capacity) ++cacheCount_;
  return s;
}

std::optional<ProposedSize> Element::proposalFor(Size s) const {
  constexpr int capacity = int(sizeof(cache_) / sizeof(cache_[0]));
  for (int k = 1; k <= cacheCount_; ++k) {
    const CacheEntry& e = cache_[(cacheNext_ - k + capacity) % capacity];
    if (e.sizeWidth == s.width && e.sizeHeight == s.height) return ProposedSize(decode(e.width), decode(e.height));
  }
  return std::nullopt;
}

bool Element::measuresAsBefore() {
  constexpr int capacity = int(sizeof(cache_) / sizeof(cache_[0]));
  CacheEntry before[capacity];
  const int count = cacheCount_;
  // Oldest first, so the cache keeps its order.
  for (int k = count; k >= 1; --k) before[count - k] = cache_[(cacheNext_ - k + capacity) % capacity];
  clearLayoutCache();
  bool same = true;
  for (int i = 0; i < count; ++i) {
    const Size s = measure(ProposedSize(decode(before[i].width), decode(before[i].height)));
    if (s.width != before[i].sizeWidth || s.height != before[i].sizeHeight) same = false;
  }
  return same;
}

void Element::place(const Rect& r) {
  const Rect before = frame;
  node->place(*this, r);
  if (!(frame == before)) noteChanged();
}

void Element::paint(Painter& p) {
  // Painted before an opaque picture that will lay its copy over part of it: only the rest of it
  // is painted, and nothing when all it shows lies under the picture.
  if (p.cover && !p.underCover && p.cover->paintsBelow(*this)) {
    const Rect& b = shown.bounds;
    const Rect& under = p.cover->rootArea;
    if (shown.valid && !b.isEmpty() && under.x <= b.x && under.y <= b.y && under.maxX() >= b.maxX() && under.maxY() >= b.maxY())
      return;
    // What of it is painted, one rectangle at a time: a clip of one rectangle keeps the straight
    // fills and copies, and what shows none of that rectangle is skipped.
    // A cover is only found where the walk has its way back to root coordinates (`toRoot`, the
    // inverse of `rootToDevice`).
    const QRegion left = shown.valid ? p.cover->around.intersected(p.rootToDevice.mapRect(toQRect(b)).toAlignedRect()) : p.cover->around;
    p.underCover = true;
    for (const QRect& r : left) {
      const QRectF part = p.toRoot->mapRect(QRectF(r));
      p.withinPart(Rect(part.x(), part.y(), part.width(), part.height()), [&] { paintInPlace(p); });
    }
    p.underCover = false;
    return;
  }
  paintInPlace(p);
}

void Element::paintInPlace(Painter& p) {
  if (p.toRoot) shown.toRoot = p.q.worldTransform() * *p.toRoot;
  node->paint(*this, p);
  if (leaving.empty()) return;
  // Still leaving: compared again after the next frame.
  noteChanged();
  std::erase_if(leaving, [&](const Leaving& l) { return l.animation.isFinished(p.time - l.start); });
  for (auto& l : leaving) {
    double amount = std::clamp(l.animation.progress(p.time - l.start), 0.0, 1.0);
    Rect f = l.element->frame;
    auto fx = transitionEffect(l.transition, false, amount, f.size());
    if (fx.opacity <= 0.001) continue;
    p.q.save();
    p.q.setOpacity(p.q.opacity() * fx.opacity);
    p.q.translate(fx.dx, fx.dy);
    if (fx.scale != 1) {
      const double ax = f.x + f.width * fx.anchor.x, ay = f.y + f.height * fx.anchor.y;
      p.q.translate(ax, ay);
      p.q.scale(fx.scale, fx.scale);
      p.q.translate(-ax, -ay);
    }
    l.element->paint(p);
    p.q.restore();
  }
}

Element::KeptLayout Element::keptLayout() const {
  KeptLayout kept{frame, shown, changedSinceShown, {}, cacheCount_, cacheNext_};
  std::copy(cache_, cache_ + cacheCount_, kept.cache);
  return kept;
}

void Element::restoreLayout(const KeptLayout& kept) {
  frame = kept.frame;
  shown = kept.shown;
  changedSinceShown = kept.changedSinceShown;
  std::copy(kept.cache, kept.cache + kept.cacheCount, cache_);
  cacheCount_ = kept.cacheCount;
  cacheNext_ = kept.cacheNext;
}

void Element::invalidateLayout() {
  for (Element* e = this; e; e = e->parent) e->clearLayoutCache();
  host.setNeedsLayout();
}

void Element::flatten(const std::vector<View>& views, std::vector<FlatChild>& out) {
  for (size_t i = 0; i < views.size(); ++i) {
    const auto& n = views[i].node();
    if (n->isMulti()) {
      size_t count = n->multiCount();
      for (size_t j = 0; j < count; ++j) {
        View c = n->multiChild(j);
        if (c.node()->isMulti()) {
          std::vector<FlatChild> inner;
          flatten({c}, inner);
          for (auto& f : inner) out.push_back({f.view, hashCombine(hashCombine(i, n->multiKey(j)), f.key)});
        } else {
          out.push_back({c, hashCombine(hashCombine(i + 1, n->multiKey(j)), 0x51)});
        }
      }
    } else {
      out.push_back({views[i], i});
    }
  }
}

void Element::reconcileChildren(const std::vector<View>& views) {
  std::vector<FlatChild> flat;
  flat.reserve(views.size());
  flatten(views, flat);
  reconcileFlat(flat);
}

void Element::reconcileFlat(std::vector<FlatChild>& flat) {
  for (auto& f : flat) {
    const auto& n = f.view.node();
    f.key = hashCombine(hashCombine(f.key, reinterpret_cast<uintptr_t>(n->kind())), n->explicitId());
  }
  std::vector<std::unique_ptr<Element>> old = std::move(children);
  children.clear();
  children.reserve(flat.size());
  auto take = [&](uint64_t k, size_t hint) -> std::unique_ptr<Element> {
    if (hint < old.size() && old[hint] && old[hint]->key == k) return std::move(old[hint]);
    for (auto& o : old)
      if (o && o->key == k) return std::move(o);
    return nullptr;
  };
  if (old.size() > 32) {
    // Many children: index them instead of scanning.
    std::unordered_map<uint64_t, size_t> index;
    for (size_t i = 0; i < old.size(); ++i) index.emplace(old[i]->key, i);
    for (size_t i = 0; i < flat.size(); ++i) {
      std::unique_ptr<Element> e;
      auto it = index.find(flat[i].key);
      if (it != index.end() && old[it->second]) e = std::move(old[it->second]);
      if (!e) { e = std::make_unique<Element>(host, this); e->key = flat[i].key; }
      children.push_back(std::move(e));
    }
  } else {
    for (size_t i = 0; i < flat.size(); ++i) {
      auto e = take(flat[i].key, i);
      if (!e) { e = std::make_unique<Element>(host, this); e->key = flat[i].key; }
      children.push_back(std::move(e));
    }
  }
  for (auto& o : old)
    if (o) retire(std::move(o));
  old.clear();
  for (size_t i = 0; i < flat.size(); ++i) children[i]->update(flat[i].view, env);
}

void Element::retire(std::unique_ptr<Element> gone) {
  // The transition may sit on the view itself or just inside a branch or wrapper.
  const Transition* t = nullptr;
  Element* x = gone.get();
  for (int depth = 0; x && !t && depth < 4; ++depth) {
    t = x->node ? x->node->removalTransition() : nullptr;
    x = x->children.size() == 1 ? x->children[0].get() : nullptr;
  }
  if (!t) return;  // destroyed here
  std::optional<Animation> a = t->animation ? t->animation : currentTransactionAnimation();
  if (!a || gone->env->reduceMotion || a->repeatCount < 0) return;
  double now = host.now();
  animationStarted(*this, now + a->totalDuration(), AnimationReach::paint);
  gone->hitTestingDisabled = true;
  leaving.push_back({std::move(gone), now, *a, *t});
}

void Element::reconcileSingle(const View& v) { reconcileSingle(v, env); }

void Element::reconcileSingle(const View& v, EnvPtr childEnv) {
  const auto& n = v.node();
  uint64_t k = hashCombine(hashCombine(0, reinterpret_cast<uintptr_t>(n->kind())), n->explicitId());
  if (children.size() != 1 || children[0]->key != k) {
    for (auto& c : children) retire(std::move(c));
    children.clear();
    children.push_back(std::make_unique<Element>(host, this));
    children[0]->key = k;
  }
  children[0]->update(v, std::move(childEnv));
}

QRectF toQRect(const Rect& r) { return QRectF(r.x, r.y, r.width, r.height); }

void Painter::paintChild(Element& child) {
  // Painting a part of the window: what shows none of it is skipped.
  if (damage && child.shown.valid && !child.shown.bounds.intersects(*damage)) return;
  if (cull) {
    Rect f = child.frame;
    constexpr double margin = 64;
    Rect grown(f.x - margin, f.y - margin, f.width + 2 * margin, f.height + 2 * margin);
    if (!grown.intersects(visible)) return;
  }
  if (!damageParts || !child.shown.valid) return child.paint(*this);
  const Rect* only = nullptr;
  int meets = 0;
  for (const Rect& r : *damageParts) {
    if (!child.shown.bounds.intersects(r)) continue;
    only = &r;
    if (++meets > 1) break;
  }
  if (meets == 0) return;
  if (meets > 1) return child.paint(*this);
  // It shows only one of the rectangles: it and all under it are painted within that one.
  withinPart(*only, [&] { child.paint(*this); });
}

OpaqueCover* Painter::reachCover(const Element& el) {
  if (!cover || underCover || cover->element != &el) return nullptr;
  cover->passed = true;
  return cover;
}

void Painter::noteOpaqueFill(Element& el, const QRegion& laidOnEngine) {
  if (!toRoot || underCover || laidOnEngine.isEmpty()) return;
  const QRegion laid = engineToDevice.isIdentity() ? laidOnEngine : engineToDevice.map(laidOnEngine);
  const QRect covered = laid.boundingRect();
  if (damagePixels.intersected(covered).subtracted(laid).isEmpty()) el.host.noteOpaqueCover(el, covered);
  // It covered again every pixel of the frame before's that this paint changes.
  if (cover && cover->element == &el && damagePixels.intersected(cover->pixels).subtracted(laid).isEmpty()) cover->confirmed = true;
}

void Painter::eachDamagePart(const Rect& area, const std::function<void()>& draw) {
  // Without the way back to root coordinates, once over all the parts.
  if (!damageParts || !toRoot) return draw();
  const QRectF a = (q.worldTransform() * *toRoot).mapRect(toQRect(area));
  // With the pixel its antialiased edge reaches past it, at any scale.
  const Rect inRoot = Rect(a.x(), a.y(), a.width(), a.height()).insetBy(-1, -1);
  for (const Rect& r : *damageParts)
    if (r.intersects(inRoot)) withinPart(r, draw);
}

void Painter::withinPart(const Rect& part, const std::function<void()>& draw) {
  const Rect* const whole = std::exchange(damage, &part);
  const std::vector<Rect>* const parts = std::exchange(damageParts, nullptr);
  q.save();
  const QTransform world = q.worldTransform();
  q.setWorldTransform(rootToDevice);
  q.setClipRect(toQRect(part), Qt::IntersectClip);
  q.setWorldTransform(world);
  draw();
  q.restore();
  damage = whole;
  damageParts = parts;
}

}  // namespace platform::ui
