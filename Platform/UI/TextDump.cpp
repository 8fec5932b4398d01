#include "Platform/UI/TextDump.h"

#include <cmath>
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
  if (a && a->label) part = *a->label;
  else if (e.node && !e.node->text().empty()) part = e.node->text();
  if (part) {
    if (!part->empty()) {
      if (!out.empty()) out += kAccessibilityPartSeparator;
      out += *part;
    }
    return;
  }
  for (auto& c : e.children) gatherWords(*c, out);
}

class Collector {
 public:
  Collector(std::vector<VisibleText>& out, double now) : out_(out), now_(now) {}

  void visit(Element& e, const Rect& clip) {
    if (!e.node) return;
    if (e.node->paintOpacity(e, now_) <= 0.01) return;
    const AccessibilityInfo info = a11y(e) ? describedBy(e) : AccessibilityInfo{};
    if (info.hidden) return;
    const bool speaksForChildren = isControl(info.role) || info.label || info.combine;
    if (speaksForChildren || (info.role == AccessibilityRole::image && info.label)) {
      if (!shows(e.frame, clip)) return;
      std::string words;
      if (info.label) words = *info.label;
      else for (auto& c : e.children) gatherWords(*c, words);
      out_.push_back({e.frame, info.label && info.role == AccessibilityRole::none ? "label" : roleName(info.role), words});
      if (info.value) out_.push_back({e.frame, "value", *info.value});
      return;
    }
    if (const std::string text = e.node->text(); !text.empty()) {
      // A text's own children (a numeric text's digits) repeat it.
      if (shows(e.frame, clip)) out_.push_back({e.frame, "text", text});
      return;
    }
    if (info.value && shows(e.frame, clip)) out_.push_back({e.frame, "value", *info.value});
    const Rect inner = e.node->clipsContent() ? clip.intersected(e.frame) : clip;
    if (inner.isEmpty()) return;
    for (auto& c : e.children) visit(*c, inner);
  }

 private:
  // An element shows when it has a size and its centre lies inside what its clips leave visible.
  static bool shows(const Rect& frame, const Rect& clip) { return !frame.isEmpty() && clip.contains(frame.center()); }

  std::vector<VisibleText>& out_;
  double now_;
};

long whole(double v) { return std::lround(v); }

}  // namespace

std::vector<VisibleText> visibleTexts(ViewHost& host) {
  std::vector<VisibleText> out;
  Collector collector(out, host.now());
  const Rect window(0, 0, host.size().width, host.size().height);
  if (Element* root = host.rootElement()) collector.visit(*root, window);
  if (Element* overlay = host.overlayElement()) collector.visit(*overlay, window);
  return out;
}

std::string textDumpLine(const VisibleText& entry) {
  std::string text = entry.text;
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return std::to_string(whole(entry.frame.x)) + "," + std::to_string(whole(entry.frame.y)) + "," +
         std::to_string(whole(entry.frame.width)) + "," + std::to_string(whole(entry.frame.height)) + "\t" + entry.role +
         "\t" + text;
}

}  // namespace platform::ui
