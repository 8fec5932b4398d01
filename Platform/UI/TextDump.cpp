#include "Platform/UI/TextDump.h"

#include <cmath>
#include <functional>
#include <optional>

#include "Platform/UI/AccessibilityText.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/ViewHost.h"

namespace platform::ui {

namespace {

const AccessibilityInfo* a11y(const Element& e) { return e.node ? e.node->accessibility() : nullptr; }

// Accessibility modifiers sit on wrappers around the view they describe: an element speaks with
// what it and its chain of single children say, the outermost value of each kind winning.
AccessibilityInfo describedBy(const Element& e) {
  AccessibilityInfo merged;
  for (const Element* x = &e; x; x = x->children.size() == 1 ? x->children[0].get() : nullptr) {
    const AccessibilityInfo* a = a11y(*x);
    if (!a) continue;
    if (!merged.label) merged.label = a->label;
    if (!merged.value) merged.value = a->value;
    if (merged.role == AccessibilityRole::none) merged.role = a->role;
    merged.hidden = merged.hidden || a->hidden;
    merged.combine = merged.combine || a->combine;
  }
  return merged;
}

const char* roleName(AccessibilityRole role) {
  switch (role) {
    case AccessibilityRole::button: return "button";
    case AccessibilityRole::toggle: return "toggle";
    case AccessibilityRole::slider: return "slider";
    case AccessibilityRole::textField: return "textField";
    case AccessibilityRole::text: return "text";
    case AccessibilityRole::image: return "image";
    case AccessibilityRole::picker: return "picker";
    case AccessibilityRole::menu: return "menu";
    case AccessibilityRole::link: return "link";
    case AccessibilityRole::progress: return "progress";
    case AccessibilityRole::none: break;
  }
  return "label";
}

bool isControl(AccessibilityRole role) {
  return role != AccessibilityRole::none && role != AccessibilityRole::text && role != AccessibilityRole::image;
}

// The words inside an element that speaks for its children: each child's own label, else its
// text, joined as a screen reader would read them.
void gatherWords(const Element& e, std::string& out) {
  const AccessibilityInfo* a = a11y(e);
  if (a && a->hidden) return;
  std::optional<std::string> part;
  if (const auto symbol = a ? spokenSymbolPart(*a) : std::nullopt) {
    part = std::string(*symbol);
  } else if (a && a->label) {
    part = *a->label;
  } else if (e.node && !e.node->text().empty()) {
    part = e.node->text();
  }
  if (part) {
    if (!part->empty()) {
      if (!out.empty()) out += kAccessibilityPartSeparator;
      out += *part;
    }
    return;
  }
  for (auto& c : e.children) gatherWords(*c, out);
}

// What the first text drawn cut among an element's descendants draws.
std::optional<std::string> drawnCutInside(Element& e) {
  for (auto& c : e.children) {
    if (!c->node || c->frame.isEmpty()) continue;
    if (!c->node->text().empty()) {
      if (auto cut = c->node->drawnCutText(*c)) return cut;
      continue;
    }
    if (auto cut = drawnCutInside(*c)) return cut;
  }
  return std::nullopt;
}

class Collector {
 public:
  Collector(std::vector<VisibleText>& out, double now) : out_(&out), now_(now) {}
  // Also gathers, into `pastWindow`, what does not show though part of it lies past `window`,
  // and into `cutAway` (when given) what a clip inside the window hides for good.
  Collector(std::vector<VisibleText>& out, double now, std::vector<VisibleText>& pastWindow, const Rect& window,
            std::vector<VisibleText>* cutAway = nullptr)
      : out_(&out), now_(now), pastWindow_(&pastWindow), cutAway_(cutAway), window_(window) {}

