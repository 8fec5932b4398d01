#pragma once
// ViewHost shows a root view at a size: it keeps the element tree, re-renders dirty components
// on the next frame, lays out, paints and dispatches input.
//
// Contract with the window host (Platform/Host):
//   - construct a ViewHost with the root view and the window's content size; call resize() on
//     every size change;
//   - forward Qt events as they come: mouseDown/mouseDragged/mouseUp/mouseMoved/mouseExited,
//     scrollWheel (a WheelDelta: notches of a wheel or points of a touchpad, positive values show
//     content further down; set wheelScrollLines from the desktop's setting), magnify, keyDown /
//     keyUp (KeyPress with the key, its text and modifiers); coordinates are in points from the
//     content's top-left corner;
//   - drive frames: when onNeedsRepaint fires, schedule a frame; on the frame, call
//     advanceFrame(seconds on a monotonic clock), then have the rectangles of dirtyRegion()
//     painted with paint(painter, rect), every pixel of each from the windowBackground the host
//     sets (its backing store keeps the rest; an exposed rectangle is painted the same way), so
//     nothing of an earlier frame stays inside one; keep a frame timer running while
//     needsFrame(), asleep until nextFrameTime(). A frame where nothing changed has an empty
//     region and paints nothing.
//   - optional hooks: onCursorChange (set the widget cursor), onTooltip (show or hide help text),
//     readPasteboard / writePasteboard (the clipboard), setReduceMotion (accessibility setting).
//   - the host gives the root content key focus when its window opens: keys go to the focused
//     element, else to the first key handler of the tree, and propagate to ancestors while ignored.
//
// Symbols and effects come from Platform/UI/Symbols (symbols::lookup / imageSize / paint) and
// Platform/UI/Effects (effects::apply over rendered content, effects::filled over flat fills).
#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Environment.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/OpaqueCover.h"
#include "Platform/UI/View.h"

class QPainter;

namespace platform::ui {

class ViewHost {
 public:
  ViewHost(View root, Size size, EnvironmentValues environment = {});
  ~ViewHost();
  ViewHost(const ViewHost&) = delete;
  ViewHost& operator=(const ViewHost&) = delete;

  void setRoot(View root);
  void resize(Size size);
  Size size() const { return size_; }
  void setEnvironment(EnvironmentValues env);
  const EnvironmentValues& environment() const { return *env_; }
  void setReduceMotion(bool on);

