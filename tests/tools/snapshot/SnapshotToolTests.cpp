// skorvel-snapshot as a process over a temporary home: the real application offscreen, its
// picture and its texts, and the exit statuses of what goes wrong.
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/ProcessRunner.h"
#include "tests/Platform/Services/TemporaryFolder.h"
#include "tests/Platform/Services/UnixSocketFile.h"
#include "tests/support/OneSpanTraceFile.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::concurrency::ManualExecutor;
using platform::services::ProcessOutcome;
using platform::services::ProcessRequest;
using platform::services::ProcessRunner;

namespace {

// One finished run of the tool. The exit code starts at -1, which no test expects, so a run that
// gave no outcome fails its exit status check.
struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// GoogleTest builds a new fixture for each test, so every test has its own home and no trace file
// or picture is left over from another. Tests that need spans write them under tracesFolder()
// before they call snapshot(), and each call of snapshot() starts a new process over the same
// home.
class SnapshotTool : public ::testing::Test {
 protected:
  // Lies under the same .cache that snapshot() passes as XDG_CACHE_HOME; the two have to change
  // together.
  fs::path tracesFolder() const { return home.path() / ".cache" / "opentelemetry" / "zolva" / "traces"; }
  fs::path output(const std::string& name) const { return home.path() / name; }

  // Runs the tool with this test's home as HOME and XDG folders, and `environment` added.
  Outcome snapshot(std::vector<std::string> arguments, std::map<std::string, std::string> environment = {},
                   std::chrono::seconds bound = 120s) {
    const fs::path h = home.path();
    // env drops these two variables first, so values set in the shell that runs the tests do not
    // reach the tool. Its -u options must stand before the NAME=value words, and those before the
    // program.
    std::vector<std::string> envArguments{"-u", "ZOLVA_DEMO_MODE", "-u", "ZOLVAVIEWER_DISABLE_ACCOUNT_GATE",
                                          "HOME=" + h.string(), "XDG_CONFIG_HOME=" + (h / ".config").string(),
                                          "XDG_CACHE_HOME=" + (h / ".cache").string(),
                                          "XDG_DATA_HOME=" + (h / ".local/share").string(),
                                          "XDG_STATE_HOME=" + (h / ".local/state").string()};
    // Added after the defaults, so a test can replace one of them or set again a variable that -u
    // removed, as the tests passing ZOLVAVIEWER_DISABLE_ACCOUNT_GATE do.
    for (const auto& [name, value] : environment) envArguments.push_back(name + "=" + value);
    envArguments.push_back(SKORVEL_SNAPSHOT_PROGRAM);
    envArguments.insert(envArguments.end(), arguments.begin(), arguments.end());
    ProcessRequest request{"/usr/bin/env", envArguments};
    request.timeout = bound;
    ManualExecutor executor;
    auto runner = ProcessRunner::make();
    std::optional<ProcessOutcome> outcome;
    runner->start(std::move(request), executor, [&](ProcessOutcome o) { outcome = std::move(o); });
    // The wait is 30 s longer than the process's own timeout, 150 s for the default bound of 120
    // s, so a run stopped at its bound still has time to report back here.
    EXPECT_TRUE(executor.runUntil([&] { return outcome.has_value(); }, bound + 30s));
    // The first check is for a callback that never came, the second for an outcome without a
    // result. Both give the default Outcome with exit code -1.
    if (!outcome || !*outcome) return {};
    return {(*outcome)->exitCode, (*outcome)->standardOutput, (*outcome)->standardError};
  }

