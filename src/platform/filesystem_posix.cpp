#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <numeric>
#include <set>

#include "platform/file_limits.h"
#include "platform/filesystem.h"
#include "platform/listing.h"
#include "platform/paths.h"
#include "platform/posix_failure.h"
#include "platform/replace_check.h"
#include "platform/replace_in_place.h"
#include "platform/replace_stage.h"
#include "platform/text.h"

namespace quorvane::platform {

namespace {

FaultHook g_faultHook = nullptr;
// The directories whose renames wait for the end of the running ReplaceBatch, if any.
thread_local std::set<std::string>* g_pendingSyncs = nullptr;

void syncDirectory(const std::string& dir) {
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// Each directory sync also costs a flush of the disk's cache, so a thousand car files in
// as many team directories would pay more for those than for their own syncs. On Linux
// one sync of each file system concerned makes every rename durable at once.
void syncDirectories(const std::set<std::string>& dirs) {
#ifdef __linux__
  std::set<dev_t> synced;
  for (const std::string& dir : dirs) {
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0 && synced.count(st.st_dev)) continue;
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
      if (::syncfs(dfd) == 0 && ::fstat(dfd, &st) == 0) synced.insert(st.st_dev);
      ::close(dfd);
    }
  }
#else
  for (const std::string& dir : dirs) syncDirectory(dir);
#endif
}

FailureKind kindOf(int error) {
  switch (error) {
    case ENOENT:
      return FailureKind::fileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return FailureKind::unauthorizedAccess;
    default:
      return FailureKind::ioError;
  }
}

Failure failure(int error, std::string action, std::string_view path, std::string origin) {
  return {kindOf(error), std::move(action), std::string(path), std::strerror(error), std::move(origin)};
}

// Asks the test hook whether this step should fail; fills `f` when it should.
bool injected(std::string_view step, const std::string& native, std::string_view path, const char* origin, Failure& f) {
  std::string reason;
  if (!g_faultHook || !g_faultHook(step, native, &reason)) return false;
  f = {FailureKind::ioError, std::string(step), std::string(path), reason, origin};
  return true;
}

// Tries the path as spelled first, so only a name in the wrong letter case pays for the search.
bool failed(const DIR* dir) { return dir == nullptr; }
bool failed(int rc) { return rc < 0; }

template <class Op>
auto withCaseFallback(std::string_view path, Op op) {
  std::string native = translatePath(path);
  auto result = op(native);
  if (failed(result) && (errno == ENOENT || errno == ENOTDIR)) {
    std::string resolved = resolvePath(path);
    if (resolved != native) {
      const int first = errno;
      result = op(resolved);
      if (errno == ENOENT) errno = first;
    }
  }
  return result;
}

std::string nativeOf(std::string_view path) {
  std::string native = translatePath(path);
  struct stat st;
  if (lstat(native.c_str(), &st) == 0) return native;
  return resolvePath(path);
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool isReadOnly(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// What replaceFile refuses of a file that is there (`st` of `target`, what a link leads to).
Status refusalOf(const struct stat& st, const std::string& target, std::string_view path, const char* origin) {
  if (S_ISDIR(st.st_mode)) return failure(EISDIR, "replace", path, origin);
  // A write-protected file stays protected, as on Windows; renaming over it would not ask.
  if (isReadOnly(st))
    return {Failure{FailureKind::unauthorizedAccess, "replace", std::string(path), "the file is read-only", origin}};
  // Nor is a file this user may not write (another user's): Windows would refuse it too.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return failure(errno, "replace", path, origin);
  return Done{};
}

// Names compare as NTFS orders them: by their upper-case UTF-16 form.
std::u16string ntfsKey(std::string_view name) {
  const std::string upper = toUpper(name);
  std::u16string key;
  key.reserve(upper.size());
  for (std::size_t i = 0; i < upper.size();) {
    const Decoded d = decodeUtf8(upper, i);
    char32_t c = d.length ? d.codePoint : static_cast<unsigned char>(upper[i]);
    i += d.length ? d.length : 1;
    if (c >= 0x10000) {
      key.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      key.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      key.push_back(static_cast<char16_t>(c));
    }
  }
  return key;
}

bool isAscii(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void sortNtfs(std::vector<std::string>& names) {
  // Nearly every name is ASCII, and ASCII names' UTF-16 upper-case order is that of their
  // bytes upper-cased: they need no keys made.
  if (std::all_of(names.begin(), names.end(), isAscii)) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      const auto differ = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return asciiUpper(x) == asciiUpper(y); });
      if (differ.first != a.end() && differ.second != b.end())
        return asciiUpper(*differ.first) < asciiUpper(*differ.second);
      if (a.size() != b.size()) return a.size() < b.size();
      return a < b;
    });
    return;
  }
  std::vector<std::u16string> keys;
  keys.reserve(names.size());
  for (const auto& n : names) keys.push_back(ntfsKey(n));
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return keys[a] != keys[b] ? keys[a] < keys[b] : names[a] < names[b]; });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (std::size_t i : order) sorted.push_back(std::move(names[i]));
  names = std::move(sorted);
}

