/*
 * Draws a span's attributes as a filterable, sortable table whose rows expand on tap. Each render
 * derives the shown list from the items and the state (query, sort, reveal flag) through the table
 * model, then builds the tool bar, the header and one row view per shown item. Taps and buttons
 * change the state through a handle, and the next render picks the change up. The layout pass
 * feeds the measured width back into the same state, and the key column's width is computed from
 * it.
 */
#include "Skorvel/Pages/SpanInspector/SpanAttributesTable.h"

#include "Platform/Host/Pasteboard.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::View;
using Model = AttributeTableModel;

namespace {

// Clearing has to come first: done after the write, it would drop the text just put there.
void copy(const std::string& text) {
  platform::host::Pasteboard::clearContents();
  platform::host::Pasteboard::setString(text);
}

// One row. The caller passes the value already masked or revealed, and the tooltip, the
// accessibility label and the copy commands all use that string, so none of them can show more
// than the row does. Hover is the row's own state, while expansion belongs to the table, because
// opening one row closes another.
struct AttributeRowView {
  TraceAttributeItem item;
  std::string shownValue;
  bool isAlternate = false;
  bool isExpanded = false;
  double keyWidth = 120;
  std::function<void()> onTap;
  struct State {
    bool isHovered = false;
  };
  View body(State& s, ui::Context& ctx) const {
    auto st = ctx.state(s);
    const bool reduceMotion = ctx.env().reduceMotion;
    // The first match wins: an expanded row keeps its fill under the pointer, and hovering covers
    // the alternate stripe.
    const ui::Color fill = isExpanded    ? Zolva::Color::surface2.opacity(0.6)
                           : s.isHovered ? Zolva::Color::surface2
                           : isAlternate ? Zolva::Color::surface1
                                         : ui::Color::clear();
    auto key = item.key;
    auto value = shownValue;
    View valueText = ui::Text(value).font(Zolva::Font::dataSm).foreground(Zolva::Color::text);
    // A collapsed value is cut to two lines and gives its full text as a tooltip. An expanded one
    // has no line limit and can be selected, so it needs no tooltip.
    valueText = isExpanded ? valueText.textSelection(true) : valueText.lineLimit(2).help(value);
    return ui::HStack(ui::VAlign::top, 0,
                      {ui::Text(key)
                           .font(Zolva::Font::dataSm)
                           .foreground(Zolva::Color::textMuted)
                           .lineLimit(1)
                           .help(key)
                           .frame(keyWidth, std::nullopt, ui::Alignment::topLeading()),
                       valueText.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()})})
        .frame(ui::FrameBounds{.minHeight = 22})
        .fixedSize(false, true)
        .padding(6, 5)
        .background(fill)
        .animation(reduceMotion ? std::nullopt : std::optional(Zolva::Motion::micro()), ui::AnyValue(isExpanded))
        .contentShape(ui::Rectangle())
        .onTapGesture([tap = onTap] {
          if (tap) tap();
        })
        .onHover([st](bool in) { st.update([in](State& x) { x.isHovered = in; }); })
        .accessibilityAddTraits("button")
        .accessibilityLabel(key + ", " + value)
        .contextMenu({ui::Button("Copy Key", [key] { copy(key); }), ui::Button("Copy Value", [value] { copy(value); }),
                      ui::Divider(), ui::Button("Copy Key=Value", [key, value] { copy(key + "=" + value); })});
  }
};

}  // namespace

