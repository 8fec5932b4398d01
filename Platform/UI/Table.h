#pragma once
// A table: a header of column titles with draggable dividers that resize the columns, and a
// lazily built list of rows; clicking a row selects it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"

namespace platform::ui {

struct TableColumn {
  std::string title;
  double width = 120;
  double minWidth = 40;
  std::function<View(size_t row)> cell;
};

View Table(std::vector<TableColumn> columns, size_t rowCount,
           std::optional<Binding<std::optional<size_t>>> selection = std::nullopt, double rowHeight = 24);

}  // namespace platform::ui
