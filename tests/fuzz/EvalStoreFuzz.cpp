// libFuzzer target: the evaluation store's four files (sets and runs read leniently, snapshots and
// the queue strictly). The first byte picks the file; the rest is its content. What loads must save
// and load again, and from then on stay the same (the first save fixes what the lenient reading
// filled in, such as missing dates).
#include <fstream>

#include "FuzzSupport.h"
#include "Skorvel/Evals/EvalStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using skorvel::EvalStore;
  using skorvel::fuzz::require;
  static constexpr std::string_view kFiles[] = {EvalStore::setsFileName, EvalStore::runsFileName,
                                                EvalStore::snapshotsFileName, EvalStore::queueFileName};
  if (size == 0) return 0;
  const auto folder = skorvel::fuzz::scratchFolder() / "evals";
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / kFiles[data[0] % 4], std::ios::binary);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  EvalStore store(folder);
  auto loaded = store.load();
  if (!loaded) {
    // The one file failed: it is named, and kept aside before anything could overwrite it.
    require(loaded.error().description.find("was kept as") != std::string::npos, "an unreadable file is kept aside");
  } else {
    require(loaded->problems.empty(), "the one file loaded");
    EvalStore copy(skorvel::fuzz::scratchFolder() / "copy");
    if (copy.save(loaded->artifacts)) {
      auto again = copy.load();
      require(again.has_value() && again->problems.empty(), "saved artifacts load");
      require(copy.save(again->artifacts).has_value(), "loaded artifacts save");
      auto third = copy.load();
      require(third.has_value() && third->artifacts == again->artifacts, "saved artifacts load the same");
    }
  }
  skorvel::fuzz::clearScratchFolder();
  return 0;
}
