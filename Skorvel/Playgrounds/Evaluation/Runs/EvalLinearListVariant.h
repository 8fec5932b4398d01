#pragma once
// The run list mock: a breadcrumb and "Runs" over display-only filter pills and search, a fixed
// row of column titles, one 44-point row per preview run and a footer of fixed counts. Only the
// selection (by click) and the hover highlight react.
#include <optional>
#include <string>
#include <string_view>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"

namespace skorvel {

// The filter pills' only value.
enum class ListFilter { all };
std::string_view rawValue(ListFilter filter);  // "All"

struct EvalLinearListVariant {
  struct State {
    std::optional<std::string> selectedRunID = "run-8241";
    std::optional<std::string> hoveredRunID;
    ListFilter statusFilter = ListFilter::all;
    ListFilter suiteFilter = ListFilter::all;
    ListFilter runtimeFilter = ListFilter::all;
  };

  // How a row looks for the state: the bar and 0.04 when selected, 0.025 when only hovered, the
  // chevron whenever hovered.
  struct RowLook {
    bool showsSelectionBar = false;
    double backgroundOpacity = 0;
    bool showsChevron = false;
    friend bool operator==(const RowLook&, const RowLook&) = default;
  };
  static RowLook rowLook(const State& s, std::string_view runID);
  // A pointer leaving a row clears the hover whichever row set it.
  static void pointerLeft(State& s) { s.hoveredRunID.reset(); }

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