  // Frames. advanceFrame renders what is dirty, advances animations to `seconds` and lays out.
  bool needsFrame() const;
  // While needsFrame(), when the next frame is due on the frame clock: now() for work waiting or
  // an animation that changes every frame, later while only timelines wait for their next entry.
  double nextFrameTime() const;
  void advanceFrame(double seconds);
  // Renders and lays out without moving the clock.
  void update();
  double now() const { return now_; }
  // What may look different from what was painted: a few rectangles in root coordinates (the
  // whole window when unsure), and their bounds. Painting a rectangle takes it off.
  const std::vector<Rect>& dirtyRegion() const { return damage_; }
  Rect dirtyRect() const;
  // Paints `dirty` (root coordinates) afresh, clipped to it, from windowBackground up when there
  // is one, else over what the device holds there.
  void paint(QPainter& painter, const Rect& dirty);
  // The same where the device lets only `shown` (root coordinates) of `dirty` through, as a
  // window's clip to its update region does: only that part is taken off the damage, so what
  // changed in the rest is painted on a later pass.
  void paint(QPainter& painter, const Rect& dirty, const std::vector<Rect>& shown);
  // Paints each of `parts` (root coordinates, grown to whole points) afresh in one walk over the
  // tree, the painter letting only `shown` of them through (a window's update region, whose bands
  // the parts join): a view is painted once however many of them it shows.
  void paintParts(QPainter& painter, const std::vector<Rect>& parts, const std::vector<Rect>& shown);
  // Paints every rectangle of dirtyRegion().
  void paintDirty(QPainter& painter);
  // Paints dirtyRegion() into a window's picture (`scale` pixels a point) as the window does: in one
  // walk, the picture's own painting clipped to the region as a window's is to its update region.
  void paintDirty(QImage& window, double scale = 1);
  QImage renderImage(double scale = 1, Color background = Color::white());
  // Paints the whole window as it stands onto another device, leaving everything a paint hands on
  // to the window's next ones (damage, the kept frame, opaque-cover hints) as it was: a paint check
  // compares it with what the window's own partial paints left.
  void paintWholeAside(QPainter& painter);
  // The same, from a tree laid out afresh as it stands (every measure asked again, none of the
  // window's frames taken as they are) and with every kept, keyed and cached picture made anew for
  // this paint alone: a layout the window kept after what it shows outgrew it paints otherwise
  // here. The window's frames and pictures are put back afterwards.
  void paintFreshAside(QPainter& painter);
  // What paints at `p` (root coordinates): the three front-most views there, each as the
  // components from the root down to it and its frame, "Root > Page > Row > Text (12,40 80x16),
  // over ..." (a wash laid over a whole page would hide what lies under it).
  std::string viewsAt(Point p) const;
  // While paintWholeAside paints: kept pictures are laid where the window's own paints left them
  // and made or forgotten nowhere, so what that paint draws is what the window's last paints drew.
  bool isPaintingAside() const { return paintingAside_; }
  // While paintFreshAside paints (isPaintingAside too): pictures are neither laid nor kept, each
  // drawn from its content as if for the first time.
  bool isPaintingFresh() const { return paintingFresh_; }

  // Input, in root coordinates.
  void mouseDown(Point p, MouseButton button = MouseButton::left, EventModifiers m = EventModifiers::none,
                 int clickCount = 1);
  void mouseDragged(Point p);
  void mouseUp(Point p);
  void mouseMoved(Point p);
  void mouseExited();
  // Moves the scroll views under `p` by points (the innermost that can move first).
  void scrollWheel(Point p, double dx, double dy);
  // A wheel notch moves wheelScrollLines lines of scrollLineLength; touchpad points move as given.
  void scrollWheel(Point p, const WheelDelta& d);
  int wheelScrollLines = 3;
  void magnify(Point p, double scale);
  bool keyDown(const KeyPress& key);
  void keyUp(const KeyPress& key);

  std::function<void()> onNeedsRepaint;
  std::function<void(CursorShape)> onCursorChange;
  std::function<void(const std::string& text, Point at)> onTooltip;
  std::function<std::string()> readPasteboard;
  std::function<void(const std::string&)> writePasteboard;

  Element* rootElement() const { return root_.get(); }

  // A layer above the content (menus, pickers): laid out at its ideal size with its top-left
  // corner at `at` (kept inside the window). A click outside it dismisses it.
  void presentOverlay(View v, Point at, std::function<void()> onDismiss = {});
  void dismissOverlay();
  Element* overlayElement() const { return overlay_.get(); }

