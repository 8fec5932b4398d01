#pragma once
// The persistent tree behind the views on show. An element lives while its view keeps its
// identity (structural place, kind and explicit id); it keeps view-local state, layout results
// (frames in root coordinates), interaction state and running animations.
#include <QTransform>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Environment.h"
#include "Platform/UI/View.h"

namespace platform::ui {

class ViewHost;

// Per-node persistent data (component state, scroll offset, editing state...).
class ElementSlot {
 public:
  virtual ~ElementSlot() = default;
};

class Element;
// A weak reference to an element: empty once the element is gone.
class ElementRef {
 public:
  ElementRef() = default;
  explicit ElementRef(std::shared_ptr<Element*> p) : p_(std::move(p)) {}
  Element* get() const { return p_ ? *p_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ElementRef& o) const { return get() == o.get(); }

 private:
  std::shared_ptr<Element*> p_;
};

struct FlatChild {
  View view;
  uint64_t key = 0;
};

class Element {
 public:
  Element(ViewHost& host, Element* parent);
  ~Element();
  // Elements come and go by the thousand per frame: they reuse freed blocks.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  ViewHost& host;
  Element* parent;
  std::shared_ptr<const ViewNode> node;
  EnvPtr env;
  std::vector<std::unique_ptr<Element>> children;
  uint64_t key = 0;
  int depth = 0;
  std::optional<Axis> stackAxis;  // the axis of the stack this element sits in, if any
  Rect frame;                     // in root coordinates
  std::unique_ptr<ElementSlot> slot;

  // Applies a new description; skips the subtree when nothing changed.
  void update(const View& v, EnvPtr env);
  Size measure(ProposedSize p);
  // The latest proposal that this element answered with `s`, if it is still cached: containers
  // place their children as they measured them for it, as the parent offered that proposal.
  std::optional<ProposedSize> proposalFor(Size s) const;
  void place(const Rect& r);
  void paint(Painter& p);
  // Paints as paint() does, with no regard for an opaque picture over it.
  void paintInPlace(Painter& p);
  void invalidateLayout();
  // Measures again, afresh, for every proposal it answered and still keeps; whether every answer
  // stays as it was (content that changed without a new description: a clock's next entry).
  bool measuresAsBefore();
  void clearLayoutCache() { cacheCount_ = cacheNext_ = 0; }

  // What layout passes left in the element, set aside while a paint check lays the tree out afresh
  // and put back after it, so that the window's own frames go on as they were.
  struct KeptLayout;
  KeptLayout keptLayout() const;
  void restoreLayout(const KeptLayout& kept);

  ElementRef ref();
  template <class S, class... A>
  S& slotAs(A&&... a) {
    if (!slot) slot = std::make_unique<S>(std::forward<A>(a)...);
    return static_cast<S&>(*slot);
  }

  // Child reconciliation helpers used by nodes.
  void reconcileChildren(const std::vector<View>& views);
  void reconcileFlat(std::vector<FlatChild>& flat);
  void reconcileSingle(const View& v);
  void reconcileSingle(const View& v, EnvPtr childEnv);
  static void flatten(const std::vector<View>& views, std::vector<FlatChild>& out);
  Element* child(size_t i) const { return i < children.size() ? children[i].get() : nullptr; }

  // Walks this element and its descendants depth first, parents before children.
  template <class F>
  void visit(F&& f) {
    f(*this);
    for (auto& c : children) c->visit(f);
  }

  // What the window shows of this element: its node, environment and frame when last painted or
  // counted as repainted, and the transform from its coordinates to the root's it was painted
  // through. The host compares it with the element after each frame to find what changed.
  struct Shown {
    std::shared_ptr<const ViewNode> node;
    EnvPtr env;
    Rect frame;
    QTransform toRoot;
    Rect bounds;  // of the element and its descendants as shown, in root coordinates
    std::uint64_t children = 0;  // which children, in which order
    bool valid = false;
  };
  Shown shown;
  // Set when something the element paints changed without a new node or frame (a scroll offset,
  // an animation running in it).
  bool repaint = false;
  // Whether this element or one under it got a new node, frame or children, or is to be painted
  // again, since the host last compared them with what was shown: the others are not walked.
  // Set on an element, it is set on its ancestors too.
  bool changedSinceShown = true;
  void noteChanged() {
    for (Element* e = this; e && !e->changedSinceShown; e = e->parent) e->changedSinceShown = true;
  }

  // Set by modifiers that change hit testing for the subtree.
  bool hitTestingDisabled = false;

  // Children that left the tree and still play their removal transition (painted, not laid out
  // or hit).
  struct Leaving {
    std::unique_ptr<Element> element;
    double start;
    Animation animation;
    Transition transition;
  };
  std::vector<Leaving> leaving;
  void retire(std::unique_ptr<Element> gone);

 private:
  // A proposal as the bits of two doubles (NaN for an unspecified axis), so a lookup is four
  // integer compares; entries past cacheCount_ are never read and stay uninitialised.
  struct CacheEntry {
    uint64_t width, height;
    double sizeWidth, sizeHeight;
  };
  static uint64_t encode(std::optional<double> v);
  static std::optional<double> decode(uint64_t bits);
  CacheEntry cache_[12];
  int cacheCount_ = 0;
  int cacheNext_ = 0;
  std::shared_ptr<Element*> self_;
};

struct Element::KeptLayout {
  Rect frame;
  Shown shown;
  bool changedSinceShown = false;
  CacheEntry cache[12];
  int cacheCount = 0;
  int cacheNext = 0;
};

}  // namespace platform::ui
