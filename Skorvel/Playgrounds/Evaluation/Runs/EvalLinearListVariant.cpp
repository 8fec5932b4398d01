/*
 * Builds the evaluation runs page: a header, column titles, a scrolling list of rows and a footer
 * over the canvas. For each preview run the page body asks rowLook how the row should appear,
 * given the selected and hovered run ids in State, and passes the resulting flags to a ListRow.
 * Taps and pointer movement write those ids back through the state handle. Titles and rows both
 * place their cells with listCell, but each spells out its own widths, so the two lists have to be
 * kept in step.
 */
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearListVariant.h"

#include <cstdio>

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/RunMockRules.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LP = LinearPalette;
namespace LT = LinearType;

// The parameter is unnamed because its value plays no part: any filter reads "All".
std::string_view rawValue(ListFilter) { return "All"; }

namespace {

constexpr double kListRowHeight = 44;
// Used by the header, column titles, rows and footer alike, so their contents start at the same
// leading edge.
constexpr double kListSidePadding = 32;
// The fixed widths of a row with its side paddings: narrower, the page is cut rather than squeezed.
constexpr double kListMinimumWidth = 1122;

ui::View listDivider() { return ui::View(LinearDivider{.axis = ui::Axis::horizontal, .color = LP::hairline}); }

// The border is an overlay, so it adds nothing to the content's size; callers set the distance to
// the text with their own padding.
ui::View listOutline(ui::View content, double radius, ui::Color color) {
  return content.overlay(ui::RoundedRectangle(radius).strokeBorder(color, 1));
}

// Shows one filter's name and current value. Despite its name, binding is a plain copy read for
// its text, so the pill cannot write a filter back. The accent look depends on isActive alone, not
// on the filter's value.
struct ListFilterPill {
  std::string label;
  ListFilter binding = ListFilter::all;
  bool isActive = false;
  ui::View body(ui::Context&) const {
    return listOutline(ui::HStack(ui::VAlign::center, 5, {
                                      ui::Text(label).font(LT::meta).foreground(LP::textMuted),
                                      ui::Text(std::string(rawValue(binding))).font(LT::metaEm).foreground(isActive ? LP::accentHi : LP::text),
                                      ui::Image("chevron.down").font(ui::Font::system(8, ui::FontWeight::semibold)).foreground(LP::textFaint),
                                  })
                           .padding(9, 5),
                       6, isActive ? LP::accent.opacity(0.55) : LP::hairlineMd);
  }
};

struct ListHeader {
  // The page fills these by position, and all three share one type, so reordering them would
  // compile and silently swap the pills' values.
  ListFilter statusFilter, suiteFilter, runtimeFilter;

  // The modifier's name is asked of the host at run time, so the shortcut hint suits the platform
  // it runs on. The key cap keeps its natural size when the row gets tight.
  static ui::View searchAffordance() {
    return listOutline(ui::HStack(ui::VAlign::center, 6, {
                                      ui::Image("magnifyingglass").font(ui::Font::system(11, ui::FontWeight::medium)).foreground(LP::textFaint),
                                      ui::Text("Search").font(LT::meta).foreground(LP::textMuted),
                                      ui::View(LinearKeyCap{.keys = {std::string(platform::host::commandModifierName()), "K"}}).fixedSize(),
                                  })
                           .padding(10, 5),
                       6, LP::hairlineMd);
  }

