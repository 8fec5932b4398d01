#pragma once

// The application's own plain-text log: one line per event ("<ISO 8601 UTC> [INFO] message"),
// appended to Skorvel.log in the caches folder and rotated by size into ".1" and ".2". Calls return
// at once; the writes run one after another on the log's own serial queue. Logging never fails its
// caller: a line that cannot be written is dropped.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace skorvel {

class AppLog {
public:
  static constexpr std::uint64_t defaultMaxLogSize = 5'000'000;

  // The process-wide log at defaultLogFileURL(), created on first use.
  static AppLog& shared();

  // <caches>/Skorvel/logs/Skorvel.log (the temporary folder when there is no caches folder).
  static std::filesystem::path defaultLogFileURL();

  explicit AppLog(std::filesystem::path fileURL, std::uint64_t maxLogSize = defaultMaxLogSize);
  ~AppLog();
  AppLog(const AppLog&) = delete;
  AppLog& operator=(const AppLog&) = delete;

  const std::filesystem::path& fileURL() const;

  void info(std::string message);   // "[INFO] " + message
  void error(std::string message);  // "[ERROR] " + message
  void writeLine(std::string line); // the level tag followed by the message

  // Writes on the calling thread after everything queued so far, for a process about to die.
  void writeLineNow(const std::string& line);

  // Waits until every line submitted before the call is on disk (tests, termination).
  void flush();

  // A value from outside (a path, an error text, peer data) made safe for one log line: CR and LF
  // become "\r" and "\n", and a backslash is doubled, so no value can forge a line of its own.
  static std::string field(std::string_view value);

private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace skorvel
