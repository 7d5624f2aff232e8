// What the file system layer builds from its own pieces, the same on every system.
#include "platform/filesystem.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>

#include "platform/directory.h"
#include "platform/file_limits.h"
#include "platform/listing.h"
#include "platform/parallel_for.h"
#include "platform/replace_check.h"
#include "platform/replace_in_place.h"

namespace quorvane::platform {

std::string temporaryNameFor(std::string_view fileName) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char c : fileName) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // The name is 4 characters, 16 zero-padded hex digits and 4 more: 24 for a `fileName` of any
  // length, which leaves room for the terminator.
  char name[32];
  std::snprintf(name, sizeof name, ".qv-%016llx.tmp", static_cast<unsigned long long>(hash));
  return name;
}

Result<std::vector<std::string>> listDirectories(std::string_view path) {
  // The extension plays no part when directories are wanted, and the null pointer means that
  // backups are not collected.
  return listEntries(path, Want::directories, {}, __func__, nullptr);
}

Result<std::vector<std::string>> listFilesWithExtension(std::string_view path, std::string_view extension) {
  return listEntries(path, Want::files, extension, __func__, nullptr);
}

Result<std::vector<std::string>> listFilesWithExtension(std::string_view path, std::string_view extension,
                                                        std::vector<std::string>& backups) {
  return listEntries(path, Want::files, extension, __func__, &backups);
}

InputFile::InputFile(std::string path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}
// The moved-from file is left with -1, so only one of the two destructors closes the handle. The
// byte count and the limit come along, so the size check goes on from where it stood.
InputFile::InputFile(InputFile&& other) noexcept
    : path_(std::move(other.path_)), handle_(other.handle_), bytesRead_(other.bytesRead_), largest_(other.largest_) {
  other.handle_ = -1;
}
InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    // The handle held until now has no other owner and would leak if it were simply overwritten.
    if (handle_ != -1) closeFileHandle(handle_);
    path_ = std::move(other.path_);
    handle_ = other.handle_;
    bytesRead_ = other.bytesRead_;
    largest_ = other.largest_;
    other.handle_ = -1;
  }
  return *this;
}
InputFile::~InputFile() {
  if (handle_ != -1) closeFileHandle(handle_);  // -1: moved from; no descriptor or handle is -1
}

Failure notARegularFile(std::string_view path, const char* origin) {
  return {FailureKind::notAFile, "open", std::string(path), "it is not a regular file", origin};
}

Failure tooLargeToRead(std::string_view path, const char* origin, std::uint64_t largest) {
  // The shift turns bytes into whole MiB, rounding down: 67108864 gives 64.
  std::string reason = "it is larger than " + std::to_string(largest >> 20) + " MiB";
  // Added for the default limit only: a caller that passes another one is reading something else.
  if (largest == kLargestReadableFile) reason += ", far more than any car file or icon holds";
  return {FailureKind::fileTooLarge, "read", std::string(path), std::move(reason), origin};
}

namespace {
// Kept as a bare count of milliseconds in an atomic, so one thread may set it while others read
// it.
std::atomic<std::chrono::milliseconds::rep> g_sharingPatience{kSharingPatience.count()};
}  // namespace

void setSharingPatience(std::chrono::milliseconds patience) { g_sharingPatience = patience.count(); }
std::chrono::milliseconds sharingPatience() { return std::chrono::milliseconds(g_sharingPatience.load()); }

Status checkReplaceable(const std::vector<PlannedWrite>& files) {
  // A thousand car files lie in a few hundred team folders: each folder is asked once.
  std::set<std::string> asked;
  for (const PlannedWrite& f : files) {
    const std::size_t separator = f.path.find_last_of("\\/");
    // A bare name has no folder to ask about, but its file is still checked in the second loop.
    if (separator == std::string::npos) continue;
    // Named as the user knows it, without the separator, but for a drive's root ("C:\\").
    std::string folder = f.path.substr(0, separator);
    // "/x.car" leaves an empty text here, so the separator is put back and the root "/" is asked.
    if (folder.empty() || folder.back() == ':') folder = f.path.substr(0, separator + 1);
    if (!asked.insert(folder).second) continue;
    if (Status writable = checkFolderWritable(folder); !writable) return writable;
  }
  for (const PlannedWrite& f : files)
    if (Status replaceable = checkFileReplaceable(f.path, f.kind); !replaceable) return replaceable;
  return Done{};
}

namespace {
// Takes the result of opening, so that a file that could not be opened passes its failure straight
// through.
Result<std::string> readAll(Result<InputFile> file) {
  if (!file) return file.failure();
  std::string content;
  char buffer[1 << 16];
  for (;;) {
    auto n = file.value().read(buffer, sizeof buffer);
    // A failure part-way drops what was read so far: the caller gets the whole content or none.
    if (!n) return n.failure();
    if (n.value() == 0) return content;
    content.append(buffer, n.value());
  }
}
}  // namespace

Result<std::string> readFile(std::string_view path, std::uint64_t largest) {
  return readAll(InputFile::open(path, largest));
}

namespace {

using EachFile = std::function<void(std::size_t, Result<std::string>)>;

// One folder's files, as indexes into the paths; `folder` is the path text up to and with
// its last separator, empty for a bare name.
struct FolderFiles {
  // A view into one of the path strings, as are the map's keys, so the paths must outlive the map
  // and stay unchanged.
  std::string_view folder;
  std::vector<std::size_t> files;
};

// The files of each folder, in the order given.
std::map<std::string_view, FolderFiles> byFolder(const std::vector<std::string>& paths) {
  std::map<std::string_view, FolderFiles> folders;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string_view path = paths[i];
    const std::size_t slash = path.find_last_of("\\/");
    // "a/b.car" gives "a/". The separator stays, so the folder's length is also where the file's
    // name begins.
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
    FolderFiles& f = folders[folder];
    f.folder = folder;
    f.files.push_back(i);
  }
  return folders;
}

