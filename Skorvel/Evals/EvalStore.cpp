/*
 * Moves evaluation data between memory and a folder of JSON files, and offers a second store that
 * stays in memory. Loading sends each file down one shared path: read the bytes, decode the
 * envelope into its own list and, on failure, keep a copy and record a problem. Saving runs the
 * other way and turns the four lists into text before the first write, so an encoding error leaves
 * the files as they were. The in-memory store guards its fields with a mutex.
 */
#include "Skorvel/Evals/EvalStore.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Services/AtomicFile.h"
#include "Platform/Services/StandardFolders.h"
#include "Skorvel/Evals/EvalJson.h"

namespace skorvel {
namespace {

namespace fs = std::filesystem;
namespace pf = platform::foundation;
using simdjson::dom::element;

// An empty file is not a failure here: it comes back as an empty string and is left to the
// decoder.
std::expected<std::string, std::string> readWholeFile(const fs::path& path) {
  std::error_code ec;
  // Checked before opening, because on some platforms a folder opens as a stream and fails only at
  // the first read, with a less exact message.
  if (fs::is_directory(path, ec)) return std::unexpected(std::string("The file couldn't be read because it is a folder."));
  // Binary mode avoids newline translation, so keepAside compares the true bytes of two files.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected(std::string("The file couldn't be opened."));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::unexpected(std::string("The file couldn't be read."));
  return bytes;
}

// Decodes one envelope: {"schemaVersion": n, "<listKey>": [...]}; adds its list to `into`.
template <class T, class ReadElement>
std::expected<std::int64_t, std::string> decodeEnvelope(std::string_view bytes, std::string_view listKey,
                                                        ReadElement readElement, std::vector<T>& into) {
  auto document = pf::JsonDocument::parse(bytes);
  if (!document) return std::unexpected("The data isn't valid JSON: " + document.error());
  element root = document->root();
  if (!root.is_object()) return std::unexpected(std::string("The file does not hold a JSON object."));
  auto version = root["schemaVersion"];
  // The exact type is tested, so 1.0 (a double) and numbers above the signed 64-bit range are
  // refused. This is what makes the unchecked get_int64() on the last line valid.
  if (version.error() || version.value_unsafe().type() != simdjson::dom::element_type::INT64) {
    return std::unexpected(std::string("No integer value for key \"schemaVersion\"."));
  }
  auto list = root[listKey];
  if (list.error() || !list.value_unsafe().is_array()) {
    return std::unexpected(fmt::format("No array value for key \"{}\".", listKey));
  }
  // Elements gather in a local list and reach `into` after the last one has decoded. One bad
  // element therefore rejects the whole file and leaves `into` untouched, not half filled.
  std::vector<T> values;
  const simdjson::dom::array array = list.value_unsafe().get_array().value_unsafe();
  for (element child : array) {
    auto value = readElement(child);
    if (!value) return std::unexpected(value.error().message);
    values.push_back(std::move(*value));
  }
  into = std::move(values);
  return version.value_unsafe().get_int64().value_unsafe();
}

// Copies an unreadable file aside, unless an identical copy was already kept.
std::optional<fs::path> keepAside(const fs::path& path, const std::optional<std::string>& bytes) {
  std::error_code ec;
  // Folders and other special files are not copied; the problem is then reported without a copy.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const std::string prefix = path.filename().string() + ".unreadable-";
  for (const auto& entry : fs::directory_iterator(path.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    // Without the bytes there is nothing to compare, so no earlier copy can match and a new one is
    // attempted. With them, loading the same broken file repeatedly reuses the first copy.
    if (!name.starts_with(prefix) || !bytes) continue;
    if (auto existing = readWholeFile(entry.path()); existing && *existing == *bytes) return entry.path();
  }
  std::string stamp = pf::iso8601(pf::currentDate());
  // Colons are not allowed in file names on Windows; 10:20:30 becomes 102030.
  std::erase(stamp, ':');
  std::erase(stamp, '-');
  // Two different broken versions within the same stamp need distinct names: the first try has no
  // suffix, later ones add "-1" up to "-99".
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path target = path.parent_path() / (prefix + stamp + (attempt == 0 ? "" : fmt::format("-{}", attempt)));
    if (fs::exists(target, ec)) continue;
    // copy_options::none makes the copy fail if the target has appeared since the check, so an
    // earlier copy is not overwritten. A failed copy ends the search instead of trying the next
    // name.
    if (fs::copy_file(path, target, fs::copy_options::none, ec)) return target;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

fs::path EvalStore::defaultDirectoryURL(std::string_view bundleIdentifier) {
  fs::path base = platform::services::StandardFolders::applicationSupport();
  // With no application support folder the data goes under the temporary folder, which the system
  // may clear.
  if (base.empty()) base = platform::services::StandardFolders::temporary();
  return base / (bundleIdentifier.empty() ? std::string("com.zolva.Skorvel") : std::string(bundleIdentifier)) / "evals";
}

std::expected<EvalStoreLoadResult, EvalStoreError> EvalStore::load() {
  EvalStoreLoadResult result;
  // Taken once, so the set and run readers get the same instant throughout one load.
  const EvalDate now = pf::currentDate();
  bool anyLoaded = false;
  std::optional<std::string> firstError;

  // `decode` fills its list in `result.artifacts` and returns the file's schema version. Read
  // errors and decode errors meet in `version`, so both are reported the same way.
  auto loadFile = [&](std::string_view name, auto decode) {
    const fs::path path = directory_ / name;
    std::error_code ec;
    // A missing file is no problem: its list stays empty. A folder with none of the four files
    // loads successfully.
    if (!fs::exists(path, ec)) return;
    auto bytes = readWholeFile(path);
    std::expected<std::int64_t, std::string> version =
        bytes ? decode(*bytes) : std::expected<std::int64_t, std::string>(std::unexpect, bytes.error());
    if (version) {
      anyLoaded = true;
      // The files may carry different versions; with 1, 2, 1 and 1 the result is at least 2.
      result.artifacts.schemaVersion = std::max(result.artifacts.schemaVersion, *version);
      return;
    }
    const std::string description = fmt::format("\"{}\" could not be read: {}", name, version.error());
    if (!firstError) firstError = description;
    result.problems.push_back(
        {std::string(name), description, keepAside(path, bytes ? std::optional<std::string>(*bytes) : std::nullopt)});
  };

  auto& a = result.artifacts;
  loadFile(setsFileName, [&](std::string_view bytes) {
    return decodeEnvelope<EvalSet>(bytes, "sets", [now](element e) { return evaljson::readSet(e, now); }, a.sets);
  });
  loadFile(runsFileName, [&](std::string_view bytes) {
    return decodeEnvelope<EvalRun>(bytes, "runs", [now](element e) { return evaljson::readRun(e, now); }, a.runs);
  });
  loadFile(snapshotsFileName, [&](std::string_view bytes) {
    return decodeEnvelope<EvalReplaySnapshot>(bytes, "snapshots", evaljson::readSnapshot, a.snapshots);
  });
  loadFile(queueFileName, [&](std::string_view bytes) {
    return decodeEnvelope<EvalQueuedJob>(bytes, "queueJobs", evaljson::readQueuedJob, a.queueJobs);
  });

  // One decoded file is enough for success. Broken sets beside good runs give a result with one
  // problem; broken sets with the other three files missing give an error.
  if (!anyLoaded && firstError) {
    // The copies kept aside are named, so that the next save, which starts from empty lists, loses nothing.
    std::string description = *firstError;
    for (const auto& problem : result.problems) {
      if (problem.keptAs) description += fmt::format(" A copy of \"{}\" was kept as \"{}\".", problem.fileName, problem.keptAs->filename().string());
    }
    return std::unexpected(EvalStoreError{description});
  }
  return result;
}

std::expected<void, EvalStoreError> EvalStore::save(const EvalArtifacts& artifacts) {
  std::error_code ec;
  // An existing folder is not an error, so this can run at every save.
  fs::create_directories(directory_, ec);
  if (ec) return std::unexpected(EvalStoreError{fmt::format("The folder \"{}\" couldn't be created: {}", directory_.string(), ec.message())});

  auto envelope = [&](std::string_view listKey, auto writeList) {
    return evaljson::encode([&](pf::JsonWriter& w) {
      w.beginObject();
      w.member("schemaVersion", artifacts.schemaVersion);
      w.key(listKey);
      w.beginArray();
      writeList(w);
      w.endArray();
      w.endObject();
    });
  };
  // The returned writer holds a reference to the list, not a copy. That works because `artifacts`
  // outlives the envelope calls below, which use the writer at once.
  auto each = [](const auto& list) {
    return [&list](pf::JsonWriter& w) {
      for (const auto& value : list) evaljson::write(w, value);
    };
  };
  std::array<std::pair<std::string_view, std::expected<std::string, EvalJsonError>>, 4> files{{
      {setsFileName, envelope("sets", each(artifacts.sets))},
      {runsFileName, envelope("runs", each(artifacts.runs))},
      {snapshotsFileName, envelope("snapshots", each(artifacts.snapshots))},
      {queueFileName, envelope("queueJobs", each(artifacts.queueJobs))},
  }};
  // This loop must finish before the next one starts, since the write loop dereferences `encoded`
  // without checking it.
  for (const auto& [name, encoded] : files) {
    if (!encoded) return std::unexpected(EvalStoreError{fmt::format("\"{}\" couldn't be encoded: {}", name, encoded.error().message)});
  }
  for (const auto& [name, encoded] : files) {
    auto written = platform::services::AtomicFile::write(directory_ / name, std::string_view(*encoded));
    if (!written) {
      return std::unexpected(
          EvalStoreError{fmt::format("\"{}\" couldn't be saved: {}", name, platform::services::description(written.error()))});
    }
  }
  return {};
}

// Before the first save this returns the initial artifacts. The problem list is empty because no
// file is involved.
std::expected<EvalStoreLoadResult, EvalStoreError> InMemoryEvalStore::load() {
  std::lock_guard lock(mutex_);
  return EvalStoreLoadResult{artifacts_, {}};
}

std::expected<void, EvalStoreError> InMemoryEvalStore::save(const EvalArtifacts& artifacts) {
  std::lock_guard lock(mutex_);
  artifacts_ = artifacts;
  saved_ = true;
  ++saveCount_;
  return {};
}

// The flag, not the content, decides: artifacts passed to the constructor do not count as saved,
// while saving an empty value does.
std::optional<EvalArtifacts> InMemoryEvalStore::saved() const {
  std::lock_guard lock(mutex_);
  if (!saved_) return std::nullopt;
  return artifacts_;
}

int InMemoryEvalStore::saveCount() const {
  std::lock_guard lock(mutex_);
  return saveCount_;
}

}  // namespace skorvel