  ui::View body(ui::Context&) const {
    auto breadcrumb = ui::HStack(ui::VAlign::center, 6, {
                                     ui::Text("Evals").font(LT::meta).foreground(LP::textFaint),
                                     ui::Text("/").font(LT::meta).foreground(LP::textGhost),
                                     ui::Text("Release Gate").font(LT::meta).foreground(LP::textMuted),
                                 });
    // The filter group is fixed in size and the spacer keeps at least 16 points, so a long title
    // cannot run into the pills.
    return ui::HStack(ui::VAlign::center, 16, {
                          ui::VStack(ui::HAlign::leading, 4, {
                                         breadcrumb,
                                         ui::Text("Runs").font(LT::titleLg).tracking(-0.4).foreground(LP::text),
                                     }),
                          ui::Spacer(16),
                          ui::HStack(ui::VAlign::center, 4, {
                                         ui::View(ListFilterPill{.label = "Status", .binding = statusFilter}),
                                         ui::View(ListFilterPill{.label = "Suite", .binding = suiteFilter}),
                                         ui::View(ListFilterPill{.label = "Runtime", .binding = runtimeFilter}),
                                         searchAffordance().padding(ui::Edge::leading, 8),
                                     })
                              .fixedSize(),
                      })
        .frame(std::nullopt, 52);
  }
};

// Each column: its fixed width, alignment and 12 points after it.
ui::View listCell(double width, ui::HAlign align, ui::View content) {
  // Any alignment other than trailing is treated as leading, centre included.
  const auto alignment = align == ui::HAlign::trailing ? ui::Alignment::trailing() : ui::Alignment::leading();
  // Equal minimum and maximum pin the cell whatever its content. The gap is added outside that
  // frame, so a cell of width 88 takes up 100 points in the row.
  return content.frame(ui::FrameBounds{.minWidth = width, .maxWidth = width, .alignment = alignment}).padding(ui::Edge::trailing, 12);
}

// The first eight titles must repeat the widths and order of the cells in ListRow's body; a width
// changed in one place alone shifts every later title against its column.
struct ListColumnHeader {
  static ui::View colHeader(std::string_view title, double width, ui::HAlign align) {
    return listCell(width, align,
                    ui::Text(LinearEyebrow::displayText(title)).font(LT::microLabel).tracking(1.1).foreground(LP::textFaint));
  }
  ui::View body(ui::Context&) const {
    return ui::HStack(ui::VAlign::center, 0, {
                          colHeader("ID", 88, ui::HAlign::leading),
                          colHeader("Evaluator", 140, ui::HAlign::leading),
                          colHeader("Suite", 160, ui::HAlign::leading),
                          colHeader("Status", 100, ui::HAlign::leading),
                          colHeader("Score", 130, ui::HAlign::leading),
                          colHeader("Latency", 80, ui::HAlign::trailing),
                          colHeader("Runtime", 90, ui::HAlign::leading),
                          colHeader("Started", 80, ui::HAlign::leading),
                          ui::Spacer(8),
                          colHeader("Issues", 60, ui::HAlign::trailing),
                      });
  }
};

struct ListStatusWords {
  const char* text;
  ui::Color dot;
};

// Supplies a status's word and dot colour together, so the two cannot disagree. The text points to
// string literals and needs no owner.
ListStatusWords listStatusWords(EvaluationRunStatus status) {
  switch (status) {
    case EvaluationRunStatus::passed: return {"Passed", LP::success};
    case EvaluationRunStatus::failed: return {"Failed", LP::danger};
    case EvaluationRunStatus::queued: return {"Queued", LP::warning};
    case EvaluationRunStatus::running: return {"Running", LP::accent};
  }
  // Covers a value outside the enumerators, which is shown as queued.
  return {"Queued", LP::warning};
}

// Draws one run from flags it is handed. It neither reads State nor handles input: the page
// decides selection and hover, and attaches the tap and pointer callbacks around it.
struct ListRow {
  EvaluationRunPreview run;
  bool isSelected = false;
  bool isHovered = false;

  static ui::View cell(double width, ui::HAlign align, ui::View content) { return listCell(width, align, std::move(content)); }

  ui::View statusLabel() const {
    const auto words = listStatusWords(run.status);
    return ui::HStack(ui::VAlign::center, 6, {
                          ui::Circle().fill(words.dot).frame(6, 6),
                          ui::Text(words.text).font(LT::meta).foreground(LP::text),
                      });
  }

  // Puts a fill over a 60-point track; leading alignment makes the fill grow from the left edge.
  // Colour and fill length use the exact score, while the text is rounded to two decimals, so
  // 0.846 reads 0.85.
  ui::View scoreInline() const {
    auto shape = ui::RoundedRectangle(2);
    char value[32];
    // The size passed to snprintf bounds the write, and the result is always terminated.
    std::snprintf(value, sizeof value, "%.2f", run.score);
    return ui::HStack(ui::VAlign::center, 8, {
                          ui::ZStack(ui::Alignment::leading(), {
                                         shape.fill(LP::hairlineMd).frame(60, 4),
                                         shape.fill(evalruns::listScoreTone(run.score)).frame(evalruns::listScoreFill(run.score), 4),
                                     }),
                          ui::Text(value).font(LT::monoSm.monospacedDigit()).foreground(LP::textMuted),
                      });
  }

