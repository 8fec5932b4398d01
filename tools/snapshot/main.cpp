// skorvel-snapshot: the application offscreen, one page to PNG and text. See --help.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/snapshot/SnapshotOptions.h"
#include "tools/snapshot/SnapshotRun.h"

int main(int argc, char** argv) {
  using namespace skorvel::snapshot;
  // The program name is left out here, so `snapshot --help` parses as one argument; runSnapshot
  // gets argv[0] separately.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto options = parseSnapshotArguments(arguments);
  if (!options) {
    std::fprintf(stderr, "skorvel-snapshot: %s\n", options.error().c_str());
    return ExitStatus::badArguments;
  }
  // Help is tested first, so asking for both help and the list prints only the usage. Either one
  // returns before runSnapshot is called.
  if (options->help) {
    std::fputs(snapshotUsage().c_str(), stdout);
    return ExitStatus::written;
  }
  if (options->listPlaygrounds) {
    std::fputs(builtPlaygroundList().c_str(), stdout);
    return ExitStatus::written;
  }
  return runSnapshot(argv[0], *options);
}