View SpanAttributesTable::body(State& s, ui::Context& ctx) const {
  if (items.empty()) return ui::ContentUnavailableView("No Attributes", "list.bullet", "This span has no attributes");
  // The closures below run after this call has returned, so they change the state through this
  // handle and not through the reference s.
  auto st = ctx.state(s);
  const bool reduceMotion = ctx.env().reduceMotion;
  const auto shown = Model::filteredItems(items, s.searchQuery, s.sortColumn, s.sortDirection, s.revealsValues);
  // Asked of all items and not of the shown ones, so the reveal button stays in place when the
  // filter hides the credential rows.
  const bool hasSecrets = Model::hasCredentials(items);

  ui::Views bar{ui::Image("magnifyingglass").font(Zolva::Font::labelSm).foreground(Zolva::Color::textFaint),
                ui::TextField("Filter attributes\u2026", ctx.binding(s, &State::searchQuery)).font(Zolva::Font::dataMd)};
  // The count appears only while a query is typed, for example "3 of 12".
  if (!s.searchQuery.empty())
    bar.push_back(ui::Text(std::to_string(shown.size()) + " of " + std::to_string(items.size()))
                      .font(Zolva::Font::dataXs)
                      .foreground(Zolva::Color::textFaint));
  bar.push_back(ui::Spacer());
  if (hasSecrets)
    bar.push_back(ui::Button(ui::Text(s.revealsValues ? "Hide values" : "Reveal values").font(Zolva::Font::dataXs).foreground(Zolva::Color::textFaint),
                             [st] { st.update([](State& x) { x.revealsValues = !x.revealsValues; }); })
                      .buttonStyle(ui::PlainButtonStyle{}));
  // The copy button takes every item whatever the filter shows. List and reveal flag are captured
  // by value, so the copied text matches the render in which the button was drawn.
  auto all = items;
  const bool revealed = s.revealsValues;
  bar.push_back(ui::Button(ui::Image("doc.on.doc").font(Zolva::Font::labelSm).foreground(Zolva::Color::textFaint),
                           [all, revealed] { copy(Model::copyAllText(all, revealed)); })
                    .buttonStyle(ui::PlainButtonStyle{})
                    .help("Copy all attributes")
                    .accessibilityLabel("Copy all attributes"));

  // Builds one header button. The chevron is added only to the column sorted by, and a click hands
  // column and direction to the model in one update, so no render sees one without the other.
  auto header = [&](const char* title, Model::SortColumn column) {
    ui::Views label{ui::Text(title).font(Zolva::Font::tableHeader).foreground(Zolva::Color::textFaint)};
    if (s.sortColumn == column)
      label.push_back(ui::Image(s.sortDirection == Model::SortDirection::ascending ? "chevron.up" : "chevron.down")
                          .font(ui::Font::system(7, ui::FontWeight::semibold))
                          .foreground(Zolva::Color::textFaint));
    return ui::Button(ui::HStack(ui::VAlign::center, 2, std::move(label)), [st, column] {
             st.update([column](State& x) { Model::clickHeader(column, x.sortColumn, x.sortDirection); });
           })
        .buttonStyle(ui::PlainButtonStyle{});
  };
  View keyHeader = header("KEY", Model::SortColumn::key);
  View valueHeader = header("VALUE", Model::SortColumn::value);
  // The 12 is the row's horizontal padding of 6 on both sides: the initial width of 300 leaves 288
  // to divide. Header and rows share the result, which keeps their columns aligned.
  const double keyWidth = Model::keyColumnWidth(s.contentWidth - 12);
  View headerRow = ui::HStack(ui::VAlign::center, 0,
                              {keyHeader.frame(keyWidth, std::nullopt, ui::Alignment::leading()),
                               valueHeader.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})})
                       .frame(std::nullopt, 12)
                       .padding(6, 4);

  ui::Views rows{ui::HStack(ui::VAlign::center, 6, std::move(bar)).padding(6, 4), ui::Divider(), headerRow, ui::Divider()};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Expansion is remembered by item id, not by index, so the same attribute stays open when
    // sorting or filtering moves it. The stripe goes by position, so it keeps alternating in a
    // filtered list.
    const auto id = shown[i].id();
    rows.push_back(View(AttributeRowView{shown[i], Model::displayedValue(shown[i], revealed), i % 2 == 1,
                                         s.expandedItemId == id, keyWidth,
                                         [st, id, reduceMotion] {
                                           ui::withAnimation(reduceMotion ? std::nullopt : std::optional(Zolva::Motion::micro()), [&] {
                                             st.update([&](State& x) {
                                               // Tapping the open row closes it; tapping another
                                               // replaces the id, which leaves at most one row
                                               // open.
                                               if (x.expandedItemId == id) x.expandedItemId.reset();
                                               else x.expandedItemId = id;
                                             });
                                           });
                                         }})
                       .id(id));
  }
  // The key column follows the table's width, measured as it is laid out.
  return ui::GeometryReader([st, rows](ui::Size size) -> View {
    // Written only when the width differs, since an update on each layout would ask for another
    // render without end. Laid out at 420, the first pass replaces 300, the next render sizes the
    // key column from 408, and the layout after that finds 420 and stops.
    if (const State* cur = st.get(); cur && cur->contentWidth != size.width)
      st.update([w = size.width](State& x) { x.contentWidth = w; });
    return ui::ScrollView(ui::LazyVStack(ui::HAlign::center, 0, rows), ui::ScrollAxes::vertical, true);
  });
}

}  // namespace skorvel
