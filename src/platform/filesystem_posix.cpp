#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>
#include <set>

#include "platform/file_limits.h"
#include "platform/filesystem.h"
#include "platform/paths.h"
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

std::string kindOf(int error) {
  switch (error) {
    case ENOENT: return "FileNotFound";
    case EACCES: case EPERM: case EROFS: return "UnauthorizedAccess";
    default: return "IOError";
  }
}

Failure failure(int error, std::string action, std::string_view path, std::string origin) {
  return {kindOf(error), std::move(action), std::string(path), std::strerror(error), std::move(origin)};
}

// Asks the test hook whether this step should fail; fills `f` when it should.
bool injected(std::string_view step, const std::string& native, std::string_view path,
              const char* origin, Failure& f) {
  std::string reason;
  if (!g_faultHook || !g_faultHook(step, native, &reason)) return false;
  f = {"IOError", std::string(step), std::string(path), reason, origin};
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

void sortNtfs(std::vector<std::string>& names) {
  std::vector<std::u16string> keys;
  keys.reserve(names.size());
  for (const auto& n : names) keys.push_back(ntfsKey(n));
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return keys[a] != keys[b] ? keys[a] < keys[b] : names[a] < names[b];
  });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (std::size_t i : order) sorted.push_back(std::move(names[i]));
  names = std::move(sorted);
}

bool endsWithNoCase(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  return std::equal(ext.begin(), ext.end(), name.end() - static_cast<std::ptrdiff_t>(ext.size()),
                    [](char a, char b) { return simpleLower(static_cast<unsigned char>(a)) ==
                                                simpleLower(static_cast<unsigned char>(b)); });
}

enum class Want { Directories, Files };

Result<std::vector<std::string>> list(std::string_view path, Want want, std::string_view extension,
                                      const char* origin) {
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
    if (want == Want::Files && !endsWithNoCase(name, extension)) continue;
    unsigned char type = e->d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {  // a link counts as what it points to
      struct stat st;
      type = fstatat(dfd, e->d_name, &st, 0) != 0 ? DT_UNKNOWN
             : S_ISDIR(st.st_mode)                ? DT_DIR
             : S_ISREG(st.st_mode)                ? DT_REG
                                                  : DT_UNKNOWN;
    }
    if (type == (want == Want::Directories ? DT_DIR : DT_REG)) names.emplace_back(name);
    errno = 0;
  }
  const int readError = errno;
  closedir(dir);
  if (readError != 0) return failure(readError, "list", path, origin);
  sortNtfs(names);
  return names;
}

}  // namespace

void setFaultHook(FaultHook hook) { g_faultHook = hook; }

bool isDirectory(std::string_view path) {
  struct stat st;
  const int rc = withCaseFallback(path, [&](const std::string& n) { return ::stat(n.c_str(), &st); });
  return rc == 0 && S_ISDIR(st.st_mode);
}

Result<std::vector<std::string>> listDirectories(std::string_view path) {
  return list(path, Want::Directories, {}, "listDirectories");
}

Result<std::vector<std::string>> listFilesWithExtension(std::string_view path, std::string_view extension) {
  return list(path, Want::Files, extension, "listFilesWithExtension");
}

InputFile::InputFile(std::string path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}
InputFile::InputFile(InputFile&& other) noexcept
    : path_(std::move(other.path_)), handle_(other.handle_), bytesRead_(other.bytesRead_) {
  other.handle_ = -1;
}
InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    path_ = std::move(other.path_);
    handle_ = other.handle_;
    bytesRead_ = other.bytesRead_;
    other.handle_ = -1;
  }
  return *this;
}
InputFile::~InputFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

Result<InputFile> InputFile::open(std::string_view path) {
  const char* origin = "InputFile::open";
  Failure f;
  std::string native;
  struct stat st;
  // Looked at before it is opened, so no device is ever opened; opened without waiting, so
  // a FIFO put in its place meanwhile cannot block, and looked at again once open.
  const int found = withCaseFallback(path, [&](const std::string& n) {
    native = n;
    return ::stat(n.c_str(), &st);
  });
  if (injected("open", native, path, origin, f)) return f;
  if (found < 0) return failure(errno, "open", path, origin);
  if (!S_ISREG(st.st_mode)) return notARegularFile(path, origin);
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return failure(errno, "open", path, origin);
  InputFile file(std::string(path), fd);
  if (::fstat(fd, &st) != 0) return failure(errno, "open", path, origin);
  if (!S_ISREG(st.st_mode)) return notARegularFile(path, origin);
  if (static_cast<std::uint64_t>(st.st_size) > kLargestReadableFile) return tooLargeToRead(path, origin);
  return file;
}

