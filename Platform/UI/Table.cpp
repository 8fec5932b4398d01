/*
 * Builds a table from the view toolkit's own parts: a header row of titles and draggable dividers,
 * above a scrolling, lazily built stack of rows. Dragged widths live in the component's state,
 * which starts empty, so the widths in the columns apply until the first drag. A drag updates that
 * state, and body then lays out header and cells from the same widths, which keeps them aligned.
 * Selection belongs to the caller: a tap writes the row index to the binding, and without a
 * binding taps do nothing.
 */
#include "Platform/UI/Table.h"

#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"

namespace platform::ui {

namespace {
struct TableView {
  std::vector<TableColumn> columns;
  size_t rowCount;
  std::optional<Binding<std::optional<size_t>>> selection;
  double rowHeight;

  struct State {
    // Empty until the first drag, then one entry per column.
    std::vector<double> widths;
    // Width of the dragged column when its drag began; 0 means no drag is under way.
    double dragStartWidth = 0;
  };

  double width(const State& s, size_t c) const { return c < s.widths.size() ? s.widths[c] : columns[c].width; }

  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    Views header;
    for (size_t c = 0; c < columns.size(); ++c) {
      header.push_back(Text(columns[c].title)
                           .font(Font::system(11, FontWeight::semibold))
                           .lineLimit(1)
                           .padding(6, 0)
                           .frame(width(s, c), 24, Alignment::leading()));
      // The divider after each column resizes it.
      double minW = columns[c].minWidth;
      // Captured by value because the handler runs after body has returned.
      std::vector<double> defaults;
      for (auto& col : columns) defaults.push_back(col.width);
      header.push_back(Rectangle()
                           .fill(Color::rgb(0, 0, 0, 0.12))
                           .frame(1, 16)
                           .padding(2, 0)
                           .cursor(CursorShape::resizeLeftRight)
                           .accessibilityLabel("Resize " + columns[c].title)
                           .onDrag(DragHandlers{
                               .minimumDistance = 1,
                               .onChanged =
                                   [st, c, minW, defaults](const DragValue& v) {
                                     st.update([&](State& x) {
                                       // Seeds the widths on the first drag, and puts them back to
                                       // the configured ones if the number of columns has changed.
                                       if (x.widths.size() != defaults.size()) x.widths = defaults;
                                       // The translation is added to the starting width, not the
                                       // current one, so successive changes don't pile up. From
                                       // 120 with a minimum of 40, a translation of -100 gives
                                       // max(40, 20) = 40.
                                       if (x.dragStartWidth == 0) x.dragStartWidth = x.widths[c];
                                       x.widths[c] = std::max(minW, x.dragStartWidth + v.translation.width);
                                     });
                                   },
                               .onEnded = [st](const DragValue&) { st.update([](State& x) { x.dragStartWidth = 0; }); },
                           }));
    }
    header.push_back(Spacer(0));
    std::vector<double> widths;
    for (size_t c = 0; c < columns.size(); ++c) widths.push_back(width(s, c));
    auto cols = columns;
    auto sel = selection;
    double rh = rowHeight;
    std::optional<size_t> selected = sel ? sel->get() : std::nullopt;
    View rows = ScrollView(LazyVStack(HAlign::leading, 0, {ForEach(rowCount, [cols, widths, sel, rh, selected](size_t r) {
      Views cells;
      // The extra 5 matches the header's divider, 1 wide with 2 of padding on either side. A
      // column without a cell function still takes its width, as an empty view.
      for (size_t c = 0; c < cols.size(); ++c)
        cells.push_back((cols[c].cell ? cols[c].cell(r) : View()).lineLimit(1).padding(6, 0).frame(widths[c] + 5, rh, Alignment::leading()));
      cells.push_back(Spacer(0));
      // An empty selection equals no row, so nothing is highlighted.
      bool isSel = selected == r;
      return HStack(0, std::move(cells))
          .frame(FrameBounds{.maxWidth = infinity, .alignment = Alignment::leading()})
          .background(isSel ? Color::accentDefault().opacity(0.18) : r % 2 ? Color::rgb(0, 0, 0, 0.025) : Color::clear())
          .onTapGesture([sel, r] {
            if (sel) sel->set(r);
          });
    })}));
    return VStack(0, {HStack(0, std::move(header)).frame(FrameBounds{.maxWidth = infinity, .alignment = Alignment::leading()}),
                      Divider(), rows});
  }
};
}  // namespace

View Table(std::vector<TableColumn> columns, size_t rowCount, std::optional<Binding<std::optional<size_t>>> selection,
           double rowHeight) {
  return TableView{std::move(columns), rowCount, std::move(selection), rowHeight};
}

}  // namespace platform::ui
