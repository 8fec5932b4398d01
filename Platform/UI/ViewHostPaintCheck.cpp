// What a window's paint check reports of the host: the views that paint at a pixel that differs,
// named by their components' own type names. (The whole paint it compares with is in ViewHost.cpp.)
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Platform/UI/Component.h"
#include "Platform/UI/ViewHost.h"
#include "Platform/UI/ViewNode.h"

namespace platform::ui {

namespace detail {

std::string componentTypeName(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // The last name outside any template arguments.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    else if (name[i] == '>') --depth;
    else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

}  // namespace detail

namespace {

// The elements under `p` that paint there, front-most first, each with the path down to it.
void paintersAt(const Element& e, Point p, std::vector<const Element*>& path,
                std::vector<std::vector<const Element*>>& found, std::size_t most) {
  if (!e.node || found.size() >= most) return;
  if (e.node->clipsContent() && !e.frame.contains(p)) return;
  path.push_back(&e);
  const std::size_t before = found.size();
  for (auto it = e.children.rbegin(); it != e.children.rend() && found.size() < most; ++it)
    paintersAt(**it, p, path, found, most);
  if (found.size() == before && e.children.empty() && e.frame.contains(p)) found.push_back(path);
  path.pop_back();
}

std::string describe(const std::vector<const Element*>& path) {
  std::string text;
  for (const Element* e : path) {
    const bool component = dynamic_cast<const ComponentSlotBase*>(e->slot.get()) != nullptr;
    if (!component && e != path.back()) continue;
    if (!text.empty()) text += " > ";
    text += e->node->debugName();
  }
  const Rect& f = path.back()->frame;
  char frame[96];
  std::snprintf(frame, sizeof frame, " (%g,%g %gx%g)", f.x, f.y, f.width, f.height);
  return text + frame;
}

}  // namespace

std::string ViewHost::viewsAt(Point p) const {
  // The three front-most: a wash laid over a whole page would hide what lies under it.
  std::vector<std::vector<const Element*>> found;
  std::vector<const Element*> path;
  if (overlay_) paintersAt(*overlay_, p, path, found, 3);
  if (root_) paintersAt(*root_, p, path, found, 3);
  if (found.empty()) return "no view";
  std::string text;
  for (const auto& painter : found) text += (text.empty() ? "" : ", over ") + describe(painter);
  return text;
}

}  // namespace platform::ui