Result<std::size_t> InputFile::read(char* buffer, std::size_t size) {
  const char* origin = "InputFile::read";
  Failure f;
  if (injected("read", path_, path_, origin, f)) return f;
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(handle_), buffer, size);
    if (n >= 0) {
      bytesRead_ += static_cast<std::uint64_t>(n);
      if (bytesRead_ > kLargestReadableFile) return tooLargeToRead(path_, origin);
      return static_cast<std::size_t>(n);
    }
    if (errno != EINTR) return failure(errno, "read", path_, origin);
  }
}

Status replaceFile(std::string_view path, std::string_view bytes) {
  const char* origin = "replaceFile";
  std::string target = nativeOf(path);
  struct stat st;
  mode_t mode = 0666;
  bool existed = false;
  if (lstat(target.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {  // write through a link, so the link stays a link
      if (char* real = realpath(target.c_str(), nullptr)) {
        target = real;
        std::free(real);
      }
      if (::stat(target.c_str(), &st) != 0) return failure(errno, "open", path, origin);
    }
    if (S_ISDIR(st.st_mode)) return failure(EISDIR, "replace", path, origin);
    // A write-protected file stays protected, as on Windows; renaming over it would not ask.
    if (isReadOnly(st))
      return {Failure{"UnauthorizedAccess", "replace", std::string(path), "the file is read-only", origin}};
    // Nor is a file this user may not write (another user's): Windows would refuse it too.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return failure(errno, "replace", path, origin);
    mode = st.st_mode & 07777;
    existed = true;
  }
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string temp = dir + temporaryNameFor(base);

  Failure f;
  const auto fail = [&](int fd, const char* action) -> Status {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return failure(error, action, path, origin);
  };
  ::unlink(temp.c_str());
  if (injected("create", temp, path, origin, f)) return f;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail(-1, "create");
  if (injected("write", temp, path, origin, f)) {
    ::close(fd);
    ::unlink(temp.c_str());
    return f;
  }
  if (!writeAll(fd, bytes.data(), bytes.size())) return fail(fd, "write");
  if (::fchmod(fd, existed ? mode : (0666 & ~[] { mode_t m = umask(0); umask(m); return m; }())) != 0)
    return fail(fd, "write");
  if (injected("fsync", temp, path, origin, f)) {
    ::close(fd);
    ::unlink(temp.c_str());
    return f;
  }
  if (::fsync(fd) != 0) return fail(fd, "write");
  if (::close(fd) != 0) return fail(-1, "write");
  if (injected("rename", temp, path, origin, f)) {
    ::unlink(temp.c_str());
    return f;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(-1, "replace");
  // Make the rename itself durable, now or at the end of the batch.
  if (g_pendingSyncs) {
    g_pendingSyncs->insert(dir);
  } else {
    syncDirectory(dir);
  }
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
  const char* origin = "probeExclusive";
  const std::string native = nativeOf(path);
  Failure f;
  if (injected("open", native, path, origin, f)) return f;
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) return failure(errno, "open", path, origin);
  if (S_ISDIR(st.st_mode)) return failure(EISDIR, "open", path, origin);
  if (!S_ISREG(st.st_mode)) return notARegularFile(path, origin);
  if (isReadOnly(st)) return {Failure{"UnauthorizedAccess", "open", std::string(path), "the file is read-only", origin}};
  const int fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return failure(errno, "open", path, origin);
  ::close(fd);
  return Done{};
}

std::size_t fileNameLength(std::string_view name) { return name.size(); }

bool sameFile(std::string_view a, std::string_view b) {
  struct stat sa, sb;
  if (::stat(nativeOf(a).c_str(), &sa) != 0 || ::stat(nativeOf(b).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace quorvane::platform
