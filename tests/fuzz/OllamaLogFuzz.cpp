// libFuzzer target: an Ollama server log, as the loader reads it from the logs folder, to spans and
// traces. One span per access line, at most as many entries as asked for.
#include <fstream>

#include "FuzzSupport.h"
#include "Skorvel/Ingestion/Ollama/OllamaLogTraceLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using skorvel::OllamaLogTraceLoader;
  using skorvel::fuzz::require;
  const auto folder = skorvel::fuzz::scratchFolder() / "logs";
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "server.log", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  constexpr std::int64_t kMaxEntries = 50;
  const auto result = OllamaLogTraceLoader::loadRecent(kMaxEntries, folder);
  require(result.traces.size() <= static_cast<std::size_t>(kMaxEntries), "no more traces than asked for");
  require(result.traces.size() <= static_cast<std::size_t>(result.totalEntries), "no trace without its line");
  for (const auto& trace : result.traces) require(trace.spanCount() == 1, "one span per access line");

  // Line by line, as the loader matches them: a line yields at most one entry, and each entry one span.
  std::vector<OllamaLogTraceLoader::ParsedEntry> entries;
  std::string_view rest = skorvel::fuzz::asText(data, size);
  for (std::int64_t number = 1; !rest.empty() && number < 10'000; ++number) {
    const std::size_t end = rest.find('\n');
    if (auto entry = OllamaLogTraceLoader::parse(rest.substr(0, end), "server.log", number)) {
      require(entry->duration >= 0, "durations are not negative");
      entries.push_back(std::move(*entry));
    }
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  require(OllamaLogTraceLoader::renderSpans(entries).size() == entries.size(), "one span per entry");
  skorvel::fuzz::clearScratchFolder();
  return 0;
}
