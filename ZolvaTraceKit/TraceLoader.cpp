#include "ZolvaTraceKit/TraceLoader.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>
#include <unordered_map>

#include "ZolvaTraceKit/TraceFileDiagnosis.h"
#include "ZolvaTraceKit/TraceFilesDetail.h"
#include "ZolvaTraceKit/TraceLoadScratchBudget.h"
#include "ZolvaTraceKit/ThreadDescriptorTable.h"
#include "ZolvaTraceKit/ThreadHeapGrowth.h"

namespace zolva::tracekit {

std::string description(const TraceLoadError& error) {
  struct Visitor {
    std::string operator()(const TraceFileError& e) const { return e.description(); }
    std::string operator()(const TraceDecodingError& e) const { return e.description(); }
    std::string operator()(TraceModelError e) const { return std::string(tracekit::description(e)); }
  };
  return std::visit(Visitor{}, error);
}

TraceFileProblem problemOf(const TraceFileError& error) {
  using Kind = TraceFileProblem::Kind;
  switch (error.kind) {
    case TraceFileError::Kind::fileMissing: return TraceFileProblem::of(Kind::gone);
    case TraceFileError::Kind::fileTooLarge: return TraceFileProblem::of(Kind::tooLarge, error.maxBytes);
    case TraceFileError::Kind::readFailed: break;
  }
  return TraceFileProblem::of(Kind::unreadable);
}

TraceFileProblem problemOf(TraceModelError error, const TelemetryTraceId& traceId) {
  using Kind = TraceFileProblem::Kind;
  switch (error) {
    case TraceModelError::invalidFileName: return TraceFileProblem::of(Kind::notTraceFileName);
    case TraceModelError::duplicateSpanIds:
      return TraceFileProblem::of(Kind::badTrace, 0, "trace " + traceId.text() + ": a span id appears twice");
    case TraceModelError::mismatchedTraceIds:
      return TraceFileProblem::of(Kind::badTrace, 0, "trace " + traceId.text() + ": spans of other traces in it");
    case TraceModelError::emptySpans: break;
  }
  return TraceFileProblem::of(Kind::badTrace, 0, "trace " + traceId.text() + ": no spans");
}

namespace {

// What one file gave: its traces (one per trace id, in order of first appearance) or its failures,
// or that it was empty.
struct FileOutcome {
  std::vector<Trace> traces;
  std::vector<TraceLoadFailure> failures;
  bool empty = false;
};

using Decoded = std::expected<std::vector<TelemetrySpan>, TraceDecodingError>;

// Large loads decode their files on a few threads; each file's outcome keeps its place.
constexpr std::size_t kMaxDecodeThreads = 8;
constexpr std::size_t kFilesPerThread = 2;
constexpr std::size_t kMaxFilesPerClaim = 16;

// One decode thread's buffer and parsers, which serve its files one after another, and its share of
// the load's scratch budget for them. Their memory grows to the largest file the thread took.
struct DecodeThreadScratch {
  detail::TraceLoadScratchBudget& budget;
  detail::TraceFileBuffer buffer;
  detail::WrappedDecodeScratch parsers;
  // The spans a file makes stay on this thread's heap: about as many bytes as the file has.
  detail::ThreadHeapGrowth heap;
  std::size_t held = 0;  // of the budget

  ~DecodeThreadScratch() { budget.give(held); }

  // Holds enough of the budget for a file of `contentBytes`, or with `treeRoute` for one outside the
  // written form, which the parsers grow for. When the budget lacks it, the thread first lets go of
  // its own memory, so that no thread waits while holding any.
  // Returns whether the thread had to wait for room.
  bool holdFor(std::size_t contentBytes, bool treeRoute = false) {
    const std::size_t buffered = bufferedBytes(contentBytes);
    const std::size_t need = treeRoute ? detail::treeRouteScratchEstimate(buffered, parsers)
                                       : detail::wrappedDecodeScratchEstimate(buffered, parsers);
    if (need <= held) return false;
    if (budget.tryTake(need - held)) {
      held = need;
      return false;
    }
    letGo();
    budget.take(need);
    held = need;
    return true;
  }

  // Before the parsers grow for a file read into the buffer: holds their room too, if the budget has
  // it now. The thread holds its buffer, so it may not wait.
  bool tryHoldForTreeRoute(std::size_t contentBytes) {
    const std::size_t need = detail::treeRouteScratchEstimate(bufferedBytes(contentBytes), parsers);
    if (need <= held) return true;
    if (!budget.tryTake(need - held)) return false;
    held = need;
    return true;
  }

  // Room in the buffer for a file of `contentBytes` and one a little larger, as holdFor counts it: a
  // trace's pieces are files of about one size, which then read into the same pages one after
  // another rather than each into fresh ones.
  void roomFor(std::size_t contentBytes) {
    const std::size_t tail = detail::wrappedTraceFileTailroom();
    if (buffer.capacity() >= 1 + contentBytes + 1 + tail) return;
    detail::TraceFileBuffer fresh;
    fresh.reserve(1 + bufferedBytes(contentBytes) + tail);
    buffer.swap(fresh);
  }

