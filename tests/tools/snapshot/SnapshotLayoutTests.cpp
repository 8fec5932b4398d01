// The layout check: its rule over laid-out texts, then every page (demo data and a home with
// SDK-shaped traces) and every playground design at three window sizes, each through the tool.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/ProcessRunner.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextLineBreaks.h"
#include "Platform/UI/Testing/Harness.h"
#include "tests/Platform/Services/TemporaryFolder.h"
#include "tests/support/OneSpanTraceFile.h"
#include "tests/tools/snapshot/SnapshotToolRuns.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "tools/snapshot/SnapshotLayoutCheck.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace ui = platform::ui;
using platform::concurrency::ManualExecutor;
using platform::services::ProcessOutcome;
using platform::services::ProcessRequest;
using platform::services::ProcessRunner;
using skorvel::snapshot::LayoutFinding;
using skorvel::snapshot::layoutFindings;

namespace {

std::vector<std::string> findingsOf(ui::View view, ui::Size size = {300, 200}) {
  ui::test::Harness h(std::move(view), size);
  std::vector<std::string> out;
  std::vector<ui::VisibleText> pastTheWindow;
  const auto shown = ui::visibleTexts(h.host(), pastTheWindow);
  for (const auto& f : layoutFindings(shown, pastTheWindow, size)) out.push_back(skorvel::snapshot::describe(f));
  return out;
}

TEST(LayoutCheck, FindsOverlapsAndTextsOutsideTheWindowOnly) {
  using ui::Text;
  struct Case {
    const char* name;
    ui::View view;
    std::size_t findings;
  };
  const Case cases[] = {
      {"texts side by side", ui::HStack({Text("left"), Text("right")}), 0},
      {"a text drawn over another", ui::ZStack({Text("under the badge"), Text("badge")}), 1},
      {"a text on a badge, marked so", ui::ZStack({Text("under the badge"), Text("badge").laysOverOnPurpose()}), 0},
      {"a value on its label", ui::VStack({Text("CPU").accessibilityLabel("Load").accessibilityValue("42%")}), 0},
      {"a text past the window's edge", Text("cut by the window").fixedSize().position(290, 100), 1},
      {"a clip that itself runs past the edge", ui::HStack({Text("in a clip").fixedSize()}).frame(100, 20).clipped().position(290, 100), 1},
      {"a word cut along by a clip", ui::HStack({Text("Timeout 0").fixedSize()}).frame(30, 20).clipped(), 1},
      {"a text pushed above the window's top", ui::VStack({Text("pushed off").fixedSize()}).frame(300, 20).position(150, -4), 1},
      {"a text whose centre is past the right edge", Text("past the right edge").fixedSize().position(330, 100), 1},
      {"a text wholly past the window's bottom", Text("below the window").fixedSize().position(150, 260), 1},
      {"a row scrolled out of a scroll view, past the window",
       ui::ScrollView(ui::VStack(0, {Text("row one").frame(200, 100), Text("row two").frame(200, 150), Text("row three").frame(200, 150)}))
           .frame(200, 100),
       0},
      {"a name its cell's clip cuts, at the window's edge", ui::ZStack({Text("a long span name").fixedSize().position(-30, 10)}).frame(40, 20).clipped().position(20, 100), 0},
      {"rows scrolled under a clip", ui::ScrollView(ui::VStack(0, {Text("row one").frame(200, 150), Text("row two").frame(200, 150)}))
                                        .frame(200, 200), 0},
      {"a column at a sideways scroll's edge", ui::ScrollView(ui::HStack(0, {Text("NAME").frame(225, 20), Text("LATENCY").fixedSize()}), ui::ScrollAxes::horizontal)
                                                   .frame(270, 20), 0},
      {"a column at a sideways scroll's edge inside a card's clip",
       ui::ScrollView(ui::HStack(0, {Text("NAME").frame(225, 20), Text("LATENCY").fixedSize()}), ui::ScrollAxes::horizontal).frame(270, 20).clipped(), 0},
      {"a word cut by a clip inside a sideways scroll", ui::ScrollView(ui::HStack({Text("Timeout 0").fixedSize()}).frame(30, 20).clipped(), ui::ScrollAxes::horizontal)
                                                            .frame(270, 20), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(findingsOf(c.view).size(), c.findings) << c.name << ": " << testing::PrintToString(findingsOf(c.view));
  const auto described = findingsOf(ui::ZStack({Text("under the badge"), Text("badge")}));
  ASSERT_EQ(described.size(), 1u);
  EXPECT_TRUE(described[0].starts_with("overlap: \"under the badge\" (")) << described[0];
}

// What a fixed clip hides for good, texts of one row running together, and a clip across a
// scroll view's axis, each against its look-alike that is fine.
TEST(LayoutCheck, FindsWhatClipsHideAndCellsThatRunTogether) {
  using ui::Text;
  auto row = [](ui::Views cells, double spacing) {
    return ui::Button(ui::HStack(ui::VAlign::center, spacing, std::move(cells)), [] {}).buttonStyle(ui::PlainButtonStyle{});
  };
  auto wideColumns = [] { return ui::HStack(ui::VAlign::center, 0, {Text("NAME").frame(260, 20), Text("ERR").fixedSize()}); };
  const ui::FrameBounds panel{.minWidth = 220, .maxWidth = 220, .minHeight = 100, .maxHeight = 100, .alignment = ui::Alignment::topLeading()};
  struct Case {
    const char* name;
    ui::View view;
    std::size_t findings;
  };
  const Case cases[] = {
      {"a column past a fixed panel's edge", wideColumns().frame(panel).clipped(), 1},
      {"the same column in a sideways scroll", ui::ScrollView(wideColumns(), ui::ScrollAxes::horizontal).frame(220, 20), 0},
      {"the same column across a vertical scroll", ui::ScrollView(wideColumns(), ui::ScrollAxes::vertical).frame(220, 20), 1},
      {"a row pushed below a clipped sidebar", ui::VStack(ui::HAlign::leading, 0, {Text("Entries").frame(200, 150), Text("Settings")}).frame(panel).clipped(), 1},
      {"a row scrolled below a sidebar's viewport",
       ui::ScrollView(ui::VStack(ui::HAlign::leading, 0, {Text("Entries").frame(200, 150), Text("Settings")})).frame(panel), 0},
      {"a collapsed section", ui::VStack({Text("folded away")}).frame(200, 0).clipped(), 0},
      {"a name running into the duration beside it", row({Text("invoke_agent travel-planner"), Text("20.00s")}, 0), 1},
      {"a name and its duration a gap apart", row({Text("invoke_agent travel-planner"), Text("20.00s")}, 12), 0},
      {"a glyph beside its figure", row({Text("\u25B2"), Text("22ms")}, 0), 0},
      {"a word cut by a clip inside a row", row({ui::HStack({Text("Timeout 0").fixedSize()}).frame(30, 20).clipped()}, 0), 1},
  };
  for (const auto& c : cases) {
    ui::test::Harness h(c.view, {300, 200});
    std::vector<ui::VisibleText> pastTheWindow, cutAway;
    const auto shown = ui::visibleTexts(h.host(), pastTheWindow, cutAway);
    std::vector<std::string> found;
    for (const auto& f : layoutFindings(shown, pastTheWindow, {300, 200}, cutAway)) found.push_back(skorvel::snapshot::describe(f));
    EXPECT_EQ(found.size(), c.findings) << c.name << ": " << testing::PrintToString(found);
  }
}

// What the check finds over a laid-out window, as the tool gathers it.
std::vector<std::string> findingsOverTheWindow(ui::View view, ui::Size size = {300, 200}) {
  ui::test::Harness h(std::move(view), size);
  std::vector<std::string> out;
  for (const auto& f : layoutFindings(ui::laidOutWindow(h.host()), size)) out.push_back(skorvel::snapshot::describe(f));
  return out;
}

// A panel painted over texts, a text drawn cut and a section squeezed out of room, each against
// its look-alike that is fine.
TEST(LayoutCheck, FindsCoveredTextsTextsDrawnCutAndSectionsWithoutRoom) {
  using ui::Text;
  const ui::Color opaque = ui::Color::rgb(0.1, 0.1, 0.12);
  auto panel = [&] { return ui::Rectangle().fill(opaque).frame(120, 60); };
  auto header = [] { return ui::HStack(0, {Text("SPAN").frame(150, 20, ui::Alignment::leading()), Text("DURATION").fixedSize()}); };
  auto overHeader = [&](ui::View over) { return ui::ZStack(ui::Alignment::topTrailing(), {header().frame(300, 60, ui::Alignment::topLeading()), std::move(over)}); };
  auto sections = [] { return ui::VStack(ui::HAlign::leading, 8, {Text("Quality gates"), Text("Trend"), Text("Activity")}).padding(16); };
  struct Case {
    const char* name;
    ui::View view;
    std::size_t findings;
  };
  const Case cases[] = {
      {"a panel laid over a column's header", overHeader(panel()), 1},
      {"the same panel, marked as lying over on purpose", overHeader(panel().laysOverOnPurpose()), 1},
      {"a translucent panel over it", overHeader(ui::Rectangle().fill(opaque.opacity(0.6)).frame(120, 60)), 0},
      {"an opaque panel faded out", overHeader(panel().opacity(0.5)), 0},
      {"a rounded panel over it", overHeader(ui::RoundedRectangle(8).fill(opaque).frame(120, 60)), 1},
      {"a text on its own background", Text("DURATION").padding(8).background(ui::Rectangle().fill(opaque)), 0},
      {"a button's label on its fill", ui::Button(Text("Enter").padding(8).background(ui::Rectangle().fill(opaque)), [] {}), 0},
      {"cards of one deck", ui::ZStack({Text("back card"), panel()}).laysOverOnPurpose(), 0},
      {"a pill laid over a canvas's corner",
       ui::ZStack(ui::Alignment::bottomTrailing(), {ui::Rectangle().fill(opaque.opacity(0.5)).frame(300, 100).accessibilityLabel("Trace timeline"), panel().frame(80, 20)}), 0},
      {"a panel over the canvas's middle",
       ui::ZStack({ui::Rectangle().fill(opaque.opacity(0.5)).frame(300, 100).accessibilityLabel("Trace timeline"), panel()}), 1},
      {"a panel beside the column", ui::HStack(0, {header(), panel()}).frame(300, 60, ui::Alignment::leading()), 0},
      {"a name drawn cut", Text("invoke_agent travel-planner").lineLimit(1).frame(60, 20), 1},
      {"an identifier its view may cut", Text("run_5a4f4c5600000001").lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose().frame(60, 20), 0},
      {"a row whose name is drawn cut", ui::Button(ui::HStack({Text("invoke_agent travel-planner").lineLimit(1), Text("1.2s").fixedSize()}).frame(90, 20), [] {}), 1},
      {"a name with room", Text("invoke_agent").lineLimit(1).fixedSize(), 0},
      {"a word wider than its frame, forced to break", Text("ERRORS").frame(30, 40, ui::Alignment::topLeading()), 1},
      {"a chip's word broken inside a button", ui::Button(ui::VStack({Text("AGENTS").frame(34, 40, ui::Alignment::topLeading()), Text("10")}), [] {}), 1},
      {"a sentence wrapping at its blanks", Text("the errors of every event").frame(80, 80, ui::Alignment::topLeading()), 0},
      {"lines the text breaks itself", Text("OTEL_ENDPOINT=localhost\nOTEL_PROTOCOL=grpc").fixedSize(), 0},
      {"a key wrapping after its dots",
       Text("gen_ai.usage.input_tokens").frame(70, 80, ui::Alignment::topLeading()).environment(ui::TextLineBreaks::keys()), 0},
      {"a section squeezed between its header and footer",
       ui::VStack(0, {Text("Replay").frame(300, 90), ui::ScrollView(sections()).layoutPriority(1), Text("Comment").frame(300, 95)}).frame(300, 200), 1},
      {"the same section with room", ui::VStack(0, {Text("Replay").frame(300, 30), ui::ScrollView(sections()).layoutPriority(1), Text("Comment").frame(300, 30)}).frame(300, 200), 0},
      {"a list below a scrolling page's fold",
       ui::ScrollView(ui::VStack(0, {ui::Rectangle().fill(opaque.opacity(0.5)).frame(300, 150), ui::ScrollView(sections()).frame(300, 120)})), 0},
      {"a scroll view of shapes only", ui::ScrollView(ui::Rectangle().fill(opaque.opacity(0.5)).frame(300, 400)).frame(300, 8), 0},
  };
  for (const auto& c : cases) {
    const auto found = findingsOverTheWindow(c.view);
    EXPECT_EQ(found.size(), c.findings) << c.name << ": " << testing::PrintToString(found);
  }
  const auto covered = findingsOverTheWindow(overHeader(panel()));
  ASSERT_EQ(covered.size(), 1u);
  EXPECT_TRUE(covered[0].starts_with("covered by an opaque fill (180,70,120,60): \"DURATION\" (")) << covered[0];
  const auto cut = findingsOverTheWindow(Text("invoke_agent travel-planner").lineLimit(1).frame(60, 20));
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_TRUE(cut[0].starts_with("drawn cut: \"invoke_agent travel-planner\" (")) << cut[0];
  const auto broken = findingsOverTheWindow(Text("ERRORS").frame(30, 40, ui::Alignment::topLeading()));
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_TRUE(broken[0].starts_with("broken inside a word: \"ERRORS\" (")) << broken[0];
  EXPECT_TRUE(broken[0].find("draws \"ERR") != std::string::npos && broken[0].find("|") != std::string::npos) << broken[0];
  const auto squeezed = findingsOverTheWindow(
      ui::VStack(0, {Text("Replay").frame(300, 90), ui::ScrollView(sections()).layoutPriority(1), Text("Comment").frame(300, 95)}).frame(300, 200));
  ASSERT_EQ(squeezed.size(), 1u);
  EXPECT_TRUE(squeezed[0].starts_with("no room for its content: a scroll view (0,90,300,15) holding \"Quality gates\"")) << squeezed[0];
}

// A control at a sideways-scrolling table's edge: the scroll excuses the cut of a column's plain
// text, not that of a button's title, whether the button's centre is in view or past the edge
// (the API Keys table's "Revoke" drawn as "Re"). A count and its caption on a pill, 3 points
// apart, read as one figure and its word.
TEST(LayoutCheck, SeesControlsCutAtASidewaysScrollsEdgeAndLetsCountsSitByTheirCaptions) {
  using ui::Text;
  auto table = [](double nameWidth) {
    return ui::ScrollView(ui::HStack(0, {Text("Production Key").frame(nameWidth, 20, ui::Alignment::leading()),
                                         ui::Button(Text("Revoke").fixedSize(), [] {}).buttonStyle(ui::PlainButtonStyle{})}),
                          ui::ScrollAxes::horizontal)
        .frame(220, 20);
  };
  auto pill = [](const char* count, const char* caption) {
    return ui::HStack(ui::VAlign::center, 3, {Text(count), Text(caption)}).padding(6, 3).fixedSize().accessibilityLabel(std::string(caption) + " " + count);
  };
  struct Case {
    const char* name;
    ui::View view;
    const char* finding;  // how the one finding starts; nothing for none
  };
  const Case cases[] = {
      {"a button's title cut at the edge, its centre in view", table(190), "cut by a clip: \"Revoke\""},
      {"a button cut to \"Re\" at the edge, its centre past it", table(206), "cut at a scroll's edge: \"Revoke\""},
      {"a count and its caption on a pill", ui::HStack(4, {pill("2", "CLUSTERS"), pill("23", "TRACES"), pill("1,204", "SPANS")}), nullptr},
  };
  for (const auto& c : cases) {
    const auto found = findingsOverTheWindow(c.view);
    if (!c.finding) {
      EXPECT_TRUE(found.empty()) << c.name << ": " << testing::PrintToString(found);
      continue;
    }
    EXPECT_EQ(found.size(), 1u) << c.name << ": " << testing::PrintToString(found);
    if (!found.empty()) EXPECT_TRUE(found[0].starts_with(c.finding)) << c.name << ": " << found[0];
  }
}

std::vector<std::string> dumpLine(const fs::path& dump, const std::string& text);

class PageLayouts : public ::testing::Test {
 protected:
  // Runs every command with `home` as HOME, a few at a time; the runs that did not pass.
  std::vector<std::string> failures(std::vector<std::vector<std::string>> commands, const fs::path& home, bool demo) {
    return skorvel::test::failedSnapshotToolRuns(skorvel::test::runSnapshotTool(std::move(commands), home, demo));
  }

  // The windows users have, for every check; pages also at the main window's minimum size.
  static std::vector<std::vector<std::string>> atEverySize(const std::vector<std::vector<std::string>>& views, bool andTheMinimum = false) {
    std::vector<std::vector<std::string>> out;
    std::vector<const char*> sizes{"1100x760", "1280x800", "1440x900", "1600x1000"};
    if (andTheMinimum) sizes.push_back("960x600");
    for (const char* size : sizes)
      for (auto v : views) {
        v.insert(v.end(), {"--size", size});
        out.push_back(std::move(v));
      }
    return out;
  }

  static std::vector<std::vector<std::string>> everyPage() {
    std::vector<std::vector<std::string>> out;
    for (const char* page : {"dashboard", "sessions", "intelligence", "evals", "flywheel", "workspace", "apiKeys", "debug", "settings"})
      out.push_back({"--page", page});
    for (const char* surface : {"tree", "timeline", "events", "agentTrace", "diagnostics"}) out.push_back({"--page", "traceTree", "--surface", surface});
    return out;
  }

  // Each trace surface of the demo data with the span detail opened from it, as a user opens it:
  // a click on a row or an event, a bar chosen by the keys, a step opened with Return.
  static std::vector<std::vector<std::string>> everySurfaceWithTheDetailOpen() {
    const std::vector<std::string> page{"--page", "traceTree", "--surface"};
    auto with = [&](std::vector<std::string> opening) {
      std::vector<std::string> v = page;
      v.insert(v.end(), opening.begin(), opening.end());
      return v;
    };
    return {with({"tree", "--click", "Select span tool.call.retrieve_context"}),
            with({"timeline", "--click", "Trace timeline", "--keys", "Down"}),
            with({"events", "--click", "message_start, Lifecycle, source retrieve_context"}),
            with({"agentTrace", "--keys", "Down,Return"})};
  }

  TemporaryFolder home;
};

TEST_F(PageLayouts, EveryPageOverTheDemoData) {
  auto views = everyPage();
  for (auto& v : everySurfaceWithTheDetailOpen()) views.push_back(std::move(v));
  const auto runs = atEverySize(views, true);
  const auto failed = failures(runs, home.path(), true);
  EXPECT_TRUE(failed.empty()) << testing::PrintToString(failed);
  // Each opening did open the detail (its close button shows), so the runs above saw it.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].size() < 5 || runs[i][4].starts_with("--size")) continue;
    EXPECT_GE(dumpLine(home.path() / ("run" + std::to_string(i) + ".txt"), "Close span detail").size(), 3u) << testing::PrintToString(runs[i]);
  }
}

TEST_F(PageLayouts, EveryPageOverAHomeOfSDKTraces) {
  const fs::path traces = home.path() / ".cache" / "opentelemetry" / "zolva" / "traces";
  for (std::uint64_t i = 1; i <= 3; ++i) skorvel::test::writeOneSpanTraceFile(traces, "80000000000" + std::to_string(i), i);
  const auto failed = failures(atEverySize(everyPage(), true), home.path(), false);
  EXPECT_TRUE(failed.empty()) << testing::PrintToString(failed);
}

// A 1,000-span agent run over 22 hours 1 minute 19 seconds, with the span names the OpenTelemetry
// GenAI conventions give: an agent, its model calls and its tool calls, two levels down.
void writeAgentRunFile(const fs::path& folder, const std::string& name) {
  namespace tk = zolva::tracekit;
  fs::create_directories(folder);
  constexpr double start = 800'000'000, length = 22 * 3600 + 60 + 19;
  std::vector<tk::TelemetrySpan> spans;
  auto add = [&](std::uint64_t id, std::optional<std::uint64_t> parent, std::string spanName, double from, double to) {
    tk::TelemetrySpan s;
    s.traceId = {0x5a4f, 0x66};
    s.spanId = {id};
    if (parent) s.parentSpanId = tk::TelemetrySpanId{*parent};
    s.name = std::move(spanName);
    s.startTime = start + from;
    s.endTime = start + to;
    s.status = tk::TelemetryStatus::ok();
    s.hasEnded = true;
    spans.push_back(std::move(s));
    return &spans.back();
  };
  spans.reserve(1000);
  add(1, std::nullopt, "invoke_agent travel-planner", 0, length);
  const char* tools[] = {"execute_tool web_search", "execute_tool get_weather"};
  for (std::uint64_t step = 0; spans.size() < 1000; ++step) {
    const double at = 1 + double(step) * 235;  // 333 steps end inside the agent's span
    const std::uint64_t chat = 2 + step * 3;
    add(chat, 1, "chat claude-3-5-sonnet-20241022", at, at + 30)
        ->attributes["gen_ai.request.model"] = tk::TelemetryAttributeValue::makeString("claude-3-5-sonnet-20241022");
    for (std::uint64_t t = 0; t < 2 && spans.size() < 1000; ++t) add(chat + 1 + t, chat, tools[t], at + 31 + 60 * double(t), at + 90 + 60 * double(t));
  }
  std::ofstream(folder / name) << *tk::encodeTraceFileRun(spans);
}

// At the window a user has, the Tree of such a run shows its names whole (no cut mark in the
// dump) beside their status, the detail's close button closes it, and the 22-hour timeline lays
// out with no two texts over each other.
TEST_F(PageLayouts, AnAgentRunOfAThousandSpansReadsWhole) {
  writeAgentRunFile(home.path() / ".cache" / "opentelemetry" / "zolva" / "traces", "800000000000");
  std::vector<std::vector<std::string>> views;
  for (const char* size : {"1440x900", "1600x1000"}) {
    views.push_back({"--page", "traceTree", "--surface", "tree", "--trace", "0000000000005a4f0000000000000066", "--size", size});
    views.push_back({"--page", "traceTree", "--surface", "tree", "--trace", "0000000000005a4f0000000000000066", "--click",
                     "chat claude-3-5-sonnet-20241022", "--keys", "Return", "--click", "Close span detail", "--size", size});
    views.push_back({"--page", "traceTree", "--surface", "timeline", "--trace", "0000000000005a4f0000000000000066", "--size", size});
  }
  const auto failed = failures(views, home.path(), false);
  ASSERT_TRUE(failed.empty()) << testing::PrintToString(failed);
  for (std::size_t i = 0; i < views.size(); ++i) {
    SCOPED_TRACE(testing::PrintToString(views[i]));
    std::ifstream dump(home.path() / ("run" + std::to_string(i) + ".txt"));
    std::map<std::string, int> whole, cut;
    bool detail = false, ok = false, duration = false;
    for (std::string line; std::getline(dump, line);) {
      std::vector<std::string> fields;
      for (std::size_t from = 0;;) {
        const std::size_t tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
      }
      if (fields.size() < 3) continue;
      const bool isCut = fields.size() > 3 && fields[3] == "cut";
      ++(isCut ? cut : whole)[fields[2]];
      detail = detail || fields[2] == "Metadata";
      ok = ok || fields[2] == "OK";
      duration = duration || fields[2] == "22h 1m";
      if (fields[2] == "Select trace invoke_agent travel-planner" && isCut) {
        // The trace list's row, where it is too narrow: the agent's name reads whole, the
        // operation word giving way (what is cut may be the run id below it instead).
        EXPECT_TRUE(!fields[4].starts_with("invoke") || fields[4].ends_with(" travel-planner")) << fields[4];
      }
    }
    if (views[i][3] == "timeline") {
      EXPECT_TRUE(duration);  // the tile's two units (the ruler's labels are drawn, checked by its own tests)
      continue;
    }
    for (const char* name : {"invoke_agent travel-planner", "chat claude-3-5-sonnet-20241022", "execute_tool web_search", "execute_tool get_weather"}) {
      const std::string row = std::string("Select span ") + name;  // a tree row speaks for its cells
      EXPECT_GT(whole[row], 0) << name;
      EXPECT_EQ(cut[row], 0) << name;
    }
    EXPECT_TRUE(ok);
    if (views[i].size() > 8) {
      EXPECT_FALSE(detail);  // opened by Return on a row, closed by its button
    }
  }
}

// The fields of a text dump's line: frame, role, text, then "cut" and what it draws.
std::vector<std::string> dumpFields(const std::string& line) {
  std::vector<std::string> fields;
  for (std::size_t from = 0;;) {
    const std::size_t tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return fields;
    from = tab + 1;
  }
}

// The dump's line whose text is `text`, as fields (empty when there is none).
std::vector<std::string> dumpLine(const fs::path& dump, const std::string& text) {
  std::ifstream in(dump);
  for (std::string line; std::getline(in, line);)
    if (auto fields = dumpFields(line); fields.size() >= 3 && fields[2] == text) return fields;
  return {};
}

// The width and height of a dump line's frame.
std::pair<double, double> dumpSize(const std::vector<std::string>& fields) {
  double x = 0, y = 0, w = 0, h = 0;
  if (!fields.empty()) std::sscanf(fields[0].c_str(), "%lf,%lf,%lf,%lf", &x, &y, &w, &h);
  return {w, h};
}

// A trace file of one run: each span its name, its parent's index (or none) and its times.
struct RunSpan {
  std::string name;
  std::optional<std::uint64_t> parent;
  double from, to;
};
void writeRun(const fs::path& folder, const std::string& fileName, std::uint64_t traceLo, const std::vector<RunSpan>& run) {
  namespace tk = zolva::tracekit;
  fs::create_directories(folder);
  std::vector<tk::TelemetrySpan> spans;
  for (std::size_t i = 0; i < run.size(); ++i) {
    tk::TelemetrySpan s;
    s.traceId = {1, traceLo};
    s.spanId = {traceLo * 100 + i + 1};
    if (run[i].parent) s.parentSpanId = tk::TelemetrySpanId{traceLo * 100 + *run[i].parent + 1};
    s.name = run[i].name;
    s.startTime = 800'000'000 + run[i].from;
    s.endTime = 800'000'000 + run[i].to;
    s.status = tk::TelemetryStatus::ok();
    s.hasEnded = true;
    spans.push_back(std::move(s));
  }
  std::ofstream(folder / fileName) << *tk::encodeTraceFileRun(spans);
}

const std::string kLongAgent = "invoke_agent TravelAgent-prototype-with-a-much-longer-name";

// The windows users have (1100 × 760 to 1440 × 900) over a home of agent runs: the sessions
// register cuts no column, a long span name keeps apart from its duration, and a long agent name
// in the trace list (collapsed at 1100) keeps its start and its end.
TEST_F(PageLayouts, TheWindowsUsersHaveShowEveryColumnAndNameWhole) {
  const fs::path traces = home.path() / ".cache" / "opentelemetry" / "zolva" / "traces";
  writeRun(traces, "800000000001", 1,
           {{kLongAgent, std::nullopt, 0, 20},
            {"chat claude-3-5-sonnet-20241022-with-a-very-long-deployment-name", 0, 1, 5},
            {"execute_tool web_search", 0, 6, 9}});
  writeRun(traces, "800000000002", 2, {{"invoke_agent TravelAgent", std::nullopt, 0, 10}});
  std::vector<std::vector<std::string>> views;
  for (const char* size : {"1100x760", "1280x800", "1440x900"}) {
    views.push_back({"--page", "traceTree", "--surface", "tree", "--trace", "00000000000000010000000000000001", "--size", size});
    views.push_back({"--page", "dashboard", "--size", size});
  }
  const auto failed = failures(views, home.path(), false);
  EXPECT_TRUE(failed.empty()) << testing::PrintToString(failed);
  for (std::size_t i = 0; i < views.size(); ++i) {
    if (views[i][1] != "traceTree" || views[i].back() == "1100x760") continue;
    SCOPED_TRACE(testing::PrintToString(views[i]));
    const auto row = dumpLine(home.path() / ("run" + std::to_string(i) + ".txt"), "Select trace " + kLongAgent);
    ASSERT_GE(row.size(), 3u);
    if (row.size() > 4 && row[3] == "cut") {
      // The operation word gives way first; then the name keeps its start and its end.
      EXPECT_TRUE(row[4].starts_with("TravelAgent-") || row[4].ends_with(" TravelAgent-prototype-with-a-much-longer-name")) << row[4];
      EXPECT_TRUE(row[4].ends_with("name")) << row[4];
    }
  }
}

// The session detail from the least window up: it lays out whole, its agent trace pane keeps its
// title whole and room for its toolbar and rows, and "Create Eval Set" stays on one line (at the
// least window folded to its icon). In the least window the pane waits below the fold, within
// reach of the page's scroll view, so its size is checked from 1100 × 760 up.
TEST_F(PageLayouts, TheSessionDetailKeepsItsAgentTracePane) {
  std::vector<std::vector<std::string>> views;
  for (const char* size : {"960x600", "1100x760", "1280x800", "1440x900", "1600x1000"})
    views.push_back({"--page", "dashboard", "--session", "5a4f4c56000000010000000000000001", "--size", size});
  const auto failed = failures(views, home.path(), true);
  EXPECT_TRUE(failed.empty()) << testing::PrintToString(failed);
  for (std::size_t i = 0; i < views.size(); ++i) {
    SCOPED_TRACE(testing::PrintToString(views[i]));
    const fs::path dump = home.path() / ("run" + std::to_string(i) + ".txt");
    if (views[i].back() != "960x600") {
      const auto pane = dumpLine(dump, "Session Agent Trace");
      ASSERT_GE(pane.size(), 3u);
      const auto [width, height] = dumpSize(pane);
      EXPECT_GE(width, 260);   // the toolbar's title and controls
      EXPECT_GE(height, 250);  // the toolbar and four rows of the tree
    }
    const auto eval = dumpLine(dump, "Create eval set from this session");
    ASSERT_GE(eval.size(), 3u);
    EXPECT_EQ(eval.size(), 3u) << "drawn cut: " << testing::PrintToString(eval);
  }
}

// Twelve files that could not be loaded, listed at 1280 × 800: the list opens, scrolls within its
// own height, and the sidebar keeps its footer (Settings) in view.
TEST_F(PageLayouts, TheUnloadedFilesLeaveTheSidebarWhole) {
  const fs::path traces = home.path() / ".cache" / "opentelemetry" / "zolva" / "traces";
  fs::create_directories(traces);
  for (int i = 10; i < 22; ++i) std::ofstream(traces / ("8000000000" + std::to_string(i))) << "not json " << i;
  const auto failed = failures({{"--page", "dashboard", "--click", "Show files", "--size", "1280x800"}}, home.path(), false);
  EXPECT_TRUE(failed.empty()) << testing::PrintToString(failed);
  const fs::path dump = home.path() / "run0.txt";
  EXPECT_GE(dumpLine(dump, "800000000010").size(), 3u);  // the list is open
  EXPECT_TRUE(dumpLine(dump, "800000000021").empty());  // and scrolls: its last rows wait below
  EXPECT_GE(dumpLine(dump, "Settings").size(), 3u);
}

// A design window below its minimum size renders at the minimum.
TEST_F(PageLayouts, EveryPlaygroundDesign) {
  // The playgrounds and their designs, as the tool lists them.
  ManualExecutor executor;
  auto runner = ProcessRunner::make();
  std::optional<ProcessOutcome> listed;
  runner->start(ProcessRequest{SKORVEL_SNAPSHOT_PROGRAM, {"--list-playgrounds"}}, executor, [&](ProcessOutcome o) { listed = std::move(o); });
  ASSERT_TRUE(executor.runUntil([&] { return listed.has_value(); }, 60s));
  ASSERT_TRUE(*listed);
  std::vector<std::vector<std::string>> designs;
  std::istringstream lines((*listed)->standardOutput);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name, variant;
    words >> name;
    if (name.empty()) continue;
    bool any = false;
    while (words >> variant) {
      designs.push_back({"--playground", name, "--variant", variant});
      any = true;
    }
    if (!any) designs.push_back({"--playground", name});
  }
  ASSERT_FALSE(designs.empty());
  const auto failed = failures(atEverySize(designs), home.path(), false);
  EXPECT_TRUE(failed.empty()) << testing::PrintToString(failed);
}

}  // namespace