bool endsWithNoCase(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  return std::equal(ext.begin(), ext.end(), name.end() - static_cast<std::ptrdiff_t>(ext.size()), [](char a, char b) {
    return simpleLower(static_cast<unsigned char>(a)) == simpleLower(static_cast<unsigned char>(b));
  });
}

}  // namespace

Result<std::vector<std::string>> listEntries(std::string_view path, Want want, std::string_view extension,
                                             const char* origin, std::vector<std::string>* backups) {
  Failure f;
  std::string native;
  DIR* dir = withCaseFallback(path, [&](const std::string& n) {
    native = n;
    return opendir(n.c_str());
  });
  if (injected("opendir", native, path, origin, f)) {
    if (dir) closedir(dir);
    return f;
  }
  if (!dir) return failure(errno, "list", path, origin);
  const int dfd = dirfd(dir);
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* e = readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    if (want == Want::files && !endsWithNoCase(name, extension)) {
      if (backups && isReplacementBackup(name)) backups->emplace_back(name);
      continue;
    }
    unsigned char type = e->d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {  // a link counts as what it points to
      struct stat st;
      type = fstatat(dfd, e->d_name, &st, 0) != 0 ? DT_UNKNOWN
             : S_ISDIR(st.st_mode)                ? DT_DIR
             : S_ISREG(st.st_mode)                ? DT_REG
                                                  : DT_UNKNOWN;
    }
    if (type == (want == Want::directories ? DT_DIR : DT_REG)) names.emplace_back(name);
    errno = 0;
  }
  const int readError = errno;
  closedir(dir);
  if (readError != 0) return failure(readError, "list", path, origin);
  sortNtfs(names);
  return names;
}

void setFaultHook(FaultHook hook) { g_faultHook = hook; }

bool isDirectory(std::string_view path) {
  struct stat st;
  const int rc = withCaseFallback(path, [&](const std::string& n) { return ::stat(n.c_str(), &st); });
  return rc == 0 && S_ISDIR(st.st_mode);
}

void closeFileHandle(std::intptr_t handle) { ::close(static_cast<int>(handle)); }

Result<InputFile> InputFile::open(std::string_view path, std::uint64_t largest) {
  const char* origin = __func__;
  Failure f;
  std::string native;
  // Opened without waiting, so a FIFO or a device in its place cannot block, then looked
  // at: one system call more than a plain open, where a stat first would cost a second
  // path walk for every car file of the start-up scan.
  const int fd = withCaseFallback(path, [&](const std::string& n) {
    native = n;
    return ::open(n.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  });
  if (injected("open", native, path, origin, f)) {
    if (fd >= 0) ::close(fd);
    return f;
  }
  if (fd < 0) return failure(errno, "open", path, origin);
  InputFile file(std::string(path), fd);
  struct stat st;
  if (::fstat(fd, &st) != 0) return failure(errno, "open", path, origin);
  if (!S_ISREG(st.st_mode)) return notARegularFile(path, origin);
  if (static_cast<std::uint64_t>(st.st_size) > largest) return tooLargeToRead(path, origin, largest);
  file.largest_ = largest;
  return file;
}

Result<std::size_t> InputFile::read(char* buffer, std::size_t size) {
  const char* origin = __func__;
  Failure f;
  if (injected("read", path_, path_, origin, f)) return f;
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(handle_), buffer, size);
    if (n >= 0) {
      bytesRead_ += static_cast<std::uint64_t>(n);
      if (bytesRead_ > largest_) return tooLargeToRead(path_, origin, largest_);
      return static_cast<std::size_t>(n);
    }
    if (errno != EINTR) return failure(errno, "read", path_, origin);
  }
}

