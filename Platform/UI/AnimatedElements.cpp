#include "Platform/UI/AnimatedElements.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Platform/UI/ViewHost.h"

namespace platform::ui {

namespace {

struct Noted {
  ElementRef element;
  double end = 0;
  AnimationReach reach = AnimationReach::paint;
  double layoutDue = 0;  // layout and content animations: no layout is asked for before this time
  double paintedStep = -1;  // endless paint animations: the frame step they were last painted in
  std::vector<Rect> viewports;  // content animations: where the element was last placed
};

bool laysOut(AnimationReach r) { return r != AnimationReach::paint; }

struct HostAnimations {
  std::vector<Noted> running;
  // The latest end the host heard of with a note: of every note, kept or dropped, until
  // liveAnimationsEnd lowers it (and the host's own end with it) to that of the notes still kept.
  double latestEnd = 0;
  // The animated elements and their ancestors at `ancestorsAt`, while no note came since: every
  // kept picture of a frame asks, so the walks up the tree are made once per frame.
  std::unordered_set<const Element*> ancestors;
  std::optional<double> ancestorsAt;
  // Whether notes came or went since the set was made: an animation that runs on only extends
  // its note, and the set stays as it is from frame to frame.
  bool stale = true;
};

// Elements and hosts live on the main thread.
std::unordered_map<const ViewHost*, HostAnimations>& table() {
  thread_local std::unordered_map<const ViewHost*, HostAnimations> hosts;
  return hosts;
}

// Drops the notes of animations that ended by `now` or whose element is gone.
void prune(HostAnimations& a, double now) {
  if (std::erase_if(a.running, [now](const Noted& n) { return n.end <= now || !n.element; }) > 0) a.stale = true;
}

}  // namespace

void animationStarted(Element& el, double end, AnimationReach reach) {
  el.host.animationStarted(end);
  if (!(end > 0)) return;
  auto& a = table()[&el.host];
  a.latestEnd = std::max(a.latestEnd, end);
  ElementRef ref = el.ref();
  for (auto& n : a.running) {
    if (n.element == ref && n.reach == reach) {
      n.end = std::max(n.end, end);
      return;
    }
  }
  if (a.running.size() > 64) prune(a, el.host.now());
  a.running.push_back({std::move(ref), end, reach});
  a.ancestorsAt.reset();
  a.stale = true;
}

bool animatesWithin(const Element& root, double now) {
  auto it = table().find(&root.host);
  if (it == table().end()) return false;
  auto& a = it->second;
  if (a.ancestorsAt != now) {
    prune(a, now);
    if (a.stale) {
      a.ancestors.clear();
      for (const auto& n : a.running) {
        for (const Element* e = n.element.get(); e && a.ancestors.insert(e).second; e = e->parent) {
        }
      }
      a.stale = false;
    }
    a.ancestorsAt = now;
  }
  return a.ancestors.contains(&root);
}

bool layoutAnimatesWithin(const Element& root, double now) {
  auto it = table().find(&root.host);
  if (it == table().end()) return false;
  auto& a = it->second;
  prune(a, now);
  for (const auto& n : a.running) {
    if (!laysOut(n.reach)) continue;
    for (const Element* e = n.element.get(); e; e = e->parent)
      if (e == &root) return true;
  }
  return false;
}

namespace {

// `host`'s notes, pruned at `now`, where they account for the animations it heard of (ending at
// `animationsEnd`); nothing where it has no notes or heard of an animation without one.
HostAnimations* notedAnimations(const ViewHost& host, double now, double animationsEnd) {
  auto it = table().find(&host);
  if (it == table().end()) return nullptr;
  auto& a = it->second;
  if (animationsEnd > a.latestEnd) return nullptr;  // heard of without a note
  prune(a, now);
  return &a;
}

}  // namespace

bool layoutAnimates(const ViewHost& host, double now, double animationsEnd, double frameTime) {
  HostAnimations* a = notedAnimations(host, now, animationsEnd);
  if (!a) return animationsEnd > now;
  return std::any_of(a->running.begin(), a->running.end(), [frameTime](const Noted& n) {
    return n.reach == AnimationReach::layout && n.layoutDue <= frameTime;
  });
}

double nextAnimationFrame(const ViewHost& host, double now, double animationsEnd) {
  if (!(animationsEnd > now)) return now;
  HostAnimations* a = notedAnimations(host, now, animationsEnd);
  // Heard of without a note, or no note left (the next frame finds that out and lets the clock
  // stop): a frame now.
  if (!a || a->running.empty()) return now;
  double due = animationsEnd;
  for (const auto& n : a->running) {
    if (laysOut(n.reach)) {
      due = std::min(due, n.layoutDue);
    } else if (std::isinf(n.end)) {
      // A hair early, as a timeline's entries: a clock summed from frame steps falls a rounding
      // error short of a multiple.
      due = std::min(due, endlessStepStart(now) + kEndlessAnimationFrameInterval - 1e-9);
    } else {
      return now;
    }
  }
  return std::max(now, due);
}

void layoutDueAt(const Element& el, double time) {
  auto it = table().find(&el.host);
  if (it == table().end()) return;
  for (auto& n : it->second.running) {
    if (!laysOut(n.reach) || n.element.get() != &el) continue;
    n.layoutDue = time;
    if (n.reach == AnimationReach::content) n.viewports = el.host.viewports;
  }
}

std::vector<ContentPlacement> contentPlacementsDue(const ViewHost& host, double now, double animationsEnd,
                                                   double frameTime) {
  std::vector<ContentPlacement> out;
  HostAnimations* a = notedAnimations(host, now, animationsEnd);
  if (!a) return out;
  for (const auto& n : a->running)
    if (n.reach == AnimationReach::content && n.layoutDue <= frameTime && n.element) out.push_back({n.element, n.viewports});
  return out;
}

double liveAnimationsEnd(const ViewHost& host, double now, double animationsEnd) {
  HostAnimations* a = notedAnimations(host, now, animationsEnd);
  if (!a) return animationsEnd;
  double end = 0;
  for (const auto& n : a->running) end = std::max(end, n.end);
  a->latestEnd = end;
  return std::min(end, animationsEnd);
}

RunningAnimations runningAnimations(const ViewHost& host, double now, double animationsEnd, double frameTime) {
  RunningAnimations out;
  if (!(animationsEnd > now)) return out;
  auto it = table().find(&host);
  if (it == table().end()) {
    out.unnoted = true;
    return out;
  }
  auto& a = it->second;
  out.unnoted = animationsEnd > a.latestEnd;
  const double step = endlessStepStart(frameTime);
  for (auto& n : a.running) {
    if (!(n.end > now) || n.reach != AnimationReach::paint) continue;
    Element* e = n.element.get();
    if (!e) continue;
    if (std::isinf(n.end)) {
      if (n.paintedStep == step) continue;
      n.paintedStep = step;
    }
    out.elements.push_back(e);
  }
  return out;
}

void forgetAnimations(const ViewHost& host) { table().erase(&host); }

}  // namespace platform::ui