  // The outlined red badge starts at one issue. Zero, like any negative count, stays plain faint
  // text, so rows without issues do not draw the eye.
  ui::View issuesBadge() const {
    if (run.issues < 1) return ui::Text(evalruns::listIssuesText(run.issues)).font(LT::monoSm).foreground(LP::textGhost);
    return listOutline(ui::Text(evalruns::listIssuesText(run.issues)).font(LT::monoSm.monospacedDigit()).foreground(LP::danger).padding(6, 1),
                       4, LP::danger.opacity(0.4));
  }

  // The chevron is always laid out and merely turns clear when the pointer is elsewhere. Leaving
  // it out would free its 14 points and make the cells after the spacer jump on hover.
  ui::View body(ui::Context&) const {
    // The nine cell widths add up to 928 and their gaps to 108; with the spacer's 8 and the
    // chevron's 14 that makes 1058, and the two side paddings bring it to 1122, the value of
    // kListMinimumWidth. Changing a width here means updating that constant as well as the column
    // title.
    auto cells = ui::HStack(ui::VAlign::center, 0, {
                                cell(88, ui::HAlign::leading, ui::Text(run.id).font(LT::monoSm).foreground(LP::textMuted)),
                                cell(140, ui::HAlign::leading, ui::Text(run.evaluator).font(LT::bodyEm).foreground(LP::text).lineLimit(1)),
                                cell(160, ui::HAlign::leading, ui::Text(run.suite).font(LT::body).foreground(LP::textMuted).lineLimit(1)),
                                cell(100, ui::HAlign::leading, statusLabel()),
                                cell(130, ui::HAlign::leading, scoreInline()),
                                cell(80, ui::HAlign::trailing, ui::Text(run.latency).font(LT::mono.monospacedDigit()).foreground(LP::textMuted)),
                                cell(90, ui::HAlign::leading, ui::Text(run.runtime).font(LT::meta).foreground(LP::textFaint).lineLimit(1)),
                                cell(80, ui::HAlign::leading, ui::Text(run.started).font(LT::meta).foreground(LP::textFaint).lineLimit(1)),
                                ui::Spacer(8),
                                cell(60, ui::HAlign::trailing, issuesBadge()),
                                ui::Image("chevron.right")
                                    .font(ui::Font::system(10, ui::FontWeight::semibold))
                                    .foreground(isHovered ? LP::textMuted : ui::Color::clear())
                                    .frame(14, std::nullopt),
                            });
    ui::Views layers;
    // The selection bar is a layer of the stack and not one of the cells, so it appears at the
    // leading edge without pushing the text sideways. Being added first, it lies beneath the
    // cells.
    if (isSelected) layers.push_back(ui::Rectangle().fill(LP::accent).frame(ui::FrameBounds{.minWidth = 2, .maxWidth = 2, .maxHeight = ui::infinity}));
    layers.push_back(std::move(cells));
    // Selection wins over hover, so moving the pointer over the selected row leaves its tint
    // alone. rowLook holds the same two opacities, but the page passes on just its flags, so both
    // places must change together.
    const double background = isSelected ? 0.04 : isHovered ? 0.025 : 0;
    return ui::ZStack(ui::Alignment::leading(), std::move(layers))
        .frame(std::nullopt, kListRowHeight)
        .background(ui::Color_(ui::Color::white(1, background)));
  }
};

// The run counts and sort order are literal text, not derived from the list, so a change to the
// sample runs has to be repeated here by hand.
struct ListFooter {
  static ui::View dot() { return ui::Circle().fill(LP::textGhost).frame(3, 3); }
  ui::View body(ui::Context&) const {
    return ui::HStack(ui::VAlign::center, 12, {
                          ui::Text("Showing 6 runs").font(LT::meta).foreground(LP::textMuted),
                          dot(),
                          ui::Text("2 failed").font(LT::meta).foreground(LP::danger.opacity(0.85)),
                          dot(),
                          ui::Text("1 running").font(LT::meta).foreground(LP::info.opacity(0.85)),
                          dot(),
                          ui::HStack(ui::VAlign::center, 4, {
                                         ui::Text("Sort:").font(LT::meta).foreground(LP::textFaint),
                                         ui::Text("Newest").font(LT::metaEm).foreground(LP::text),
                                     }),
                          ui::Spacer(16),
                          ui::HStack(ui::VAlign::center, 6, {
                                         ui::Text("Navigate").font(LT::meta).foreground(LP::textFaint),
                                         ui::View(LinearKeyCap{.keys = {"J"}}),
                                         ui::View(LinearKeyCap{.keys = {"K"}}),
                                     }),
                      });
  }
};

}  // namespace

