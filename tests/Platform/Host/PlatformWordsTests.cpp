/*
 * Checks the two ways a text written for the Mac is fitted to the host: platformWords() swaps
 * single words and phrases inside it, and platformText() picks between two whole texts by
 * hostIsMacOS.
 */
#include "Platform/Host/PlatformWords.h"

#include <gtest/gtest.h>

namespace platform::host {
namespace {

// "your Mac" is swapped as a phrase, which is why "Mac Studio" stays as it is.
TEST(PlatformWords, MacWordsBecomeLinuxWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"Open Traces Folder in Finder", "Open Traces Folder in Files"},
      {"Reveal Crash Reports in Finder", "Reveal Crash Reports in Files"},
      {"Stays on your Mac. Keys, traces, everything.", "Stays on this computer. Keys, traces, everything."},
      {"No cloud round-trips. Your traces never leave macOS.", "No cloud round-trips. Your traces never leave Linux."},
      {"Finder, your Mac and macOS", "Files, this computer and Linux"},
      // Only whole words: names that merely contain one stay as they are.
      {"QTextBoundaryFinder, your Macintosh, macOSX, Mac Studio", "QTextBoundaryFinder, your Macintosh, macOSX, Mac Studio"},
      {"", ""},
      {"Reload Traces", "Reload Traces"},
  };
  for (const auto& [mac, here] : cases) EXPECT_EQ(platformWords(mac), here) << mac;
}

TEST(PlatformWords, ATextOfItsOwnStandsInForTheMacOne) {
  EXPECT_EQ(platformText("Install Zolva SDK", "Add an OpenTelemetry Exporter"),
            hostIsMacOS ? "Install Zolva SDK" : "Add an OpenTelemetry Exporter");
  // An empty Mac text still counts as a text: on macOS the result is empty, not the other one.
  EXPECT_EQ(platformText("", "here"), hostIsMacOS ? "" : "here");
}

}  // namespace
}  // namespace platform::host
