#pragma once
// What a laid-out view tree shows as words: one entry per visible text or accessibility element in
// reading (tree) order, with its frame in root coordinates. A control or a labelled element
// speaks for everything inside it; hidden, transparent and clipped-away elements say nothing.
#include <string>
#include <vector>

#include "Platform/UI/Geometry.h"

namespace platform::ui {

class ViewHost;

struct VisibleText {
  Rect frame;
  // "text", "label", "value", "button", "toggle", "slider", "textField", "picker", "menu", "link",
  // "progress" or "image".
  std::string role;
  std::string text;
  friend bool operator==(const VisibleText&, const VisibleText&) = default;
};

// The content's entries, then those of a presented menu. Call after the host has laid out.
std::vector<VisibleText> visibleTexts(ViewHost& host);

// "x,y,w,h<TAB>role<TAB>text", the frame in whole points; line breaks in the text become spaces.
std::string textDumpLine(const VisibleText& entry);

}  // namespace platform::ui