namespace {

mode_t currentUmask() {
  const mode_t m = umask(0);
  umask(m);
  return m;
}

// Creates `native` (it must not exist), writes `bytes`, lets `adjust` set what it must on
// the open file (false, with errno set, fails), syncs (unless a stage syncs it later) and
// closes it. On failure it is gone.
Status writeTemporary(const std::string& native, std::string_view bytes, std::string_view path,
                      const std::function<bool(int fd)>& adjust, bool sync = true) {
  const char* origin = __func__;
  Failure f;
  int fd = -1;
  const auto drop = [&]() {
    if (fd >= 0) ::close(fd);
    ::unlink(native.c_str());
  };
  const auto fail = [&](const char* action) -> Status {
    const int error = errno;
    drop();
    return failure(error, action, path, origin);
  };
  if (injected("create", native, path, origin, f)) return f;
  fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail("create");
  if (injected("write", native, path, origin, f)) {
    drop();
    return f;
  }
  if (!writeAll(fd, bytes.data(), bytes.size()) || !adjust(fd)) return fail("write");
  if (sync && injected("fsync", native, path, origin, f)) {
    drop();
    return f;
  }
  if (sync && ::fsync(fd) != 0) return fail("write");
  const int closing = fd;
  fd = -1;
  if (::close(closing) != 0) return fail("write");
  return Done{};
}

// Makes a rename or removal in `dir` durable, now or at the end of the batch.
void syncDirectoryLater(const std::string& dir) {
  if (g_pendingSyncs) {
    g_pendingSyncs->insert(dir);
  } else {
    syncDirectory(dir);
  }
}

}  // namespace

Status replaceFile(std::string_view path, std::string_view bytes, Replacement kind) {
  const char* origin = __func__;
  const std::string asked = nativeOf(path);
  std::string target = asked;
  struct stat st;
  bool existed = false;
  if (lstat(target.c_str(), &st) == 0) {
    existed = true;
    if (S_ISLNK(st.st_mode) && kind == Replacement::NewFile) {
      existed = false;                 // the link goes; what it points to is not looked at
    } else if (S_ISLNK(st.st_mode)) {  // write through a link, so the link stays a link
      if (char* real = realpath(target.c_str(), nullptr)) {
        target = real;
        std::free(real);
      }
      if (::stat(target.c_str(), &st) != 0) return failure(errno, "open", path, origin);
    }
  }
  if (existed)
    if (Status refused = refusalOf(st, target, path, origin); !refused) return refused;
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "./" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // Rewritten in place, the backup stays beside the name asked for (a link, maybe), where
  // the next run looks for it.
  const std::size_t askedSlash = asked.rfind('/');
  const auto inPlace = [&] {
    return replaceInPlace(askedSlash == std::string::npos ? "./" : asked.substr(0, askedSlash + 1),
                          asked.substr(askedSlash + 1), target, bytes, path);
  };
  // A new name for the file would part it from its other names.
  if (existed && kind == Replacement::SameFile && S_ISREG(st.st_mode) && st.st_nlink > 1) return inPlace();
  const std::string temp = dir + temporaryNameFor(base);

  bool ownerNotKept = false;
  const auto adjust = [&](int fd) {
    if (::fchmod(fd, existed ? st.st_mode & 07777 : 0666 & ~currentUmask()) != 0) return false;
    if (!existed) return true;
    // The new file keeps the old one's owner and group. Where this user may not give them
    // (the file is another member's of a shared group, say), a rename would take the file
    // over, and its owner's next generate could be refused: it is rewritten in place then,
    // which keeps both. Only an icon with other names is given a new file all the same,
    // as deleting and copying it would.
    struct stat mine;
    if (::fstat(fd, &mine) != 0) return false;
    if (mine.st_uid == st.st_uid && mine.st_gid == st.st_gid) return true;
    if (::fchown(fd, st.st_uid, st.st_gid) == 0) return true;
    if (errno != EPERM) return false;
    if (kind == Replacement::NewFile && st.st_nlink > 1) return true;  // ours, as a copy would be
    ownerNotKept = true;
    return false;
  };
  ::unlink(temp.c_str());
  const bool staged = replacementsStaged();
  if (Status written = writeTemporary(temp, bytes, path, adjust, !staged); !written) {
    if (ownerNotKept) return inPlace();
    return written;
  }
  // Inside a stage the one sync of all temporaries comes before their renames, at its commit.
  if (staged) {
    stageReplacement(temp, target, std::string(path));
    return Done{};
  }
  Failure f;
  if (injected("rename", temp, path, origin, f)) {
    ::unlink(temp.c_str());
    return f;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return failure(error, "replace", path, origin);
  }
  syncDirectoryLater(dir);
  return Done{};
}

ReplaceBatch::ReplaceBatch() {
  if (g_pendingSyncs) return;
  g_pendingSyncs = new std::set<std::string>;
  outermost_ = true;
}

ReplaceBatch::~ReplaceBatch() {
  if (!outermost_) return;
  std::unique_ptr<std::set<std::string>> dirs(g_pendingSyncs);
  g_pendingSyncs = nullptr;
  syncDirectories(*dirs);
}

