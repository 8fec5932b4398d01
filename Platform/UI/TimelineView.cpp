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
  // The entry to show at `now`, after `shown` was shown.
  double entryTime(double now, double shown) const {
    if (schedule.interval <= 0) return now;
    if (schedule.kind == TimelineSchedule::Kind::animation) {
      // A clock that went back starts afresh.
      if (shown < 0 || now < shown || now - shown >= schedule.interval - 1e-9) return now;
      return shown;
    }
    return std::floor(now / schedule.interval + 1e-9) * schedule.interval;
  }
  void rebuild(Element& el) const {
    auto& s = el.slotAs<TimelineSlot>();
    s.shownTime = entryTime(el.host.now(), s.shownTime);
    el.reconcileSingle(content(s.shownTime));
  }
  void update(Element& el) const override {
    auto& s = el.slotAs<TimelineSlot>();
    if (!s.registered) {
      s.registered = true;
      // Keeps frames coming while it is on show; what it draws follows the clock.
      animationStarted(el, infinity, AnimationReach::content);
    }
    rebuild(el);
  }
  // When the entry after `shown` is due: frames before it need no layout for this timeline. A
  // hair early, as entryTime rounds: a clock summed from frame steps reaches an entry's time a
  // rounding error short of it, and that frame must show the entry rather than wait one more.
  double nextEntry(double shown) const {
    if (schedule.interval <= 0) return 0;  // every frame
    if (schedule.kind == TimelineSchedule::Kind::animation) return shown + schedule.interval - 1e-9;
    return (std::floor(shown / schedule.interval + 1e-9) + 1) * schedule.interval - 1e-9;
  }
  void place(Element& el, const Rect& r) const override {
    auto& s = el.slotAs<TimelineSlot>();
    if (entryTime(el.host.now(), s.shownTime) != s.shownTime) {
      rebuild(el);
      el.children[0]->clearLayoutCache();
      // A text that grows ("59s" to "1m 0s") needs the room its parent gave the old one.
      if (!el.measuresAsBefore()) el.host.sizeChangedWithin(el);
    }
    layoutDueAt(el, nextEntry(s.shownTime));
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