  static bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  TemporaryFolder home;
};

TEST_F(SnapshotTool, DemoShellShowsTheWorkspaceAndTheSidebarCount) {
  const auto png = output("shell.png"), text = output("shell.txt");
  // The size is in points and the scale multiplies it: 1200x800 at 2 must give the 2400x1600
  // pixels checked below.
  Outcome run = snapshot({"--demo", "--size", "1200x800", "--scale", "2", "--png", png.string(), "--text", text.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string lines = TemporaryFolder::readText(text);
  // The tab ties the match to the start of a field in the text dump: "\t4 traces" is not found in
  // a field reading "14 traces".
  EXPECT_TRUE(contains(lines, "\tDemo Workspace")) << lines;
  EXPECT_TRUE(contains(lines, "\t4 traces")) << lines;
  EXPECT_TRUE(contains(run.out, "page dashboard, 4 traces")) << run.out;
  // An image that cannot be read has width and height 0, so the size checks also prove that the
  // file is a readable picture.
  QImage image(QString::fromStdString(png.string()));
  EXPECT_EQ(image.width(), 2400);
  EXPECT_EQ(image.height(), 1600);
}

// Asked for, the run frees the application's state before it ends (as a sanitized build always
// does) and still answers as the quick exit does.
TEST_F(SnapshotTool, AFullTeardownEndsTheRunLikeTheQuickExit) {
  const auto text = output("teardown.txt");
  Outcome run = snapshot({"--demo", "--png", output("teardown.png").string(), "--text", text.string()},
                         {{"SKORVEL_SNAPSHOT_FULL_TEARDOWN", "1"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(contains(run.out, "page dashboard, 4 traces")) << run.out;
  // The text file is read after the process has ended, so this shows that the longer way out
  // leaves it complete.
  EXPECT_TRUE(contains(TemporaryFolder::readText(text), "\t4 traces"));
}

TEST_F(SnapshotTool, TraceAndPageGoThroughTheApplicationsSelection) {
  const auto png = output("trace.png");
  // The demo selects its first trace by itself: ask for the third, by trace id.
  Outcome run = snapshot({"--demo", "--page", "traceTree", "--trace", "5A4F4C56000000030000000000000003", "--png", png.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(contains(run.out, "page traceTree")) << run.out;
  // The id was given in upper case and is reported in lower case, so this also covers that letter
  // case does not matter in --trace.
  EXPECT_TRUE(contains(run.out, "trace 1000000000002 (5a4f4c56000000030000000000000003) selected")) << run.out;
  EXPECT_TRUE(fs::exists(png));
}

TEST_F(SnapshotTool, SessionOpensItsDetailOverMissionControl) {
  const auto text = output("session.txt");
  // The session is named by a trace id, the same one that the test above passes to --trace.
  Outcome run = snapshot({"--demo", "--page", "dashboard", "--session", "5a4f4c56000000030000000000000003", "--png",
                          output("session.png").string(), "--text", text.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string lines = TemporaryFolder::readText(text);
  for (const char* part : {"\t1 ERROR", "\tRUNTIME PEERS", "\tHARDWARE", "\tMac Studio M2 Ultra", "\tTRACE LIFELINE"})
    EXPECT_TRUE(contains(lines, part)) << part << "\n" << lines;
  // Searched without a leading tab, so the words fail the test wherever they stand in a line: the
  // texts must be taken once the detail has replaced them.
  EXPECT_FALSE(contains(lines, "Preparing session")) << lines;
}

TEST_F(SnapshotTool, WorkspaceLayoutPicksThePlaygroundOrTheProductionPage) {
  const auto playground = output("playground.txt"), production = output("production.txt");
  // Only --text is asked for here and in the second run: a picture is not required for a run to
  // succeed.
  Outcome run = snapshot({"--demo", "--page", "workspace", "--workspace-layout", "playground", "--text", playground.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string lines = TemporaryFolder::readText(playground);
  for (const char* part : {"\tDEPLOYMENTS", "\tEDGE FUNCTION LOGS", "\tINSPECTOR", "\t37%", "\tv1.4.2"})
    EXPECT_TRUE(contains(lines, part)) << part << "\n" << lines;
  // The same page without --workspace-layout must be the production one, so the playground has to
  // be asked for.
  run = snapshot({"--demo", "--page", "workspace", "--text", production.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string plain = TemporaryFolder::readText(production);
  EXPECT_TRUE(contains(plain, "\tEnvironment")) << plain;
  EXPECT_FALSE(contains(plain, "EDGE FUNCTION LOGS")) << plain;
}

TEST_F(SnapshotTool, KeysReachTheWindow) {
  // The C++ literal below holds a single backslash. parseKeyName splits "Cmd+\" at the plus into
  // the command modifier and a key of one character.
  const auto text = output("collapsed.txt");
  // Cmd-\ folds the sidebar away, and its trace count with it.
  Outcome run = snapshot({"--demo", "--keys", "Cmd+\\", "--png", output("collapsed.png").string(), "--text", text.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string lines = TemporaryFolder::readText(text);
  // (The whole line: Mission Control's runtime strip says "4 traces · 4".)
  EXPECT_FALSE(contains(lines, "\t4 traces\n")) << lines;
}

// An agent run of 20,000 steps in files of 5,000 spans whose only failed span is its last step:
// the Traces page opens on its agent trace, and End, given as the window would give it (to the
// view with the keyboard focus), selects that step and shows it.
TEST_F(SnapshotTool, KeysGoToTheFocusedViewOfThePage) {
  namespace tk = zolva::tracekit;
  // With the root that makes 20,001 spans, so files of 5,000 leave a fifth file holding one span:
  // the last step, the one that failed.
  constexpr std::uint64_t steps = 20000;
  std::vector<tk::TelemetrySpan> spans;
  // Appends one finished span of trace {7, 7}. Without a parent it is the agent's root span, with
  // one it is a tool call, and `start` counts seconds from the common base time.
  auto add = [&](std::uint64_t id, std::optional<std::uint64_t> parent, std::string name, std::string tool, double start) {
    tk::TelemetrySpan span;
    span.traceId = {7, 7};
    span.spanId = {id};
    if (parent) span.parentSpanId = tk::TelemetrySpanId{*parent};
    span.name = std::move(name);
    span.startTime = 800000000 + start;
    // These 5 ms are the "5ms" expected in the label at the end. Steps start 10 ms apart, so no
    // two of them overlap.
    span.endTime = span.startTime + 0.005;
    span.hasEnded = true;
    span.attributes.insert_or_assign("gen_ai.operation.name", tk::TelemetryAttributeValue::makeString(parent ? "execute_tool" : "invoke_agent"));
    if (!tool.empty()) span.attributes.insert_or_assign("gen_ai.tool.name", tk::TelemetryAttributeValue::makeString(std::move(tool)));
    spans.push_back(std::move(span));
  };
  add(1, std::nullopt, "invoke_agent research-agent", "", 0);
  // The root must outlast its steps: the last one starts at 200 s and ends at 200.005 s, the root
  // at 201 s. This has to come before the loop, while the root is still the last span in the list.
  spans.back().endTime = 800000000 + double(steps) * 0.01 + 1;
  // The root has id 1, so step k gets id k + 1, and each step is a direct child of the root.
  for (std::uint64_t k = 1; k <= steps; ++k) add(k + 1, 1, "step " + std::to_string(k), "tool " + std::to_string(k), double(k) * 0.01);
  // After the loop the last span is step 20,000, which becomes the only one with an error.
  spans.back().status = tk::TelemetryStatus::error("step failed");
  fs::create_directories(tracesFolder());
  for (std::size_t first = 0; first < spans.size(); first += 5000) {
    // The end is held to the list's size: the last round starts at 20,000 and takes the single
    // span left.
    const std::vector<tk::TelemetrySpan> file(spans.begin() + long(first), spans.begin() + long(std::min(spans.size(), first + 5000)));
    // Adding `first` gives each file a name of its own, rising in the order of the spans. The
    // stream is a temporary, closed at the end of the statement, so the file is complete before
    // the tool starts.
    std::ofstream(tracesFolder() / std::to_string(800000000000 + first)) << *tk::encodeTraceFileRun(file);
  }
  // Step 20,000 has span id 20,001; text() spells it as the tool's report does.
  const std::string lastStep = tk::TelemetrySpanId{steps + 1}.text();

  const auto text = output("end.txt");
  // The trace id is the two halves of {7, 7}, each as 16 hexadecimal digits. Without --demo the
  // trace can only come from the files just written.
  Outcome run = snapshot({"--page", "traceTree", "--trace", "00000000000000070000000000000007", "--keys", "End", "--png",
                          output("end.png").string(), "--text", text.string()},
                         {{"ZOLVAVIEWER_DISABLE_ACCOUNT_GATE", "1"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(contains(run.out, "span " + lastStep + " selected")) << run.out;
  const std::string lines = TemporaryFolder::readText(text);
  EXPECT_TRUE(contains(lines, "\tlabel\ttool 20000, 5ms, error\n")) << lines;
  // The comma keeps "tool 10" or "tool 10000" from matching. The first step must be gone from the
  // visible texts, which shows that the view moved to the end and did not merely select there.
  EXPECT_FALSE(contains(lines, "\ttool 1, ")) << lines;
}

TEST_F(SnapshotTool, SpanFilesOfTheHomeAreWhatItShows) {
  // Three files with different names and ids. The count must be 3, which also tells them from the
  // demo's 4 traces.
  for (std::uint64_t i = 1; i <= 3; ++i)
    skorvel::test::writeOneSpanTraceFile(tracesFolder(), "80000000000" + std::to_string(i), i);
  const auto text = output("d.txt");
  Outcome run = snapshot({"--page", "dashboard", "--png", output("d.png").string(), "--text", text.string()},
                     {{"ZOLVAVIEWER_DISABLE_ACCOUNT_GATE", "1"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(contains(TemporaryFolder::readText(text), "\t3 traces")) << TemporaryFolder::readText(text);
  EXPECT_TRUE(contains(run.out, "3 traces")) << run.out;
}

// Kept running after it is ready, the window counts on as a real one does: a run that started
// 55 s before reads at least 3 s more in the tree's header and the span detail, each laid out
// whole as it grew.
TEST_F(SnapshotTool, AfterMsKeepsTheWindowRunningBeforeItIsWritten) {
  namespace tk = zolva::tracekit;
  // Span times count seconds from an epoch 978,307,200 s later than the system clock's, so the
  // current time is moved onto that scale.
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() - 978'307'200;
  // Makes a span that is still running: hasEnded is false and the end merely equals the start, so
  // the time shown has to come from the clock.
  auto span = [&](std::uint64_t id, std::optional<std::uint64_t> parent, std::string name, double start) {
    tk::TelemetrySpan s;
    s.traceId = {0x1234, 0x5678};
    s.spanId = {id};
    if (parent) s.parentSpanId = tk::TelemetrySpanId{*parent};
    s.name = std::move(name);
    s.startTime = s.endTime = start;
    s.hasEnded = false;
    return s;
  };
  fs::create_directories(tracesFolder());
  // The file is named by the current time in milliseconds, the scale of the names in the other
  // tests. The root began 55 s ago and its tool call 5 s ago.
  std::ofstream(tracesFolder() / std::to_string(std::int64_t(now * 1000))) << *tk::encodeTraceFileRun(
      {span(1, std::nullopt, "invoke_agent TravelAgent", now - 55), span(2, 1, "execute_tool search_flights", now - 5)});
  const auto text = output("t.txt");
  Outcome run = snapshot({"--page", "traceTree", "--surface", "tree", "--trace", "00000000000012340000000000005678", "--click",
                          "Select span invoke_agent TravelAgent", "--after-ms", "3000", "--check-layout", "--text", text.string()},
                         {{"ZOLVAVIEWER_DISABLE_ACCOUNT_GATE", "1"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string dump = TemporaryFolder::readText(text);
  // The minutes are optional, since the start of the run may carry the reading past a minute: both
  // "58s" and "1m 2s" match.
  const std::regex soFar("\trunning (?:([0-9]+)m )?([0-9]+)s\n");
  int later = 0;
  for (auto it = std::sregex_iterator(dump.begin(), dump.end(), soFar); it != std::sregex_iterator(); ++it) {
    // "1m 2s" gives 1 * 60 + 2 = 62; without minutes the first group is unmatched and must not be
    // passed to stoi, which throws on empty text.
    const int seconds = ((*it)[1].matched ? std::stoi((*it)[1]) * 60 : 0) + std::stoi((*it)[2]);
    // 55 s before the run and 3 s of --after-ms make at least 58, and a slow start only adds to
    // it. The tool call, at 5 s, reads about 8 and is normally not counted.
    if (seconds >= 58) ++later;
  }
  // Two readings, the tree's header and the span detail; if only one of them counted on, this
  // fails.
  EXPECT_GE(later, 2) << dump;
}

// The page's first frame is timed as soon as the traces are in, before the work it starts; the
// first frame that lays out the trace's steps comes on the tree in that frame, and on the agent
// trace (the page's own first surface) once its graph is built, before its entrance settles.
TEST_F(SnapshotTool, TimingsNameEachStageInTheOrderItEnds) {
  skorvel::test::writeOneSpanTraceFile(tracesFolder(), "800000000001", 1);
  // One round with the tree asked for and one with no --surface, where the page opens on its own
  // first surface. The order of the stages must hold in both.
  for (const std::vector<std::string>& surface : {std::vector<std::string>{"--surface", "tree"}, std::vector<std::string>{}}) {
    std::vector<std::string> arguments{"--page", "traceTree", "--timings", "--png", output("t.png").string()};
    arguments.insert(arguments.end(), surface.begin(), surface.end());
    SCOPED_TRACE(surface.empty() ? "agent trace" : "tree");
    Outcome run = snapshot(arguments, {{"ZOLVAVIEWER_DISABLE_ACCOUNT_GATE", "1"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::smatch m;
    const std::regex line(
        "timings: traces loaded ([0-9]+) ms, page model built ([0-9]+) ms, steps laid out ([0-9]+) ms, "
        "background work done ([0-9]+) ms, PNG written ([0-9]+) ms");
    // The timings go to standard error. The match refers into run.err instead of copying it, so
    // `run` must stay unchanged while `m` is read.
    ASSERT_TRUE(std::regex_search(run.err, m, line)) << run.err;
    // Five times make four neighbouring pairs. Equal values are allowed, because stages within the
    // same millisecond print the same number.
    for (std::size_t stage = 1; stage < 5; ++stage) EXPECT_LE(std::stoi(m[stage]), std::stoi(m[stage + 1])) << stage;
  }
}

TEST_F(SnapshotTool, BadArgumentsExitWithTwoAndOneLine) {
  // `mentions` are the pieces that the error line must hold: the wrong value in quotes and, in
  // most cases, something valid to use instead.
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> mentions;
  };
  const std::string png = output("bad.png").string();
  const Case cases[] = {
      {{"--png", png, "--colour"}, {"unknown option \"--colour\"", "--page"}},
      {{"--png", png, "--page", "home"}, {"unknown page \"home\"", "dashboard"}},
      {{"--demo", "--png", png, "--trace", "nosuchtrace"}, {"\"nosuchtrace\"", "1000000000000"}},
      {{"--demo", "--png", png, "--span", "00000000000000ff"}, {"\"00000000000000ff\""}},
      {{"--demo", "--png", png, "--session", "nosuchsession"}, {"\"nosuchsession\"", "1000000000000"}},
  };
  for (const auto& c : cases) {
    Outcome run = snapshot(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments.back() << ": " << run.err;
    // This check also guards the next one: for an empty text, find() and size() - 1 are both npos
    // and would compare equal.
    EXPECT_TRUE(run.err.starts_with("skorvel-snapshot: ")) << run.err;
    // The first line break is the last character, so the message is exactly one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    for (const auto& mention : c.mentions) EXPECT_TRUE(contains(run.err, mention)) << run.err;
  }
  // All the cases name the same picture, so one look after the loop covers them all.
  EXPECT_FALSE(fs::exists(png));
  // Help that was asked for is no mistake: it goes to standard output with status 0.
  Outcome help = snapshot({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(contains(help.out, "usage: skorvel-snapshot")) << help.out;
}

TEST_F(SnapshotTool, APlaygroundWindowIsWrittenLikeAPage) {
  const auto text = output("onboarding.txt"), png = output("onboarding.png");
  // Without --size, at the playground window's own size.
  Outcome run = snapshot({"--playground", "onboarding", "--text", text.string(), "--png", png.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string lines = TemporaryFolder::readText(text);
  EXPECT_TRUE(contains(lines, "\tGet started")) << lines;
  EXPECT_TRUE(contains(lines, "\tI have an account\n")) << lines;
  // With no --scale either, one point is one pixel and the width is the window's own.
  EXPECT_EQ(QImage(QString::fromStdString(png.string())).width(), 1280);
  EXPECT_TRUE(contains(run.out, "playground onboarding")) << run.out;

  // Ctrl+3 picks the workspace step; a click goes where a person's would.
  run = snapshot({"--playground", "onboarding", "--keys", "Ctrl+3", "--text", text.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  lines = TemporaryFolder::readText(text);
  EXPECT_TRUE(contains(lines, "\tWORKSPACE NAME\n")) << lines;
  EXPECT_TRUE(contains(lines, "Create workspace")) << lines;

  // A new process begins at the first step again, whatever the keys did in the run before, so "Get
  // started" is there to be clicked.
  run = snapshot({"--playground", "onboarding", "--click", "Get started", "--text", text.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  lines = TemporaryFolder::readText(text);
  EXPECT_FALSE(contains(lines, "\tGet started")) << lines;
  EXPECT_TRUE(contains(lines, "Step 2 of 4")) << lines;
}

TEST_F(SnapshotTool, PlaygroundMistakesAndUnreachableClicksExitWithTwo) {
  const auto png = output("bad-playground.png");
  // A playground that does not exist, a variant that "onboarding" does not have, and a click on a
  // text that is not in the window.
  const std::vector<std::string> cases[] = {
      {"--playground", "nosuch", "--png", png.string()},
      {"--playground", "onboarding", "--variant", "Flux", "--png", png.string()},
      {"--playground", "onboarding", "--click", "Nothing like this", "--png", png.string()},
  };
  for (const auto& arguments : cases) {
    Outcome run = snapshot(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments[1] << ": " << run.err;
    EXPECT_TRUE(run.err.starts_with("skorvel-snapshot: ")) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
  // The loop checks only the form of the message, so the last case runs once more to see that it
  // quotes the text that was not found.
  EXPECT_TRUE(contains(snapshot(cases[2]).err, "\"Nothing like this\"")) ;
  EXPECT_FALSE(fs::exists(png));
}

// A named pipe that nothing reads, or a socket, as the picture's destination: the tool says so
// at once and exits with one, rather than waiting for a reader.
TEST_F(SnapshotTool, APipeNothingReadsOrASocketIsNotWrittenAndSaysWhy) {
  const fs::path pipe = output("pipe.png"), socketPath = output("socket.png");
  // Nothing in the test opens the pipe for reading. A plain blocking open for writing would wait
  // there for a reader, and the run would never get to its message.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A named object, so it lives until the test ends and covers every run below.
  const UnixSocketFile listener(socketPath);
  struct Case {
    std::vector<std::string> arguments;
    std::string why;
  };
  const Case cases[] = {
      {{"--demo", "--png", pipe.string()}, "could not write " + pipe.string() + ": Nothing is reading from the pipe to write into."},
      {{"--playground", "onboarding", "--png", pipe.string()},
       "could not write " + pipe.string() + ": Nothing is reading from the pipe to write into."},
      {{"--demo", "--png", socketPath.string()},
       "could not write " + socketPath.string() + ": The destination is not a file, a pipe or a device that can be written."},
  };
  for (const Case& c : cases) {
    // Half the usual bound: a run that does wait for a reader is given up after a minute and fails
    // the checks below.
    Outcome run = snapshot(c.arguments, {}, 60s);
    EXPECT_EQ(run.exitCode, 1) << c.arguments[1] << ": " << run.err;
    // The whole of standard error is compared, so an extra warning fails the test as a wrong
    // reason does.
    EXPECT_EQ(run.err, "skorvel-snapshot: " + c.why + "\n") << c.arguments[1];
  }
}

TEST_F(SnapshotTool, AnApplicationStillLoadingAtTheBoundTimesOut) {
  // 400 files give the loading enough to do that 1 ms should not be enough for it.
  for (std::uint64_t i = 1; i <= 400; ++i)
    skorvel::test::writeOneSpanTraceFile(tracesFolder(), std::to_string(800000000000 + i), i);
  const auto png = output("late.png");
  Outcome run = snapshot({"--wait-ms", "1", "--png", png.string()}, {{"ZOLVAVIEWER_DISABLE_ACCOUNT_GATE", "1"}});
  // Status 3 sets a timeout apart from bad arguments (2) and from a destination that cannot be
  // written (1).
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_TRUE(run.err.starts_with("skorvel-snapshot: timed out waiting for ")) << run.err;
  EXPECT_TRUE(contains(run.err, "--wait-ms 1")) << run.err;
  // A run that timed out must not leave a picture of a half-loaded window.
  EXPECT_FALSE(fs::exists(png));
}

}  // namespace
