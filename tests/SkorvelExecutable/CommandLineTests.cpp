// skorvel's options as a user types them: --help and --version answer and end the process at once,
// with no window, no receiver and nothing written to the home folder; an option it does not take
// ends it with status 2 and says so.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/Platform/Services/TemporaryFolder.h"
#include "tests/support/RunToEnd.h"

using namespace std::chrono_literals;
using platform::services::ProcessRequest;
using skorvel::test::runToEnd;

namespace {

struct Case {
  std::vector<std::string> arguments;
  int exitCode;
  std::string standardOutputStart;  // empty: nothing printed there
  std::string standardErrorStart;
};

TEST(CommandLine, HelpVersionAndUnknownOptionsAnswerWithoutStarting) {
  const std::vector<Case> cases = {
      {{"--help"}, 0, "Usage: skorvel [OPTION]...\n", ""},
      {{"-h"}, 0, "Usage: skorvel [OPTION]...\n", ""},
      {{"--zolva-demo-mode", "-platform", "offscreen", "--help"}, 0, "Usage: skorvel [OPTION]...\n", ""},
      {{"--version"}, 0, "Skorvel 0.1.0\n", ""},
      {{"--frobnicate"}, 2, "", "skorvel: unknown option '--frobnicate'\nTry 'skorvel --help' for the options it takes.\n"},
      {{"--help", "-x"}, 2, "", "skorvel: unknown option '-x'\n"},
      {{"traces.json"}, 2, "", "skorvel: unexpected argument 'traces.json'\n"},
  };
  for (const Case& c : cases) {
    TemporaryFolder home;
    const std::string h = home.path().string();
    // The offscreen platform would let a window open: the answer must come before any.
    std::vector<std::string> arguments = {"HOME=" + h, "XDG_CONFIG_HOME=" + h + "/config",
                                          "XDG_CACHE_HOME=" + h + "/cache", "XDG_DATA_HOME=" + h + "/data",
                                          "QT_QPA_PLATFORM=offscreen", SKORVEL_PROGRAM};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const std::string label = c.arguments.back();
    auto outcome = runToEnd(ProcessRequest{"/usr/bin/env", arguments}, 20s);
    if (!outcome) {
      ADD_FAILURE() << label << ": still running after 20 s";
      continue;
    }
    ASSERT_TRUE(*outcome) << label;
    const auto& result = **outcome;
    EXPECT_EQ(result.exitCode, c.exitCode) << label << "\n" << result.standardError;
    EXPECT_TRUE(result.standardOutput.starts_with(c.standardOutputStart)) << label << "\n" << result.standardOutput;
    if (c.standardOutputStart.empty()) {
      EXPECT_EQ(result.standardOutput, "") << label;
    }
    EXPECT_TRUE(result.standardError.starts_with(c.standardErrorStart)) << label << "\n" << result.standardError;
    if (c.standardErrorStart.empty()) {
      EXPECT_EQ(result.standardError, "") << label;
    }
    // No receiver (it makes the traces folder), no log, no settings.
    EXPECT_TRUE(std::filesystem::is_empty(home.path())) << label;
  }
}

TEST(CommandLine, HelpNamesTheOptionsAndWhereThePortIsSet) {
  auto outcome =
      runToEnd(ProcessRequest{"/usr/bin/env", {"XDG_CONFIG_HOME=/nonexistent/config", SKORVEL_PROGRAM, "--help"}}, 20s);
  ASSERT_TRUE(outcome && *outcome);
  const std::string& usage = (*outcome)->standardOutput;
  for (const char* part : {"--playground NAME", "dashboard, traceViewer", "--zolva-demo-mode", "-h, --help", "--version",
                           "Settings: /nonexistent/config/Skorvel/UserDefaults.ini\n",
                           "skorvel.otlpReceiverPort=PORT chooses the receiver's port (4318 unless set)"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part << "\n" << usage;
  }
}

}  // namespace
