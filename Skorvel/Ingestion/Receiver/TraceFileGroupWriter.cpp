#include "Skorvel/Ingestion/Receiver/TraceFileGroupWriter.h"

#include <algorithm>
#include <string_view>

#include "Platform/Foundation/NumberText.h"
#include "ZolvaTraceKit/TraceFileWriter.h"

namespace skorvel {

namespace tk = zolva::tracekit;

TraceFileGroupWriter::TraceFileGroupWriter(std::filesystem::path folder, std::size_t maxFileBytes)
    : folder_(std::move(folder)), maxFileBytes_(maxFileBytes), folderSync_(folder_) {}

std::expected<void, std::error_code> TraceFileGroupWriter::write(std::string run) {
  std::unique_lock lock(mutex_);
  if (waiting_.empty() || waiting_.back()->bytes + run.size() > maxFileBytes_) {
    waiting_.push_back(std::make_shared<Group>());
  }
  const std::shared_ptr<Group> mine = waiting_.back();
  mine->bytes += run.size();
  mine->runs.push_back(std::move(run));
  while (!mine->done) {
    if (writing_ || waiting_.empty()) {
      changed_.wait(lock);
      continue;
    }
    // Write the oldest waiting group (ours or one before it); whoever arrives from now on joins
    // the next group.
    writing_ = true;
    const std::shared_ptr<Group> group = std::move(waiting_.front());
    waiting_.pop_front();
    lock.unlock();
    const std::error_code error = store(*group);
    lock.lock();
    group->done = true;
    group->error = error;
    changed_.notify_all();
  }
  if (mine->error) return std::unexpected(mine->error);
  return {};
}

// Writes the group's file and makes it durable. The next group's file may be written while this
// one's folder flush runs: the flush group covers both names.
std::error_code TraceFileGroupWriter::store(Group& group) {
  // Written run by run: one joined copy of a large group would be a fresh allocation of megabytes
  // for each file, which the allocator's arenas keep resident.
  const std::vector<std::string_view> pieces(group.runs.begin(), group.runs.end());
  auto written = tk::TraceFileWriter{folder_}.writeNewFile(pieces, reserveFileNumber());
  if (written) {
    if (auto number = platform::foundation::parseUInt64(written->fileName)) noteFileNumberTaken(*number);
  }
  {
    std::lock_guard lock(mutex_);
    if (written) ++files_;
    writing_ = false;
    changed_.notify_all();
  }
  if (!written) return written.error();
  if (auto synced = folderSync_.sync(); !synced) {
    // Not known to be durable: withdraw it, so that the requests' retries leave no double.
    std::error_code ignored;
    std::filesystem::remove(written->url, ignored);
    return synced.error();
  }
  return {};
}

// Files take the current millisecond as their number, or the next one not yet handed out, so
// that files written within one millisecond do not all probe the same taken names.
std::uint64_t TraceFileGroupWriter::reserveFileNumber() {
  const std::uint64_t mine = std::max(tk::TraceFileWriter::currentMillis(), nextFileNumber_);
  nextFileNumber_ = mine + 1;
  return mine;
}

void TraceFileGroupWriter::noteFileNumberTaken(std::uint64_t number) {
  nextFileNumber_ = std::max(nextFileNumber_, number + 1);
}

std::size_t TraceFileGroupWriter::filesWritten() const {
  std::lock_guard lock(mutex_);
  return files_;
}

}  // namespace skorvel