  // The content room of a buffer for a file of `contentBytes`: a thirty-second more, and the byte
  // past the end that tells a file that grew since it was opened.
  static std::size_t bufferedBytes(std::size_t contentBytes) { return contentBytes + contentBytes / 32 + 1; }

  // After a file: what the buffer and parsers hold is counted as it is.
  void settle() {
    const std::size_t now = buffer.capacity() + parsers.workingBytes();
    if (now > held) {
      budget.takeNow(now - held);
      held = now;
    }
  }

  void letGo() {
    detail::TraceFileBuffer().swap(buffer);
    parsers.release();
    budget.give(held);
    held = 0;
  }
};

// The cores this process may run on: more decode threads than those only take turns on them, each
// with a buffer, a parser and a heap of its own.
std::size_t usableCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    if (const int count = CPU_COUNT(&allowed); count > 0) return static_cast<std::size_t>(count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

// Returns whether the thread had to wait for scratch room.
bool loadFile(const TraceFileReference& file, std::int64_t maxFileSizeBytes, int folder, DecodeThreadScratch& scratch,
              FileOutcome& out) {
  bool waited = false;
  std::vector<TelemetrySpan> spans;
  // A file outside the written form goes through the parsers, which grow for it, only once their
  // room is held. When the budget lacks it beside what other threads hold, this thread may not wait
  // holding its buffer: it lets go of everything and reads the file again with that room held.
  for (const bool treeRouteHeld : {false, true}) {
    auto opened = detail::openTraceFile(file, maxFileSizeBytes, folder);
    if (!opened) {
      out.failures.push_back(TraceLoadFailure{file.url, opened.error(), problemOf(opened.error())});
      return waited;
    }
    if (scratch.holdFor(static_cast<std::size_t>(opened->size()), treeRouteHeld)) waited = true;
    // The file's spans are made once, whichever read decodes it.
    if (!treeRouteHeld) scratch.heap.ahead(static_cast<std::size_t>(opened->size()));
    scratch.roomFor(static_cast<std::size_t>(opened->size()));
    detail::TraceFileBuffer& buffer = scratch.buffer;
    buffer.assign(1, '[');
    auto read = detail::appendOpenedTraceFile(*opened, maxFileSizeBytes, buffer, detail::wrappedTraceFileTailroom());
    if (!read) {
      out.failures.push_back(TraceLoadFailure{file.url, read.error(), problemOf(read.error())});
      return waited;
    }
    const std::size_t contentSize = buffer.size() - 1;
    if (detail::onlyWhitespace(std::string_view(buffer).substr(1))) {
      out.empty = true;
      return waited;
    }
    auto written = treeRouteHeld ? std::nullopt : detail::decodeWrittenTraceFile(buffer, scratch.parsers);
    if (!written && !treeRouteHeld && !scratch.tryHoldForTreeRoute(contentSize)) {
      scratch.letGo();
      continue;
    }
    auto decoded =
        written ? Decoded(std::move(*written)) : detail::decodeWrappedTraceFile(buffer, scratch.parsers, true);
    // A failed file is diagnosed from its bytes, so they go only after that.
    if (!decoded) {
      const std::string_view content = std::string_view(buffer).substr(1, contentSize);
      TraceFileProblem problem = diagnoseUndecodedTraceFile(content, decoded.error());
      out.failures.push_back(TraceLoadFailure{file.url, decoded.error(), std::move(problem)});
    }
    scratch.settle();
    if (!decoded) return waited;
    spans = std::move(*decoded);
    break;
  }
  if (spans.empty()) return waited;

  // Group by trace id, keeping file order within a group and first appearance across groups.
  std::vector<std::vector<TelemetrySpan>> groups;
  const TelemetryTraceId firstId = spans.front().traceId;
  if (std::all_of(spans.begin(), spans.end(), [&](const TelemetrySpan& s) { return s.traceId == firstId; })) {
    groups.push_back(std::move(spans));  // the usual case: one batch, one trace
  } else {
    std::unordered_map<TelemetryTraceId, std::size_t> groupIndex;
    for (auto& span : spans) {
      auto [it, inserted] = groupIndex.try_emplace(span.traceId, groups.size());
      if (inserted) groups.emplace_back();
      groups[it->second].push_back(std::move(span));
    }
  }
  for (auto& group : groups) {
    const TelemetryTraceId traceId = group.front().traceId;
    std::string name;
    name.reserve(file.fileName.size() + 1 + 32);
    name.append(file.fileName).append(1, '-');
    traceId.appendText(name);
    auto trace = Trace::make(std::move(name), std::move(group));
    if (trace) {
      out.traces.push_back(std::move(*trace));
    } else {
      out.failures.push_back(TraceLoadFailure{file.url, trace.error(), problemOf(trace.error(), traceId)});
    }
  }
  return waited;
}

}  // namespace

std::expected<TraceLoadResult, std::error_code> TraceLoader::loadTracesWithFailures(
    std::optional<std::int64_t> maxFiles) const {
  auto listed = locator.listTraceFolder();
  if (!listed) return std::unexpected(listed.error());
  const std::vector<TraceFileReference>& files = listed->traceFiles;

  std::size_t first = 0;
  if (maxFiles) {
    const auto keep = static_cast<std::size_t>(std::max<std::int64_t>(0, *maxFiles));
    first = files.size() > keep ? files.size() - keep : 0;
  }

  TraceLoadResult result;
  for (auto& other : listed->otherFiles) {
    result.skipped.push_back(
        SkippedTraceFolderFile{std::move(other), TraceFileProblem::of(TraceFileProblem::Kind::notTraceFileName)});
  }
  result.totalFileCount = static_cast<std::int64_t>(files.size());
  result.loadedFileCount = static_cast<std::int64_t>(files.size() - first);

  // The listed files are opened by name inside the folder; without a descriptor for it, by path.
  const int folder = ::open(locator.tracesDirectoryURL.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct FolderCloser {
    int fd;
    ~FolderCloser() {
      if (fd >= 0) ::close(fd);
    }
  } closer{folder};

  const std::size_t count = files.size() - first;
  std::vector<FileOutcome> outcomes(count);
  // Each thread reads its files straight into one buffer the decoder parses ("[" + content +
  // "null]"); the buffer and the parser's working memory serve its files and go when it ends.
  std::atomic<std::size_t> next{0};
  detail::TraceLoadScratchBudget budget(scratchBudgetBytes);
  // A thread that had to wait for room stops after the files it took, while others go on: the threads the
  // budget leaves room for then keep their buffers and parsers from file to file, where more threads
  // would take turns, each mapping its memory afresh. The last one never stops. While one waits, the
  // others give back their room after each file, so the wait lasts a file, not the whole load.
  std::atomic<std::size_t> running{0};
  std::atomic<std::size_t> ownTables{0};
  std::atomic<std::size_t> heapGrown{0};
  const std::size_t threads =
      std::min({kMaxDecodeThreads, usableCores(), std::max<std::size_t>(1, count / kFilesPerThread)});
  // Many small files are taken a few at a time: each claim is a write every thread sees, and
  // neighbouring outcomes filled by different threads would share their cache lines.
  const std::size_t chunk = std::clamp<std::size_t>(count / (threads * 8), 1, kMaxFilesPerClaim);
  auto work = [&](bool helper) {
    if (helper && detail::ownDescriptorTable(folder)) ownTables.fetch_add(1, std::memory_order_relaxed);
    ++running;
    DecodeThreadScratch scratch{budget};
    [&] {
      for (std::size_t begin = next.fetch_add(chunk); begin < count; begin = next.fetch_add(chunk)) {
        bool waited = false;
        for (std::size_t i = begin; i < std::min(count, begin + chunk); ++i) {
          if (loadFile(files[first + i], reader.maxFileSizeBytes, folder, scratch, outcomes[i])) waited = true;
          // A thread waiting for room would otherwise wait until this one stops, that is until the
          // files are all taken: what this one holds goes back after each file while another waits.
          if (budget.othersWaiting()) scratch.letGo();
        }
        if (waited && running.fetch_sub(1) > 1) return;
        if (waited) ++running;
      }
      --running;
    }();
    heapGrown.fetch_add(scratch.heap.grownBytes(), std::memory_order_relaxed);
  };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
      try {
        helpers.emplace_back(work, true);
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the ones running take the rest
      }
    }
    result.decodeThreads = 1 + helpers.size();
    work(false);
  }

  result.peakScratchBytes = budget.peak();
  result.ownDescriptorTables = ownTables.load();
  result.heapGrownBytes = heapGrown.load();

  for (std::size_t i = 0; i < count; ++i) {
    FileOutcome& outcome = outcomes[i];
    if (outcome.empty) {
      result.skipped.push_back(
          SkippedTraceFolderFile{files[first + i].url, TraceFileProblem::of(TraceFileProblem::Kind::emptyFile)});
    }
    for (auto& trace : outcome.traces) result.traces.push_back(std::move(trace));
    for (auto& failure : outcome.failures) result.failures.push_back(std::move(failure));
  }
  return result;
}

std::expected<std::vector<Trace>, std::error_code> TraceLoader::loadTraces() const {
  auto result = loadTracesWithFailures(std::nullopt);
  if (!result) return std::unexpected(result.error());
  return std::move(result->traces);
}

}  // namespace zolva::tracekit