  // What a layout check asks beyond what shows: the opaque fills over texts, the scroll views
  // with no room for what they hold (gathered into `withoutRoom`), and the controls a sideways
  // scroll's edge cuts with their centre past it (into `cutAtAScrollsEdge`).
  void alsoForTheCheck(std::vector<VisibleText>& withoutRoom, std::vector<VisibleText>& cutAtAScrollsEdge) {
    withoutRoom_ = &withoutRoom;
    cutAtScrollEdge_ = &cutAtAScrollsEdge;
  }
  // Opaque fills seen from now on cover nothing (a presented menu lies over the window on purpose).
  void stopGatheringFills() { gathersFills_ = false; }

  void visit(Element& e, const Rect& clip) {
    if (!e.node) return;
    const double opacity = e.node->paintOpacity(e, now_);
    if (opacity <= 0.01) return;
    // Inside a view marked so, texts lie over others (or are cut) on purpose.
    struct Restore {
      bool& flag;
      bool was;
      ~Restore() { flag = was; }
    } restore{onPurpose_, onPurpose_}, restoreCut{cutsOnPurpose_, cutsOnPurpose_};
    struct RestoreScope {
      const Element*& scope;
      const Element* was;
      ~RestoreScope() { scope = was; }
    } restoreScope{overScope_, overScope_};
    struct RestoreOpacity {
      double& value;
      double was;
      ~RestoreOpacity() { value = was; }
    } restoreOpacity{opacity_, opacity_};
    opacity_ *= opacity;
    if (e.node->laysOverOnPurpose()) {
      onPurpose_ = true;
      if (!overScope_) overScope_ = &e;
    }
    if (e.node->cutsOnPurpose()) cutsOnPurpose_ = true;
    if (withoutRoom_) {
      if (gathersFills_ && opacity_ >= 0.99 && e.node->fillsFrameOpaquely())
        if (const Rect painted = e.frame.intersected(clip); !painted.isEmpty()) fills_.push_back({nextPaintOrder(), painted});
    }
    const AccessibilityInfo info = a11y(e) ? describedBy(e) : AccessibilityInfo{};
    if (info.hidden) return;
    const bool speaksForChildren = isControl(info.role) || info.label || info.combine;
    if (speaksForChildren || (info.role == AccessibilityRole::image && info.label)) {
      const bool showing = shows(e.frame, clip);
      const bool past = !showing && liesPastWindow(e.frame);
      const bool cutAway = !showing && !past && cutAwayByClip(e.frame, clip);
      const bool cutAtScrollEdge =
          !showing && !past && !cutAway && cutAtScrollEdge_ && isControl(info.role) && cutAlongOnly(e.frame, clip) && textsIn(e) == 1;
      if (!showing && !past && !cutAway && !cutAtScrollEdge) return;
      std::string words;
      if (info.label) words = *info.label;
      else for (auto& c : e.children) gatherWords(*c, words);
      if (cutAtScrollEdge) {
        cutAtScrollEdge_->push_back(entry(e.frame, clip, roleName(info.role), words));
        return;
      }
      VisibleText spoken = entry(e.frame, clip, info.label && info.role == AccessibilityRole::none ? "label" : roleName(info.role), words);
      spoken.drawnCut = drawnCutInside(e);  // a row whose name is cut says so, as the name's own line would
      if (showing) spoken.parts = partsOf(e, clip);
      spoken.paintOrder = nextPaintOrder();  // what is painted inside it (a button's own background) lies under it
      (showing ? *out_ : past ? *pastWindow_ : *cutAway_).push_back(std::move(spoken));
      if (info.value && showing) out_->push_back(entry(e.frame, clip, "value", *info.value));
      return;
    }
    if (const std::string text = e.node->text(); !text.empty()) {
      // A text's own children (a numeric text's digits) repeat it.
      if (shows(e.frame, clip)) {
        VisibleText shown = entry(e.frame, clip, "text", text);
        shown.drawnCut = e.node->drawnCutText(e);
        if (withoutRoom_) shown.brokenInsideWord = e.node->brokenInsideWordText(e);
        shown.clipped = !inside(e.frame, clip);
        shown.clippedOnlyByScrolling = shown.clipped && clipSinceScroll_ && inside(e.frame, *clipSinceScroll_);
        out_->push_back(std::move(shown));
      } else if (liesPastWindow(e.frame)) {
        pastWindow_->push_back(entry(e.frame, clip, "text", text));
      } else if (cutAwayByClip(e.frame, clip)) {
        cutAway_->push_back(entry(e.frame, clip, "text", text));
      }
      return;
    }
    if (info.value && shows(e.frame, clip)) out_->push_back(entry(e.frame, clip, "value", *info.value));
    const Rect inner = e.node->clipsContent() ? clip.intersected(e.frame) : clip;
    // Past the window, only what the clips inside it leave can still lie outside it.
    const bool innerClipsLeaveSome = !e.node->clipsContent() || !innerClip_ || !innerClip_->intersected(e.frame).isEmpty();
    if (inner.isEmpty() && !(pastWindow_ && innerClipsLeaveSome)) return;
    struct RestoreClip {
      std::optional<Rect>& clip;
      std::optional<Rect> was;
      ~RestoreClip() { clip = was; }
    } restoreClip{innerClip_, innerClip_}, restoreClipSinceScroll{clipSinceScroll_, clipSinceScroll_};
    if (e.node->clipsContent()) innerClip_ = innerClip_ ? innerClip_->intersected(e.frame) : e.frame;
    if (e.node->scrollsContent()) {
      // Along its scrolling axes a scroll brings in what its viewport cuts; across them it does not.
      const bool h = e.node->scrollsHorizontally(), v = e.node->scrollsVertically();
      clipSinceScroll_ = Rect(h ? -1e9 : e.frame.x, v ? -1e9 : e.frame.y, h ? 2e9 : e.frame.width, v ? 2e9 : e.frame.height);
    } else if (e.node->clipsContent() && clipSinceScroll_) {
      clipSinceScroll_ = clipSinceScroll_->intersected(e.frame);
    }
    // A scroll view another scroll or clip cuts (a list below the fold of a scrolling page) is
    // not judged: what it shows there says nothing of its own room.
    if (withoutRoom_ && e.node->scrollsContent() && !inner.isEmpty() && inside(e.frame, clip)) {
      const std::size_t before = out_->size();
      for (auto& c : e.children) visit(*c, inner);
      noteRoomOf(e, inner, before);
      return;
    }
    for (auto& c : e.children) visit(*c, inner);
  }