// Nothing returned is not an error here: readFolder then reads each file by its full path, and
// each gets its own failure.
std::optional<Directory> openFolder(std::string_view folder) {
  if (folder.empty()) return std::nullopt;
  Result<Directory> opened = Directory::open(folder);
  if (!opened) return std::nullopt;
  return std::move(opened.value());
}

void readFolder(const FolderFiles& f, const std::optional<Directory>& dir, const std::vector<std::string>& paths,
                const EachFile& each) {
  for (std::size_t i : f.files) {
    const std::string_view name = std::string_view(paths[i]).substr(f.folder.size());
    Result<std::string> bytes = dir ? readAll(dir->openFile(name)) : readFile(paths[i]);
    // A name in another letter case than the disk's is found the way readFile finds it.
    if (dir && !bytes && bytes.failure().kind == FailureKind::fileNotFound) bytes = readFile(paths[i]);
    // Called once for each index whether the read succeeded or failed; readFiles, which returns a
    // vector, relies on that.
    each(i, std::move(bytes));
  }
}

}  // namespace

void readFiles(const std::vector<std::string>& paths, const EachFile& each) {
  const std::map<std::string_view, FolderFiles> folders = byFolder(paths);
  std::vector<const FolderFiles*> work;
  // The pointers stay good because the map is not changed after this, and it outlives the work.
  // One folder is one piece of work, so its files are read one after another.
  for (const auto& folder : folders) work.push_back(&folder.second);
  forEachIndex(
      work.size(), [&](std::size_t w) { readFolder(*work[w], openFolder(work[w]->folder), paths, each); },
      Descriptors::ownOnly);
}

Status readFilesAfterRecovery(const std::set<std::string>& dirs, const std::vector<std::string>& paths,
                              const EachFile& each) {
  struct Work {
    const FolderFiles* files = nullptr;  // none for a folder only cleared
    const std::string* dir = nullptr;    // in `dirs`, when it is to be cleared
    // Kept only where there is something to clear, which waits for the folders before it.
    // (The folder's handle is not: it belongs to the helper's descriptor table.)
    std::string native;
    std::vector<std::string> names;
    bool waits = false;
  };
  const std::map<std::string_view, FolderFiles> folders = byFolder(paths);
  std::vector<Work> work;
  work.reserve(folders.size() + dirs.size());
  // Views compare as the strings in `dirs` do, so walking this map visits the folders in the order
  // of that set.
  std::map<std::string_view, std::size_t> cleared;  // a folder of `dirs` -> its work
  for (const auto& [folder, files] : folders) {
    Work w;
    w.files = &files;
    if (!folder.empty())
      if (auto it = dirs.find(std::string(folder.substr(0, folder.size() - 1))); it != dirs.end()) {
        w.dir = &*it;
        // Must come before the push_back below, while work.size() is still the index this entry
        // will get.
        cleared.emplace(*it, work.size());
      }
    work.push_back(std::move(w));
  }
  for (const std::string& dir : dirs)
    if (!cleared.count(dir)) {
      // Folders in `dirs` that hold none of the files still need clearing, so they get work
      // without files.
      cleared.emplace(dir, work.size());
      work.push_back({nullptr, &dir, {}, {}, false});
    }

  forEachIndex(
      work.size(),
      [&](std::size_t i) {
        // Each call touches only its own entry, so the threads need no lock.
        Work& w = work[i];
        std::optional<Directory> handle = w.files ? openFolder(w.files->folder) : std::nullopt;
        if (w.dir) {
          w.names = handle ? handle->entryNames() : steps::entryNames(steps::nativeDirectory(*w.dir));
          if (holdsLeftovers(w.names)) {
            w.native = handle ? handle->native() : steps::nativeDirectory(*w.dir);
            // The files here are not read yet, since one may be half rewritten. They are left to
            // the loop after the parallel part, which clears the folders one at a time.
            w.waits = true;
            return;
          }
        }
        if (w.files) readFolder(*w.files, handle, paths, each);
      },
      Descriptors::ownOnly);

  Status result = Done{};
  for (const auto& [dir, i] : cleared) {  // in the order of `dirs`
    Work& w = work[i];
    if (!w.waits) continue;
    // After a failure no more folders are cleared, but the files are still read, so `each` hears
    // of every index. If A, B and C wait and B fails, A is cleared, C is read as it is, and B's
    // failure is returned.
    if (result) result = recoverListed(dir, w.native, w.names);
    // The folder is opened again, as the handle of the first pass was closed when that pass
    // returned.
    if (w.files) readFolder(*w.files, openFolder(w.files->folder), paths, each);
  }
  return result;
}

std::vector<Result<std::string>> readFiles(const std::vector<std::string>& paths) {
  // Sized before the threads start, so each result goes into its own slot without moving the
  // others. The slots follow `paths`, in whatever order the reads finish.
  std::vector<std::optional<Result<std::string>>> read(paths.size());
  readFiles(paths, [&](std::size_t i, Result<std::string> bytes) { read[i].emplace(std::move(bytes)); });
  std::vector<Result<std::string>> out;
  out.reserve(paths.size());
  for (std::optional<Result<std::string>>& r : read) out.push_back(std::move(*r));
  return out;
}

}  // namespace quorvane::platform
