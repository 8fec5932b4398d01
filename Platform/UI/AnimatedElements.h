#pragma once
// Which elements run animations. Most animations change only what their node paints (opacity,
// scale, colours, trims, transitions, a spinner): their frames need a new paint but no new
// layout, and a kept picture needs to paint afresh only when one runs under it. Offsets and
// matched frames move what is placed, so they need layout on every frame.
//
// Nodes report their animations here instead of to ViewHost::animationStarted alone; the host
// then lays out again on animated frames only while an animation that moves layout runs, or
// one that was reported to it without an element. A timeline's entries change only what it lays
// out inside its own frame: its frames place that element again, not the whole tree.
#include <vector>

#include "Platform/UI/Element.h"

namespace platform::ui {

class ViewHost;

// `content`: what the element lays out inside its own frame, given the same rectangle (a
// timeline's entries); its node's place keeps the element's frame as the rectangle it is given.
enum class AnimationReach { paint, layout, content };

// Tells `el`'s host that an animation runs until `end` (its clock; 0 for none), as
// ViewHost::animationStarted does, and notes it for `el`.
void animationStarted(Element& el, double end, AnimationReach reach);

// Whether an animation noted for `root` or an element under it runs at `now`.
bool animatesWithin(const Element& root, double now);

// Whether an animation that moves layout (or what an element lays out inside its frame), noted
// for `root` or an element under it, runs at `now`.
bool layoutAnimatesWithin(const Element& root, double now);

// Whether an animation that moves layout runs at `now` on `host`, whose animations end at
// `animationsEnd`, and asks for layout in the frame at `frameTime`: a noted layout animation not
// waiting for a later time (layoutDueAt), or an animation the host heard of without a note.
bool layoutAnimates(const ViewHost& host, double now, double animationsEnd, double frameTime);

// kEndlessAnimationFrameInterval: Animation.h.

// When `host`, whose animations end at `animationsEnd`, next needs a frame for its animations:
// `now` while one that ends changes what is painted on every frame (or was heard of without a
// note), else the soonest of the next whole multiple of kEndlessAnimationFrameInterval while an
// endless one paints (the times a periodic timeline of that interval shows its entries, so that a
// pulse and a timeline beside it share their frames) and the time a layout animation asks for
// layout again (a timeline's next entry).
double nextAnimationFrame(const ViewHost& host, double now, double animationsEnd);

// Tells that `el`'s layout animation moves nothing before `time`: frames before it lay nothing out
// for it (a timeline between its entries). Its next layout asks again. For a content animation,
// the host's viewports as they are now (`el` being placed) are kept to place it again in.
void layoutDueAt(const Element& el, double time);

// The elements whose content animation asks to be placed again in the frame at `frameTime`, each
// with the viewports of the scroll views around it when it was last placed.
struct ContentPlacement {
  ElementRef element;
  std::vector<Rect> viewports;
};
std::vector<ContentPlacement> contentPlacementsDue(const ViewHost& host, double now, double animationsEnd,
                                                   double frameTime);

// When `host`'s animations end, given the end it heard of: the latest end among noted animations
// whose element is still there (0 for none), or `animationsEnd` itself where the host heard of an
// animation without a note. A page left with its endless pulses then holds no more frames.
double liveAnimationsEnd(const ViewHost& host, double now, double animationsEnd);

// The elements with a noted animation that changes what they paint (not where they are placed,
// which moves their frames) and runs at `now`, and whether `host`, whose animations
// end at `animationsEnd`, heard of one without a note (then nothing tells where it paints).
// For the frame at `frameTime`: an endless one is among them only on the first frame in each
// kEndlessAnimationFrameInterval step, so a timeline's frames between its steps (a glow that
// ticks beside a pulse) do not paint it again.
struct RunningAnimations {
  std::vector<Element*> elements;
  bool unnoted = false;
};
RunningAnimations runningAnimations(const ViewHost& host, double now, double animationsEnd, double frameTime);

// Drops what was noted for a host that goes away.
void forgetAnimations(const ViewHost& host);

}  // namespace platform::ui
