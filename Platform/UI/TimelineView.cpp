#include "Platform/UI/TimelineView.h"
#include "Platform/UI/AnimatedElements.h"

#include <cmath>

#include "Platform/UI/Nodes.h"

namespace platform::ui {

namespace {
struct TimelineSlot : ElementSlot {
  double shownTime = -1;
  bool registered = false;
};

class TimelineNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  TimelineNode(TimelineSchedule s, std::function<View(double)> c) : schedule(s), content(std::move(c)) {}
  const void* kind() const override { return kindOf<TimelineNode>(); }
  double entryTime(double now) const {
    if (schedule.kind == TimelineSchedule::Kind::animation || schedule.interval <= 0) return now;
    return std::floor(now / schedule.interval + 1e-9) * schedule.interval;
  }
  void rebuild(Element& el) const {
    auto& s = el.slotAs<TimelineSlot>();
    s.shownTime = entryTime(el.host.now());
    el.reconcileSingle(content(s.shownTime));
  }
  void update(Element& el) const override {
    auto& s = el.slotAs<TimelineSlot>();
    if (!s.registered) {
      s.registered = true;
      // Keeps frames coming while it is on show; what it draws follows the clock.
      animationStarted(el, infinity, AnimationReach::layout);
    }
    rebuild(el);
  }
  void place(Element& el, const Rect& r) const override {
    auto& s = el.slotAs<TimelineSlot>();
    if (entryTime(el.host.now()) != s.shownTime) {
      rebuild(el);
      el.children[0]->clearLayoutCache();
    }
    el.frame = r;
    Size c = el.children[0]->measure(r.size());
    el.children[0]->place(Rect(alignedOrigin(r, c, Alignment::center()), c));
  }
  TimelineSchedule schedule;
  std::function<View(double)> content;
};
}  // namespace

View TimelineView(TimelineSchedule schedule, std::function<View(double)> content) {
  return View(std::make_shared<TimelineNode>(schedule, std::move(content)));
}

}  // namespace platform::ui
