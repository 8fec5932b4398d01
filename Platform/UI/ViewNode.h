#pragma once
// The node behind a View value: immutable, shared, and asked by the persistent element tree to
// reconcile children, measure, place, paint and name itself for tests.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Geometry.h"

namespace platform::ui {

class Element;
class Painter;
class View;
struct InputHandlers;
struct AccessibilityInfo;
struct Transition;

// A unique address per node type, used to tell whether an element can be reused.
template <class T>
const void* kindOf() {
  static const char tag = 0;
  return &tag;
}

inline uint64_t hashCombine(uint64_t a, uint64_t b) {
  return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

// One child after expansion of ForEach and groups: the view and its identity among its siblings.
struct FlatChild;

class ViewNode {
 public:
  virtual ~ViewNode() = default;
  virtual const void* kind() const = 0;
  // An explicit identity (`.id(...)`, a branch of a condition); 0 when none.
  virtual uint64_t explicitId() const { return 0; }
  // True for nodes that stand for several siblings (ForEach, Group).
  virtual bool isMulti() const { return false; }
  virtual size_t multiCount() const { return 0; }
  virtual View multiChild(size_t i) const;
  virtual uint64_t multiKey(size_t i) const { return i; }

  // Brings the element's children in line with this node's description.
  virtual void update(Element& el) const;
  virtual Size sizeThatFits(Element& el, ProposedSize p) const;
  virtual void place(Element& el, const Rect& r) const;
  virtual void paint(Element& el, Painter& p) const;
  // Distances from the top of a view of size `s` to its first and last text baselines.
  virtual std::optional<double> firstBaseline(Element& el, Size s) const;
  virtual std::optional<double> lastBaseline(Element& el, Size s) const;
  virtual double layoutPriority() const { return 0; }
  virtual bool isSpacer() const { return false; }
  virtual std::optional<double> spacerMinLength() const { return std::nullopt; }
  // Text a test can find ("findText"); empty when the node shows none.
  virtual std::string text() const { return {}; }
  // What the laid-out element draws of its text when that is not all of it (an ellipsis put in,
  // lines left out by a line limit); nothing when it draws its text whole.
  virtual std::optional<std::string> drawnCutText(Element&) const { return std::nullopt; }
  // The laid-out element's lines joined by "|" when one of them ends inside a word (a word wider
  // than its line, broken where the text offers no break); nothing otherwise. Asked by a layout
  // check only: it looks for break opportunities each time.
  virtual std::optional<std::string> brokenInsideWordText(Element&) const { return std::nullopt; }
  // Whether the texts inside lie over other texts on purpose (a text on a badge, a tooltip), so a
  // layout check leaves their overlaps alone.
  virtual bool laysOverOnPurpose() const { return false; }
  // Whether the texts inside may be drawn cut where they do not fit (an identifier, a name in a
  // list), so a layout check leaves their ellipses alone.
  virtual bool cutsOnPurpose() const { return false; }
  // Whether this node (rather than only its children) takes part in hit testing for taps.
  virtual bool blocksHitTesting() const { return false; }
  // The transition this node plays when its view leaves the tree, if any.
  virtual const Transition* removalTransition() const { return nullptr; }
  // Whether points outside this node's frame miss its children too (clips, scroll views).
  virtual bool clipsContent() const { return false; }
  // Whether that clip is a viewport its content scrolls through (what it cuts, a scroll brings in).
  virtual bool scrollsContent() const { return false; }
  // An element of this node's own, laid over its content, that takes the pointer at `p` ahead of
  // the content (a scroll view's bar); nullptr where there is none.
  virtual Element* inputOver(Element&, Point) const { return nullptr; }
  // Along which axes it scrolls: what its viewport cuts across the other axis no scroll brings in.
  virtual bool scrollsHorizontally() const { return scrollsContent(); }
  virtual bool scrollsVertically() const { return scrollsContent(); }
  // Whether its place adds a viewport (ViewHost::viewports) for its content to be placed in.
  virtual bool placesContentInViewport() const { return false; }
  virtual const char* debugName() const { return "View"; }
  // The opacity this node applies to its content when painted at `time` (tests read it).
  virtual double paintOpacity(Element&, double) const { return 1; }
  // Input handlers and accessibility properties this node attaches to its element.
  virtual const InputHandlers* input() const { return nullptr; }
  virtual const AccessibilityInfo* accessibility() const { return nullptr; }
  // Whether this node paints itself (its children aside) as `shown`, a node of the same kind, did
  // in the same element, frame and environment: a description built again with the same values.
  // Nodes that draw nothing of their own say so whatever their values.
  virtual bool paintsLike(const ViewNode& /*shown*/) const { return false; }
  // Whether paintsLike answers for the whole subtree (a key from the caller that stands for all it
  // shows): then the nodes under it are not compared, only their frames and states.
  virtual bool keysContent() const { return false; }
  // How far outside its frame this node itself draws (shadows, blurs), in points.
  virtual double paintReach(const Element&) const { return 0; }
  // Where this node and everything under it paint at most, for its element placed at `frame`
  // (a clip's or scroll view's frame, a layer effect's ink): what changes under it is painted
  // again only there. Nothing for a node that sets no such bound.
  virtual std::optional<Rect> paintArea(const Rect& frame) const {
    return clipsContent() ? std::optional<Rect>(frame) : std::nullopt;
  }
  // Where this node and everything under it draw, in its own coordinates, when that is a few thin
  // parts of its frame (InkParts.h): a change under it is painted again over those parts alone.
  virtual const std::vector<Rect>* inkParts() const { return nullptr; }
  // Whether what this node draws depends on the pixels of its content (a shadow of its silhouette,
  // a blur, a colour effect): a change anywhere under it changes all of it.
  virtual bool paintsFromContent() const { return false; }
  // For a node that paints from its content only near it (a glow around its ink): how far, in
  // points, a change under it spreads in what it paints, so that the change is painted again that
  // far around it rather than everywhere. Nothing where any change under it changes all of it.
  virtual std::optional<double> contentChangeReach() const { return std::nullopt; }
  // The style of a node that only fills its frame (a colour as a view), else nullptr.
  virtual const ShapeStyle* flatFill() const { return nullptr; }
  // Whether this node paints all of its frame in an opaque colour (a panel's background): what
  // was painted there before it does not show (a layout check asks).
  virtual bool fillsFrameOpaquely() const { return false; }
};

}  // namespace platform::ui
