#pragma once

// Stores the trace-file runs of concurrent requests together. Runs that arrive while a file is being
// written wait for the next one, which holds all of them: it is written, flushed and named once,
// and its name made durable by a folder flush shared with the file before it. A caller returns only
// once its run is durable or has failed, so an answered request still means its spans survive a
// crash, at one disk flush per group of requests instead of one each.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "Skorvel/Ingestion/Receiver/FolderSyncGroup.h"

namespace skorvel {

class TraceFileGroupWriter {
 public:
  // `maxFileBytes` bounds a group's file; a run alone may take up to that much.
  TraceFileGroupWriter(std::filesystem::path folder, std::size_t maxFileBytes);
  TraceFileGroupWriter(const TraceFileGroupWriter&) = delete;
  TraceFileGroupWriter& operator=(const TraceFileGroupWriter&) = delete;

  // Blocks until `run` (one encoded run of the trace-file format) is durable in a new file of the
  // folder. On failure none of the runs of its group is left on disk. Safe from any thread.
  std::expected<void, std::error_code> write(std::string run);

  // Files written so far (for tests and benchmarks).
  std::size_t filesWritten() const;

 private:
  struct Group {
    std::vector<std::string> runs;
    std::size_t bytes = 0;
    bool done = false;
    std::error_code error;
  };

  std::error_code store(Group& group);
  std::uint64_t reserveFileNumber();
  void noteFileNumberTaken(std::uint64_t number);

  const std::filesystem::path folder_;
  const std::size_t maxFileBytes_;
  FolderSyncGroup folderSync_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<Group>> waiting_;  // groups not yet started, oldest first
  bool writing_ = false;                         // a file is being written
  std::size_t files_ = 0;
  std::uint64_t nextFileNumber_ = 0;  // the lowest file number not handed out (writer only)
};

}  // namespace skorvel
