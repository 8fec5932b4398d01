#pragma once
// A picker whose choices show a symbol before their title in the segmented style (the menu style
// lists the titles); the typed form maps values to positions like Picker.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"

namespace platform::ui {

struct PickerSegment {
  std::string title;
  std::string systemImage;  // a symbol name; empty shows the title alone
};

View SymbolPickerIndexed(std::string label, Binding<size_t> selection, std::vector<PickerSegment> segments);

template <class T>
View SymbolPicker(std::string label, Binding<T> selection, std::vector<std::pair<T, PickerSegment>> options) {
  std::vector<PickerSegment> segments;
  for (auto& o : options) segments.push_back(o.second);
  auto values = std::make_shared<std::vector<std::pair<T, PickerSegment>>>(std::move(options));
  Binding<size_t> index{[selection, values]() -> size_t {
                          T cur = selection.get();
                          for (size_t i = 0; i < values->size(); ++i)
                            if ((*values)[i].first == cur) return i;
                          return size_t(-1);
                        },
                        [selection, values](size_t i) {
                          if (i < values->size()) selection.set((*values)[i].first);
                        }};
  return SymbolPickerIndexed(std::move(label), std::move(index), std::move(segments));
}

}  // namespace platform::ui