Status probeExclusive(std::string_view path) {
  const char* origin = __func__;
  const std::string native = nativeOf(path);
  Failure f;
  if (injected("open", native, path, origin, f)) return f;
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) return failure(errno, "open", path, origin);
  if (S_ISDIR(st.st_mode)) return failure(EISDIR, "open", path, origin);
  if (!S_ISREG(st.st_mode)) return notARegularFile(path, origin);
  if (isReadOnly(st))
    return {Failure{FailureKind::unauthorizedAccess, "open", std::string(path), "the file is read-only", origin}};
  const int fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return failure(errno, "open", path, origin);
  ::close(fd);
  return Done{};
}

Status checkFolderWritable(std::string_view folder) {
  const char* origin = __func__;
  const auto refused = [&](const char* reason) -> Status {
    return Failure{FailureKind::protectedFolder, "write in", std::string(folder), reason, origin};
  };
  const char* noPermission = "this user may not create files in it (see its permissions)";
  const std::string native = nativeOf(folder);
  if (Failure f; injected("probe", native, folder, origin, f)) return refused(noPermission);
  if (::faccessat(AT_FDCWD, native.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return Done{};
  if (errno == EROFS) return refused("it is on a file system mounted read-only");
  if (errno == EACCES || errno == EPERM) return refused(noPermission);
  return Done{};  // a folder that is not there: the command finds its files missing
}

Status checkFileReplaceable(std::string_view path, Replacement kind) {
  const char* origin = __func__;
  std::string target = nativeOf(path);
  struct stat st;
  if (::lstat(target.c_str(), &st) != 0) return Done{};
  if (S_ISLNK(st.st_mode)) {
    if (kind == Replacement::NewFile) return Done{};  // the link goes, whatever it leads to
    if (::stat(target.c_str(), &st) != 0) return Done{};
  }
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return Done{};
  Status refused = refusalOf(st, target, path, origin);
  if (refused) return refused;
  Failure f = refused.failure();
  f.kind = FailureKind::notReplaceable;
  return f;
}

std::size_t fileNameLength(std::string_view name) { return name.size(); }

bool sameFile(std::string_view a, std::string_view b) {
  struct stat sa, sb;
  if (::stat(nativeOf(a).c_str(), &sa) != 0 || ::stat(nativeOf(b).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace steps {

Status createSynced(const std::string& native, std::string_view bytes, std::string_view path) {
  return writeTemporary(native, bytes, path, [](int) { return true; });
}

Status renameDurably(const std::string& from, const std::string& to, std::string_view path) {
  Failure f;
  if (injected("rename", from, path, "replaceFile", f)) return f;
  if (::rename(from.c_str(), to.c_str()) != 0) return failure(errno, "replace", path, __func__);
  syncDirectory(to.substr(0, to.rfind('/') + 1));
  return Done{};
}

Status overwrite(const std::string& native, std::string_view bytes, std::string_view path) {
  const char* origin = __func__;
  Failure f;
  if (injected("rewrite", native, path, origin, f)) return f;
  const int fd = ::open(native.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return failure(errno, "write", path, origin);
  const auto fail = [&](const char* action) -> Status {
    const int error = errno;
    ::close(fd);
    return failure(error, action, path, origin);
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) return fail("write");
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return notARegularFile(path, origin);
  }
  if (!writeAll(fd, bytes.data(), bytes.size())) return fail("write");
  if (injected("truncate", native, path, origin, f)) {
    ::close(fd);
    return f;
  }
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return fail("write");
  if (::fsync(fd) != 0) return fail("write");
  if (::close(fd) != 0) return failure(errno, "write", path, origin);
  return Done{};
}

void removeFile(const std::string& native) { ::unlink(native.c_str()); }

void syncLater(const std::string& nativeDir) { syncDirectoryLater(nativeDir); }

std::vector<std::string> entryNames(const std::string& nativeDir) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(nativeDir.c_str())) {
    while (const dirent* e = readdir(dir)) names.emplace_back(e->d_name);
    closedir(dir);
  }
  return names;
}

std::string nativeDirectory(std::string_view path) {
  std::string native = nativeOf(path);
  if (native.empty() || native.back() != '/') native.push_back('/');
  return native;
}

}  // namespace steps

}  // namespace quorvane::platform

namespace quorvane::platform {

Failure systemFailure(int error, std::string action, std::string_view path, std::string origin) {
  return failure(error, std::move(action), path, std::move(origin));
}

bool injectedFailure(std::string_view step, const std::string& native, std::string_view path, const char* origin,
                     Failure& f) {
  return injected(step, native, path, origin, f);
}

bool injectedFailure(std::string_view step, std::string_view folder, std::string_view name, std::string_view path,
                     const char* origin, Failure& f) {
  if (!g_faultHook) return false;
  std::string native(folder);
  native += name;
  return injected(step, native, path, origin, f);
}

}  // namespace quorvane::platform