  // Marks each entry (and the parts inside it) that an opaque fill painted after it covers.
  void markCovered(std::vector<VisibleText>& entries) const {
    for (VisibleText& t : entries) {
      markCovered(t.parts);
      if (t.visibleFrame.isEmpty()) continue;
      for (const Fill& f : fills_) {
        // Inside one view that lays its parts over one another (a deck of cards), covering is its design.
        if (f.paintOrder < t.paintOrder || (scopes_[f.paintOrder] && scopes_[f.paintOrder] == scopes_[t.paintOrder])) continue;
        // A text is lost where any of it is covered; an element that speaks for a larger area (a
        // row, a canvas) where its centre is.
        const Rect shared = f.frame.intersected(t.visibleFrame);
        const bool hidden = t.role == "text" ? shared.width > 1 && shared.height > 1 : f.frame.contains(t.visibleFrame.center());
        if (hidden) {
          t.coveredBy = f.frame;
          break;
        }
      }
    }
  }

 private:
  struct Fill {
    std::size_t paintOrder;
    Rect frame;  // what the clips leave of it
  };

  // The next place in paint order; for the check, with the view that lays it over others on purpose.
  std::size_t nextPaintOrder() {
    if (withoutRoom_) scopes_.push_back(overScope_);
    return paintOrder_++;
  }