// Works out a row's appearance from the state and its id, without touching any view. A row that is
// both selected and hovered gets the bar, the 0.04 tint and the chevron.
EvalLinearListVariant::RowLook EvalLinearListVariant::rowLook(const State& s, std::string_view runID) {
  // The first test stops an empty selection from being dereferenced; with nothing selected, no row
  // matches. The hover line below works the same way.
  const bool selected = s.selectedRunID && *s.selectedRunID == runID;
  const bool hovered = s.hoveredRunID && *s.hoveredRunID == runID;
  return {.showsSelectionBar = selected, .backgroundOpacity = selected ? 0.04 : hovered ? 0.025 : 0, .showsChevron = hovered};
}

ui::View EvalLinearListVariant::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  ui::Views rows;
  for (const auto& run : EvaluationPreviewData::runs()) {
    const auto look = rowLook(s, run.id);
    // A separate copy of the id goes into each callback, which therefore does not depend on the
    // loop variable or the preview list.
    const std::string id = run.id;
    // Order matters in this chain. The row paints its tint before the padding is added, so the
    // highlight stops 32 points from each side, while the content shape comes after the padding
    // and lets the margins take taps and hover too.
    rows.push_back(ui::View(ListRow{.run = run, .isSelected = look.showsSelectionBar, .isHovered = look.showsChevron})
                       .padding(ui::Edges::horizontal(), kListSidePadding)
                       .contentShape(ui::Rectangle())
                       .onTapGesture([st, id] { st.update([&](State& v) { v.selectedRunID = id; }); })
                       .onHover([st, id](bool inside) {
                         // Entering overwrites the hovered id, so the row entered last is the one
                         // highlighted. Leaving goes through pointerLeft, which receives the state
                         // but not the id of the row being left.
                         st.update([&](State& v) {
                           if (inside) v.hoveredRunID = id;
                           else pointerLeft(v);
                         });
                       })
                       .id(run.id));
    // A divider follows each row, the last one included, so the list holds two children per run;
    // just the row carries the run's id.
    rows.push_back(listDivider());
  }
  // The titles stand outside the scroll view and stay in place while the rows move. Their divider
  // is overlaid on the bottom edge and adds no height.
  auto columnTitles = ui::View(ListColumnHeader{})
                          .padding(kListSidePadding, 8)
                          .background(ui::Color_(LP::canvas))
                          .overlay(listDivider(), ui::Alignment::bottom());
  auto footer = ui::View(ListFooter{}).padding(kListSidePadding, 12).overlay(listDivider(), ui::Alignment::top());
  // The sections are stacked without spacing, so each brings its own padding. The minimum width
  // applies to the page as a whole, which keeps titles and rows at the same width when the window
  // is narrower.
  auto page = ui::VStack(ui::HAlign::leading, 0, {
                             ui::View(ListHeader{s.statusFilter, s.suiteFilter, s.runtimeFilter})
                                 .padding(ui::EdgeInsets{.top = 16, .leading = kListSidePadding, .bottom = 12, .trailing = kListSidePadding}),
                             columnTitles,
                             ui::ScrollView(ui::LazyVStack(ui::HAlign::center, 0, std::move(rows)), ui::ScrollAxes::vertical, false),
                             footer,
                         })
                  .frame(ui::FrameBounds{.minWidth = kListMinimumWidth, .maxWidth = ui::infinity, .maxHeight = ui::infinity})
                  .padding(ui::Edge::top, 64);
  // A window narrower than the fixed widths cuts the page on the trailing side (the window's edge
  // clips it; a clip of its own would cost a layer every frame).
  auto fitted = page.frame(ui::FrameBounds{
                             .minWidth = 0, .maxWidth = ui::infinity, .minHeight = 0, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
  // The canvas comes first so that it lies behind the page.
  return ui::ZStack(ui::Alignment::center(), {ui::View(LinearCanvas{}), fitted});
}

}  // namespace skorvel
