/*
 * Builds an archive in two stages. The folder tree is first walked into a flat list of entries,
 * then each entry is handed to libzip under a temporary name. File contents are read only when the
 * archive is closed, so most read errors appear there, and the finished file is renamed last.
 * Every failure is reported as a ZipError, and once the temporary archive is open each failure
 * path also removes it.
 */
#include "Platform/Services/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::services {

namespace fs = std::filesystem;

namespace {

struct Entry {
    fs::path path;
    std::string name;  // path inside the archive, '/'-separated
    bool isFolder;
};

// Collects entries in a stable order, without following links.
std::expected<void, ZipError> collect(const fs::path& folder, const std::string& prefix, std::vector<Entry>& entries) {
    // The iterator and its increment report through this code instead of throwing. On failure the
    // loop ends, and the check after it tells a failed listing from a complete one.
    std::error_code error;
    std::vector<fs::directory_entry> children;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) children.push_back(*it);
    if (error) return std::unexpected(ZipError::readFailed);
    std::sort(children.begin(), children.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
    for (const auto& child : children) {
        // Taken without following links, so a link matches neither branch below and is skipped, as
        // are sockets and pipes. A link back to a parent folder therefore can't cause endless
        // recursion.
        const auto status = child.symlink_status(error);
        if (error) return std::unexpected(ZipError::readFailed);
        const std::string name = prefix + child.path().filename().string();
        if (fs::is_directory(status)) {
            entries.push_back({child.path(), name + "/", true});
            if (auto nested = collect(child.path(), name + "/", entries); !nested) return nested;
        } else if (fs::is_regular_file(status)) {
            entries.push_back({child.path(), name, false});
        }
    }
    return {};
}

// Best effort: when lstat fails, the entry stays in the archive without its mode and time.
void setAttributes(zip_t* archive, zip_int64_t index, const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return;
    // The Unix mode goes in the upper 16 bits of the attributes: a regular file with mode 0644 has
    // st_mode 0x81A4, stored as 0x81A40000.
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(info.st_mode) << 16);
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), info.st_mtime, 0);
}

}  // namespace

std::expected<void, ZipError> ZipArchive::zipFolder(const fs::path& folder, const fs::path& destination) {
    std::error_code error;
    const auto status = fs::status(folder, error);
    if (error || !fs::exists(status)) return std::unexpected(ZipError::sourceMissing);
    if (!fs::is_directory(status)) return std::unexpected(ZipError::sourceNotAFolder);

    fs::path top = folder.filename();
    if (top.empty()) top = folder.parent_path().filename();  // "dir/" names "dir"
    std::vector<Entry> entries;
    // The folder's own entry comes first, so even an empty folder gives an archive with one entry.
    entries.push_back({folder, top.string() + "/", true});
    // The list is complete before the temporary file exists, so an archive saved inside the folder
    // doesn't take in its own temporary file.
    if (auto collected = collect(folder, top.string() + "/", entries); !collected) return std::unexpected(collected.error());

    fs::path destinationFolder = destination.parent_path();
    // A bare name such as "a.zip" has no parent path and means the current folder.
    if (destinationFolder.empty()) destinationFolder = ".";
    if (!fs::is_directory(destinationFolder, error)) return std::unexpected(ZipError::destinationNotWritable);

    fs::path temporary = destination;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}() & 0xffffff);
    int zipError = 0;
    // ZIP_EXCL makes the open fail if the temporary name is already taken, so an existing file is
    // never overwritten.
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_EXCL, &zipError);
    if (archive == nullptr) return std::unexpected(ZipError::destinationNotWritable);

    // Usable only while `archive` is open, since zip_discard frees it.
    auto fail = [&](ZipError kind) -> std::expected<void, ZipError> {
        zip_discard(archive);
        ::unlink(temporary.c_str());
        return std::unexpected(kind);
    };
    for (const auto& entry : entries) {
        zip_int64_t index;
        if (entry.isFolder) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* source = zip_source_file(archive, entry.path.c_str(), 0, 0);
            if (source == nullptr) return fail(ZipError::readFailed);
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
            // The archive takes over the source only when the add succeeds; after a failure it
            // must be freed here.
            if (index < 0) {
                zip_source_free(source);
                return fail(ZipError::writeFailed);
            }
        }
        if (index < 0) return fail(ZipError::writeFailed);
        setAttributes(archive, index, entry.path);
    }
    // A failed close leaves the archive open, so its error can still be read and `fail` can
    // discard it. A successful close frees it, which is why the rename failure below only unlinks.
    if (zip_close(archive) != 0) {
        // A source file that vanished or became unreadable shows up here, when the data is read.
        const int code = zip_error_code_zip(zip_get_error(archive));
        if (code == ZIP_ER_READ || code == ZIP_ER_OPEN) return fail(ZipError::readFailed);
        if (code == ZIP_ER_TMPOPEN || code == ZIP_ER_RENAME) return fail(ZipError::destinationNotWritable);
        return fail(ZipError::writeFailed);
    }
    if (::rename(temporary.c_str(), destination.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return std::unexpected(ZipError::destinationNotWritable);
    }
    return {};
}

}  // namespace platform::services
