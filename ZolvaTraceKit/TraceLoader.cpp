#include "ZolvaTraceKit/TraceLoader.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>

#include "ZolvaTraceKit/TraceFilesDetail.h"

namespace zolva::tracekit {

std::string description(const TraceLoadError& error) {
  struct Visitor {
    std::string operator()(const TraceFileError& e) const { return e.description(); }
    std::string operator()(const TraceDecodingError& e) const { return e.description(); }
    std::string operator()(TraceModelError e) const { return std::string(tracekit::description(e)); }
  };
  return std::visit(Visitor{}, error);
}

std::expected<TraceLoadResult, std::error_code> TraceLoader::loadTracesWithFailures(
    std::optional<std::int64_t> maxFiles) const {
  auto listed = locator.listTraceFiles();
  if (!listed) return std::unexpected(listed.error());
  const std::vector<TraceFileReference>& files = *listed;

  std::size_t first = 0;
  if (maxFiles) {
    const auto keep = static_cast<std::size_t>(std::max<std::int64_t>(0, *maxFiles));
    first = files.size() > keep ? files.size() - keep : 0;
  }

  TraceLoadResult result;
  result.totalFileCount = static_cast<std::int64_t>(files.size());
  result.loadedFileCount = static_cast<std::int64_t>(files.size() - first);

  // Each file is read straight into the buffer the decoder parses ("[" + content + "null]"). The
  // buffer and the parser's working memory serve every file of this load and go when it ends.
  std::string buffer;
  detail::WrappedDecodeScratch scratch;
  // The listed files are opened by name inside the folder; without a descriptor for it, by path.
  const int folder = ::open(locator.tracesDirectoryURL.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct FolderCloser {
    int fd;
    ~FolderCloser() {
      if (fd >= 0) ::close(fd);
    }
  } closer{folder};
  for (std::size_t i = first; i < files.size(); ++i) {
    const TraceFileReference& file = files[i];
    std::vector<TelemetrySpan> spans;
    {
      buffer.assign(1, '[');
      auto read = detail::appendTraceFile(file, reader.maxFileSizeBytes, buffer,
                                          detail::wrappedTraceFileTailroom(), folder);
      if (!read) {
        result.failures.push_back(TraceLoadFailure{file.url, read.error()});
        continue;
      }
      auto decoded = detail::decodeWrappedTraceFile(buffer, scratch);
      if (!decoded) {
        result.failures.push_back(TraceLoadFailure{file.url, decoded.error()});
        continue;
      }
      spans = std::move(*decoded);
    }
    if (spans.empty()) continue;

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
      std::string name = file.fileName + "-" + group.front().traceId.text();
      auto trace = Trace::make(std::move(name), std::move(group));
      if (trace) {
        result.traces.push_back(std::move(*trace));
      } else {
        result.failures.push_back(TraceLoadFailure{file.url, trace.error()});
      }
    }
  }
  return result;
}

std::expected<std::vector<Trace>, std::error_code> TraceLoader::loadTraces() const {
  auto result = loadTracesWithFailures(std::nullopt);
  if (!result) return std::unexpected(result.error());
  return std::move(result->traces);
}

}  // namespace zolva::tracekit