  // A scroll view that holds texts none of which its viewport shows whole has no room for them.
  void noteRoomOf(const Element& scroll, const Rect& viewport, std::size_t firstShown) {
    const VisibleText* first = nullptr;
    for (std::size_t i = firstShown; i < out_->size(); ++i) {
      const VisibleText& t = (*out_)[i];
      if (t.role == "value" || t.role == "image" || t.text.empty()) continue;
      if (insideAlong(scroll, t.frame, viewport)) return;
      if (!first) first = &t;
    }
    std::string name = first ? first->text : firstTextIn(scroll);
    if (name.empty()) return;  // nothing it holds speaks
    VisibleText squeezed{viewport, "scroll", std::move(name)};
    squeezed.visibleFrame = squeezed.frameInClips = viewport;
    withoutRoom_->push_back(std::move(squeezed));
  }

  // Whole inside the viewport along the axes the scroll view scrolls (a row wider than a
  // vertical list is cut sideways by its clip, which is another finding).
  static bool insideAlong(const Element& scroll, const Rect& frame, const Rect& viewport) {
    constexpr double slack = 0.5;
    const bool h = scroll.node->scrollsHorizontally(), v = scroll.node->scrollsVertically();
    return (!h || (frame.x >= viewport.x - slack && frame.maxX() <= viewport.maxX() + slack)) &&
           (!v || (frame.y >= viewport.y - slack && frame.maxY() <= viewport.maxY() + slack));
  }

  // The first text under `e`, shown or not.
  static std::string firstTextIn(const Element& e) {
    if (e.node && !e.node->text().empty()) return e.node->text();
    for (const auto& c : e.children)
      if (std::string t = firstTextIn(*c); !t.empty()) return t;
    return {};
  }

  // How many texts lie under `e`, counting up to two: one is a control's title, more a row's cells.
  static int textsIn(const Element& e, int found = 0) {
    if (e.node && !e.node->text().empty()) return found + 1;
    for (const auto& c : e.children)
      if ((found = textsIn(*c, found)) > 1) break;
    return found;
  }

  // What shows inside an element that speaks for its children, walked as the window is.
  std::vector<VisibleText> partsOf(Element& e, const Rect& clip) {
    std::vector<VisibleText> parts;
    std::vector<VisibleText>* const was = out_;
    out_ = &parts;
    const Rect inner = e.node->clipsContent() ? clip.intersected(e.frame) : clip;
    if (!inner.isEmpty())
      for (auto& c : e.children) visit(*c, inner);
    out_ = was;
    return parts;
  }

  // Hidden by a clip inside the window that no scroll moves: the clip leaves something (a
  // collapsed section hides its content on purpose), and no scroll view's viewport is what hides it.
  bool cutAwayByClip(const Rect& frame, const Rect& clip) const {
    if (!cutAway_ || frame.isEmpty() || clip.isEmpty()) return false;
    return !(clipSinceScroll_ && clipSinceScroll_->contains(frame.center()));
  }

  // Part of it shows, its whole height but not its whole width (a button a sideways scroll's edge
  // cuts to "Re"; a row scrolled half out of a list is cut across).
  static bool cutAlongOnly(const Rect& frame, const Rect& clip) {
    constexpr double slack = 0.5;
    const Rect v = frame.intersected(clip);
    return v.width > slack && v.height >= frame.height - slack && v.width < frame.width - slack;
  }
  // An element shows when it has a size and its centre lies inside what its clips leave visible.
  static bool shows(const Rect& frame, const Rect& clip) { return !frame.isEmpty() && clip.contains(frame.center()); }
  // Within the clips, give or take half a point of rounding.
  static bool inside(const Rect& frame, const Rect& clip) {
    constexpr double slack = 0.5;
    return frame.x >= clip.x - slack && frame.y >= clip.y - slack && frame.maxX() <= clip.maxX() + slack &&
           frame.maxY() <= clip.maxY() + slack;
  }

  // Not shown, yet what the clips inside the window leave of it runs past the window: pushed off
  // the window rather than scrolled out of a view or cut by a cell inside it.
  bool liesPastWindow(const Rect& frame) const {
    if (!pastWindow_ || frame.isEmpty()) return false;
    const Rect left = innerClip_ ? frame.intersected(*innerClip_) : frame;
    return !left.isEmpty() && !inside(left, window_);
  }

