#pragma once

// The entry names of a zip archive, in order, as the real `unzip` lists them: tests check archives
// with the same tool a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/ProcessRunner.h"

namespace skorvel::test {

inline std::vector<std::string> zipEntries(const std::filesystem::path& archive) {
  platform::concurrency::ManualExecutor executor;
  auto runner = platform::services::ProcessRunner::make();
  std::optional<platform::services::ProcessOutcome> outcome;
  runner->start({"unzip", {"-Z1", archive.string()}}, executor,
                [&](platform::services::ProcessOutcome o) { outcome = std::move(o); });
  EXPECT_TRUE(executor.runUntil([&] { return outcome.has_value(); }));
  std::vector<std::string> names;
  if (!outcome || !*outcome) return names;
  std::istringstream lines((*outcome)->standardOutput);
  for (std::string line; std::getline(lines, line);) names.push_back(line);
  return names;
}

}  // namespace skorvel::test
