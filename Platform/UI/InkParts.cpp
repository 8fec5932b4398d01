/*
 * Wraps a view in a node that hands out its rectangles through an overridden virtual.
 */
#include "Platform/UI/InkParts.h"

#include "Platform/UI/Nodes.h"

namespace platform::ui {

namespace {

class InkPartsNode : public KindedModifier<InkPartsNode> {
 public:
  InkPartsNode(View c, std::vector<Rect> p) : KindedModifier(std::move(c)), parts(std::move(p)) {}
  // Points into this node, so it is valid only while the node lives.
  const std::vector<Rect>* inkParts() const override { return &parts; }
  // `shown` must be an InkPartsNode; the same rectangles in another order compare as different.
  bool paintsLike(const ViewNode& shown) const override { return static_cast<const InkPartsNode&>(shown).parts == parts; }
  const char* debugName() const override { return "InkParts"; }
  std::vector<Rect> parts;
};

}  // namespace

View inkParts(View content, std::vector<Rect> parts) { return content.wrapped<InkPartsNode>(std::move(parts)); }

}  // namespace platform::ui