  VisibleText entry(const Rect& frame, const Rect& clip, std::string role, std::string text) {
    VisibleText out{frame, std::move(role), std::move(text)};
    out.paintOrder = nextPaintOrder();
    out.visibleFrame = frame.intersected(clip);
    out.frameInClips = innerClip_ ? frame.intersected(*innerClip_) : frame;
    out.laysOverOnPurpose = onPurpose_;
    out.cutsOnPurpose = cutsOnPurpose_;
    return out;
  }

  std::vector<VisibleText>* out_;
  double now_;
  std::vector<VisibleText>* pastWindow_ = nullptr;
  std::vector<VisibleText>* cutAway_ = nullptr;
  Rect window_;
  bool onPurpose_ = false;
  bool cutsOnPurpose_ = false;
  double opacity_ = 1;  // of the ancestors, multiplied
  std::vector<VisibleText>* withoutRoom_ = nullptr;
  std::vector<VisibleText>* cutAtScrollEdge_ = nullptr;
  bool gathersFills_ = true;
  std::vector<Fill> fills_;
  std::size_t paintOrder_ = 0;
  // The outermost view marked as laying its texts over others that holds the element walked, and
  // for the check, that of each place in paint order.
  const Element* overScope_ = nullptr;
  std::vector<const Element*> scopes_;
  std::optional<Rect> innerClip_;  // the clips inside the window, intersected
  // Inside a scroll view, the clips between the innermost one and the element, intersected: what
  // they leave uncut, a scroll brings into view.
  std::optional<Rect> clipSinceScroll_;
};

// What a click at `p` lands on, front to back as the host tests it: an element with input
// handlers, a text or a filled shape; empty space lets the click through.
const Element* landsOn(const Element& e, Point p) {
  if (e.hitTestingDisabled || !e.node) return nullptr;
  if (e.node->clipsContent() && !e.frame.contains(p)) return nullptr;
  for (auto it = e.children.rbegin(); it != e.children.rend(); ++it)
    if (const Element* hit = landsOn(**it, p)) return hit;
  const bool takesClicks = e.node->input() || !e.node->text().empty() || e.node->flatFill();
  return takesClicks && e.frame.contains(p) ? &e : nullptr;
}

std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

long whole(double v) { return std::lround(v); }

}  // namespace

namespace {

void collectFromContentAndMenu(ViewHost& host, Collector& collector) {
  const Rect window(0, 0, host.size().width, host.size().height);
  if (Element* root = host.rootElement()) collector.visit(*root, window);
  if (Element* overlay = host.overlayElement()) collector.visit(*overlay, window);
}

}  // namespace

std::vector<VisibleText> visibleTexts(ViewHost& host) {
  std::vector<VisibleText> out;
  Collector collector(out, host.now());
  collectFromContentAndMenu(host, collector);
  return out;
}

std::vector<VisibleText> visibleTexts(ViewHost& host, std::vector<VisibleText>& pastTheWindow) {
  std::vector<VisibleText> out;
  Collector collector(out, host.now(), pastTheWindow, Rect(0, 0, host.size().width, host.size().height));
  collectFromContentAndMenu(host, collector);
  return out;
}

std::vector<VisibleText> visibleTexts(ViewHost& host, std::vector<VisibleText>& pastTheWindow, std::vector<VisibleText>& cutAway) {
  std::vector<VisibleText> out;
  Collector collector(out, host.now(), pastTheWindow, Rect(0, 0, host.size().width, host.size().height), &cutAway);
  collectFromContentAndMenu(host, collector);
  return out;
}

LaidOutWindow laidOutWindow(ViewHost& host) {
  LaidOutWindow out;
  Collector collector(out.shown, host.now(), out.pastTheWindow, Rect(0, 0, host.size().width, host.size().height), &out.cutAway);
  collector.alsoForTheCheck(out.withoutRoom, out.cutAtAScrollsEdge);
  const Rect window(0, 0, host.size().width, host.size().height);
  if (Element* root = host.rootElement()) collector.visit(*root, window);
  collector.stopGatheringFills();
  if (Element* overlay = host.overlayElement()) collector.visit(*overlay, window);
  collector.markCovered(out.shown);
  return out;
}

bool laysOutIdentifier(ViewHost& host, std::string_view identifier) { return laysOutAnyIdentifier(host, {identifier}); }

bool laysOutAnyIdentifier(ViewHost& host, std::initializer_list<std::string_view> identifiers) {
  Element* root = host.rootElement();
  if (!root) return false;
  bool found = false;
  root->visit([&](Element& e) {
    if (found) return;
    const AccessibilityInfo* a = a11y(e);
    if (!a || !a->identifier) return;
    for (std::string_view identifier : identifiers) found = found || *a->identifier == identifier;
  });
  return found;
}

std::vector<VisibleText> textsPastTheWindow(ViewHost& host) {
  std::vector<VisibleText> past;
  visibleTexts(host, past);
  return past;
}

namespace {

bool isAncestor(const Element* ancestor, const Element* e) {
  for (; e; e = e->parent)
    if (e == ancestor) return true;
  return false;
}

// The first shown element, in reading order, whose own text or accessibility label is `wanted`
// and that a click at its centre reaches (lands on it, inside it, or on nothing in front of it).
std::optional<Point> firstReachable(const Element& e, const Rect& clip, std::string_view wanted, double now,
                                    const std::function<const Element*(Point)>& landing) {
  if (!e.node || e.node->paintOpacity(const_cast<Element&>(e), now) <= 0.01) return std::nullopt;
  const AccessibilityInfo* a = a11y(e);
  if (a && a->hidden) return std::nullopt;
  const bool named = (a && a->label && trimmed(*a->label) == wanted) || trimmed(e.node->text()) == wanted;
  if (named && !e.frame.isEmpty() && clip.contains(e.frame.center())) {
    const Point centre = e.frame.center();
    const Element* hit = landing(centre);
    if (!hit || isAncestor(&e, hit) || isAncestor(hit, &e)) return centre;
  }
  const Rect inner = e.node->clipsContent() ? clip.intersected(e.frame) : clip;
  if (inner.isEmpty()) return std::nullopt;
  for (const auto& c : e.children)
    if (auto found = firstReachable(*c, inner, wanted, now, landing)) return found;
  return std::nullopt;
}

}  // namespace

std::optional<Point> clickPointOf(ViewHost& host, std::string_view text) {
  host.update();
  const std::string_view wanted = trimmed(text);
  if (wanted.empty()) return std::nullopt;
  auto landing = [&host](Point p) -> const Element* {
    if (Element* overlay = host.overlayElement())
      if (const Element* hit = landsOn(*overlay, p)) return hit;
    return host.rootElement() ? landsOn(*host.rootElement(), p) : nullptr;
  };
  const Rect window(0, 0, host.size().width, host.size().height);
  if (Element* root = host.rootElement())
    if (auto found = firstReachable(*root, window, wanted, host.now(), landing)) return found;
  if (Element* overlay = host.overlayElement()) return firstReachable(*overlay, window, wanted, host.now(), landing);
  return std::nullopt;
}

std::string textDumpLine(const VisibleText& entry) {
  auto oneLine = [](std::string text) {
    for (char& c : text)
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return text;
  };
  std::string line = std::to_string(whole(entry.frame.x)) + "," + std::to_string(whole(entry.frame.y)) + "," +
                     std::to_string(whole(entry.frame.width)) + "," + std::to_string(whole(entry.frame.height)) + "\t" +
                     entry.role + "\t" + oneLine(entry.text);
  if (entry.drawnCut) line += "\tcut\t" + oneLine(*entry.drawnCut);
  if (entry.clipped) line += "\tclipped";
  if (entry.coveredBy) line += "\tcovered";
  return line;
}

}  // namespace platform::ui