  // Used by elements and nodes.
  void markDirty(Element& componentElement);
  void setNeedsLayout();
  // `e`, placed in the frame it had (a timeline's next entry), now answers its proposals otherwise
  // (its text grew): after this layout, the nearest element around it whose answers stay as they
  // were is placed again in its own frame, so the parents that sized it for the old content size
  // it again, and nothing else is laid out. Call it while `e` is placed (the viewports are kept).
  void sizeChangedWithin(Element& e);
  // Everything is painted again on the next frame.
  void setNeedsRepaint();
  // `e` is painted again on the next frame (it shows something new without a new node or frame).
  void setNeedsRepaint(Element& e);
  // An element that was shown leaves the tree: what it covered is painted again.
  void uncovered(const Element& e);
  // What the paint under way leaves of `area` (root coordinates) is painted on the next frame.
  void paintAgainAfter(const Rect& area) { addDamage(area); }
  // `e` blurs what lies behind its `frame` (root coordinates) up to `reach` around it, as it was
  // just painted for the window: a change behind it within that reach is painted again in its
  // frame as far as the blur carries it.
  void noteBackdropReader(Element& e, const Rect& frame, double reach);
  // An opaque kept picture laid its copy over `pixels` of the device being painted for the window.
  void noteOpaqueCover(Element& e, const QRect& pixels);
  bool isRendering() const { return rendering_; }
  void defer(std::function<void()> f);  // runs after the current render
  void animationStarted(double endTime);
  void foreverAnimation(int delta) { foreverAnimations_ += delta; }
  std::optional<Animation> currentAnimation() const;
  // Viewports of enclosing scroll views while placing (root coordinates).
  std::vector<Rect> viewports;
  Rect currentViewport() const { return viewports.empty() ? Rect(0, 0, size_.width, size_.height) : viewports.back(); }
  Element* focused() const { return focused_.get(); }
  void setFocus(Element* e);
  // Called with the newly focused element (or none) after every focus change, while `watcher`
  // lives; registering the same element again replaces its callback.
  void watchFocus(Element& watcher, std::function<void(Element* focused)> changed);
  Element* pressed() const { return pressed_.get(); }
  bool isHovered(const Element* e) const;
  std::string pasteboard() const;
  void setPasteboard(const std::string& s);
  double displayScale = 1;
  // What a window shows where the content paints nothing (around a root smaller than the
  // window, under its clear parts, past its edge in a backing store wider than the view), so that
  // nothing of an earlier frame shows there. Unset for a picture composed over something else.
  std::optional<Color> windowBackground;
  // Last frames of views with a matched-geometry id, so a new one can start where the old one was.
  std::unordered_map<std::string, Rect> matchedFrames;
  const std::string& tooltip() const { return tooltip_; }

 private:
  struct DirtyEntry {
    ElementRef element;
    std::optional<Animation> animation;
  };
  void renderDirty();
  void layout();
  // Measures the root and the overlay for the window's size and places them.
  void placeWholeTree();
  // Places again, in their own frames, the elements whose content alone moves this frame (a
  // timeline's next entry), when nothing else asks for layout.
  void placeContentAgain();
  // Lays out the whole tree.
  void placeWhole();
  // Places again what sizeChangedWithin asked for; asks for a whole layout when the root's size
  // changes.
  void placeResizedAgain();
  // Compares the tree with what was shown and adds what differs to the damage.
  void findDamage();
  // `clip`: where the elements walked paint at most (root coordinates), when something bounds it.
  bool damageWalk(Element& e, const QTransform& parentToRoot, bool keyed, const std::optional<Rect>& clip);
  void damageSubtree(Element& e, const QTransform& parentToRoot, const std::optional<Rect>& clip);
  void addDamage(const Rect& r);
  void changed() { findDamage_ = true; }
  // Takes off the damage what `dirty` covers.
  void painted(const Rect& dirty);
  void painted(const std::vector<Rect>& shown);
  // `parts`: the rectangles of `dirty` that show, when several (see Painter::damageParts).
  void paintContent(QPainter& painter, const Rect& dirty, const std::vector<Rect>* parts = nullptr);
  void paintLayers(QPainter& painter, const Rect& dirty, OpaqueCover* cover, const std::vector<Rect>* parts);
  std::optional<OpaqueCover> coverFor(QPainter& painter, const Rect& dirty) const;
  std::optional<OpaqueCoverHint> coverHint_;
  // The opaque copy or fill the paint under way will hint to the next (noteOpaqueCover chooses).
  std::optional<OpaqueCoverHint> coverNoted_;
  std::vector<ElementRef> readUnderCovers_;  // covers that something under them reads through
  // A frame painted again with nothing changed (same area, painter and device, no animation in
  // flight) is copied from a picture of it, made the first time it repeats.
  struct RetainedFrame;
  std::unique_ptr<RetainedFrame> retained_;
  void flushDeferred();
  Element* hitTest(Element& e, Point p, bool (*accept)(Element&));
  void updateHover(Point p);
  void notifyNeedsRepaint();
  // Keyboard in a presented menu: arrows move a highlight over its enabled items, Return picks.
  bool overlayKey(const KeyPress& k);
  // Offers a key nobody took to the views that take keys for a focused view around them.
  bool keyBelowFocus(const KeyPress& k);
  void setOverlayHighlight(Element* e);

