#pragma once
// Runs of skorvel-snapshot over a temporary home, a few at a time, each bounded in time.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/ProcessRunner.h"

namespace skorvel::test {

// One run of the tool: its arguments and what it said (nothing when it did not end in time).
struct SnapshotToolRun {
  std::vector<std::string> arguments;
  std::optional<platform::services::ProcessOutcome> outcome;
};

// Runs every command with `home` as HOME, four at a time, each with --check-layout and its texts
// written to home/run<index>.txt; demo adds --demo.
inline std::vector<SnapshotToolRun> runSnapshotTool(std::vector<std::vector<std::string>> commands,
                                                    const std::filesystem::path& home, bool demo) {
  using namespace std::chrono_literals;
  std::vector<SnapshotToolRun> runs;
  for (auto& c : commands) runs.push_back({std::move(c), std::nullopt});
  platform::concurrency::ManualExecutor executor;
  auto runner = platform::services::ProcessRunner::make();
  constexpr std::size_t atOnce = 4;
  std::size_t next = 0, done = 0;
  auto startNext = [&](auto& self) -> void {
    if (next >= runs.size()) return;
    const std::size_t index = next++;
    SnapshotToolRun& run = runs[index];
    std::vector<std::string> env{"-u", "ZOLVA_DEMO_MODE", "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                 "XDG_CACHE_HOME=" + (home / ".cache").string(), "XDG_DATA_HOME=" + (home / ".local/share").string(),
                                 "XDG_STATE_HOME=" + (home / ".local/state").string(), "ZOLVAVIEWER_DISABLE_ACCOUNT_GATE=1",
                                 SKORVEL_SNAPSHOT_PROGRAM, "--check-layout", "--text", (home / ("run" + std::to_string(index) + ".txt")).string()};
    if (demo) env.push_back("--demo");
    env.insert(env.end(), run.arguments.begin(), run.arguments.end());
    platform::services::ProcessRequest request{"/usr/bin/env", env};
    request.timeout = 120s;
    runner->start(std::move(request), executor, [&, r = &run](platform::services::ProcessOutcome o) {
      r->outcome = std::move(o);
      ++done;
      self(self);
    });
  };
  for (std::size_t i = 0; i < atOnce; ++i) startNext(startNext);
  (void)executor.runUntil([&] { return done == runs.size(); }, std::chrono::seconds(60 + 60 * runs.size()));
  return runs;
}

// The runs that did not pass, each with its arguments, exit status and standard error.
inline std::vector<std::string> failedSnapshotToolRuns(const std::vector<SnapshotToolRun>& runs) {
  std::vector<std::string> out;
  for (const SnapshotToolRun& r : runs) {
    std::string what;
    for (const auto& a : r.arguments) what += a + ' ';
    if (!r.outcome || !*r.outcome) {
      out.push_back(what + ": did not run");
    } else if ((*r.outcome)->exitCode != 0) {
      out.push_back(what + "(exit " + std::to_string((*r.outcome)->exitCode) + ")\n" + (*r.outcome)->standardError);
    }
  }
  return out;
}

}  // namespace skorvel::test

namespace skorvel::test {

// A list of a page whose every item a run clicks in turn: the steps that show the list (the
// window size is added), the pattern of its items' texts and how many the demo data has.
struct ListToWalk {
  const char* what;
  std::vector<std::string> steps;
  const char* items;
  std::size_t count;
};

// Walks each list at the sizes users have, one start per list and size: the runs that did not
// pass or walked another number of items than the list has.
inline std::vector<std::string> walkEveryItem(const std::vector<ListToWalk>& lists, const std::filesystem::path& home) {
  std::vector<std::vector<std::string>> commands;
  std::vector<const ListToWalk*> of;
  for (const char* size : {"1100x760", "1280x800", "1440x900", "1600x1000"})
    for (const ListToWalk& list : lists) {
      std::vector<std::string> c = list.steps;
      // At the least of these windows the trace list waits folded behind its button.
      if (std::string_view(size) == "1100x760" && c.size() > 1 && c[1] == "traceTree") c.insert(c.end(), {"--click", "Show trace list"});
      c.insert(c.end(), {"--click-each", list.items, "--size", size});
      commands.push_back(std::move(c));
      of.push_back(&list);
    }
  const auto runs = runSnapshotTool(commands, home, true);
  std::vector<std::string> out = failedSnapshotToolRuns(runs);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (!runs[i].outcome || !*runs[i].outcome || (*runs[i].outcome)->exitCode != 0) continue;
    const std::string said = "click-each: " + std::to_string(of[i]->count) + " items";
    if ((*runs[i].outcome)->standardError.find(said) == std::string::npos)
      out.push_back(std::string(of[i]->what) + " at " + runs[i].arguments.back() + ": not " + said + "\n" + (*runs[i].outcome)->standardError);
  }
  return out;
}

}  // namespace skorvel::test