  std::unique_ptr<Element> root_;
  std::unique_ptr<Element> overlay_;
  View overlayView_;
  Point overlayAt_;
  std::function<void()> overlayDismiss_;
  View rootView_;
  Size size_;
  EnvPtr env_;
  double now_ = 0;
  bool rendering_ = false;
  bool needsLayout_ = true;
  bool needsRepaint_ = true;
  // Elements to place again in their frames, with the viewports around them.
  std::vector<std::pair<ElementRef, std::vector<Rect>>> placeAgain_;
  // Elements whose size changed in their kept frames, with the viewports around them.
  std::vector<std::pair<ElementRef, std::vector<Rect>>> resized_;
  // Damage: rectangles to paint, or the whole window; whether the tree must be compared with
  // what was shown; what was shown of the pointer, focus and press states and the time.
  std::vector<Rect> damage_;
  // Above 0 while the damage walk is under a node that draws only in its parts (InkParts.h):
  // the changes below it are painted again over those parts instead.
  int quietDamage_ = 0;
  // While the walk is inside nodes that spread a change under them only so far (glows), each one's
  // spread (root coordinates) and where it paints at most: a change found there is grown by the
  // spreads, innermost first.
  struct DamageSpread {
    double reach;
    std::optional<Rect> within;
  };
  std::vector<DamageSpread> spreads_;
  struct BackdropReader {
    ElementRef element;
    Rect frame;
    double reach = 0;
  };
  std::vector<BackdropReader> backdropReaders_;
  // A rectangle of damage and the element whose change made it (null: unknown, as if behind all).
  struct SourcedDamage {
    const Element* source = nullptr;
    Rect rect;
  };
  // While the damage walk runs: each rectangle it adds, with the element being compared.
  std::vector<SourcedDamage>* walkDamage_ = nullptr;
  const Element* damageSource_ = nullptr;
  void spreadThroughBackdrops(std::vector<SourcedDamage> changed);
  bool wholeDamage_ = true;
  bool findDamage_ = true;
  double shownTime_ = 0;
  std::vector<ElementRef> animatedSince_;
  bool unnotedAnimation_ = false;
  std::vector<ElementRef> shownHovered_;
  ElementRef shownFocused_, shownPressed_, shownDragging_;
  bool shownOverlay_ = false;
  std::vector<DirtyEntry> dirtyComponents_;
  std::vector<std::function<void()>> deferred_;
  double animationsEnd_ = 0;
  int foreverAnimations_ = 0;
  std::optional<Animation> renderAnimation_;
  ElementRef focused_, pressed_, dragging_, overlayHighlight_;
  std::vector<std::pair<ElementRef, std::function<void(Element*)>>> focusWatchers_;
  std::vector<ElementRef> hovered_;
  std::optional<Point> dragStart_;
  // Views around the pressed one that follow the press alongside it (simultaneous drags), and
  // whether each has started.
  std::vector<std::pair<ElementRef, bool>> simultaneous_;
  void followSimultaneous(Point p, bool ended);
  Point lastMouse_;
  std::string localPasteboard_;
  bool destroying_ = false;
  bool paintingAside_ = false;
  bool paintingFresh_ = false;
  int clickCount_ = 1;
  std::string tooltip_;
};

}  // namespace platform::ui
