// The file operations on Windows: Win32 calls on UTF-16 paths, so names are matched, listed
// and shared exactly as the system does it for the simulator itself.
#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "platform/failure_reason_win32.h"
#include "platform/file_limits.h"
#include "platform/filesystem.h"
#include "platform/listing.h"
#include "platform/path_text.h"
#include "platform/replace_check.h"
#include "platform/replace_in_place.h"
#include "platform/utf16_win32.h"

namespace quorvane::platform {

namespace {

using win32::filePath;
using win32::narrow;
using win32::widen;

FaultHook g_faultHook = nullptr;

FailureKind kindOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return FailureKind::fileNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return FailureKind::unauthorizedAccess;
    default:
      return FailureKind::ioError;
  }
}

Failure failure(DWORD error, std::string action, std::string_view path, std::string origin) {
  return {kindOf(error), std::move(action), std::string(path), win32::failureReason(error, path), std::move(origin)};
}

// Asks the test hook whether this step should fail; fills `f` when it should. The native
// path is the path text itself, except for the temporary file of a replacement.
bool injected(std::string_view step, std::string_view native, std::string_view path, const char* origin, Failure& f) {
  std::string reason;
  if (!g_faultHook || !g_faultHook(step, native, &reason)) return false;
  f = {FailureKind::ioError, std::string(step), std::string(path), reason, origin};
  return true;
}

// A NUL inside a path text would cut the UTF-16 path short and name another file.
bool validName(std::string_view path) { return !path.empty() && path.find('\0') == std::string_view::npos; }

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { close(); }
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  void reset(HANDLE h) {
    close();
    h_ = h;
  }
  HANDLE get() const { return h_; }
  // Closes now; false when closing reported an error (a late write error, for one).
  bool close() {
    const bool closed = h_ == INVALID_HANDLE_VALUE || CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE h_;
};

bool writeAll(HANDLE h, const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(h, data, chunk, &written, nullptr)) return false;
    data += written;
    size -= written;
  }
  return true;
}

// The folder part of a path text, separator included; empty for a bare name.
std::wstring folderOf(const std::wstring& path) {
  const std::size_t sep = path.find_last_of(L"\\/:");
  return sep == std::wstring::npos ? std::wstring() : path.substr(0, sep + 1);
}

// What "*" + extension matches: a name, long or short, that ends with it in any letter case.
bool endsWithNoCase(const wchar_t* name, const std::wstring& extension) {
  const std::size_t size = std::wcslen(name);
  return size >= extension.size() &&
         CompareStringOrdinal(name + size - extension.size(), static_cast<int>(extension.size()), extension.c_str(),
                              static_cast<int>(extension.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

// Lists with FindFirstFileW, so "*.car" matches as Windows matches it, short names included,
// and the names come in the system's own order. Asked for the backups too, it lists every
// name and matches them itself as the system would.
Result<std::vector<std::string>> listEntries(std::string_view path, Want want, std::string_view extension, const char* origin,
                                      std::vector<std::string>* backups) {
  Failure f;
  if (injected("opendir", path, path, origin, f)) return f;
  if (!validName(path)) return failure(ERROR_INVALID_NAME, "list", path, origin);
  std::wstring search = widen(path);
  if (search.back() != L'\\' && search.back() != L'/') search += L'\\';
  search += L'*';
  const std::wstring wideExtension = widen(extension);
  if (want == Want::files && !backups) search += wideExtension;

  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileW(filePath(search).c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // No match in an existing directory is an empty listing, not a failure.
    const DWORD attributes = GetFileAttributesW(filePath(path).c_str());
    if (error == ERROR_FILE_NOT_FOUND && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return std::vector<std::string>{};
    return failure(error, "list", path, origin);
  }
  std::vector<std::string> names;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool directory = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (backups && !endsWithNoCase(entry.cFileName, wideExtension) &&
        !endsWithNoCase(entry.cAlternateFileName, wideExtension)) {
      if (name.starts_with(L".qv-") && isReplacementBackup(narrow(name))) backups->push_back(narrow(name));
      continue;
    }
    if (directory == (want == Want::directories)) names.push_back(narrow(name));
  } while (FindNextFileW(find, &entry));
  const DWORD error = GetLastError();
  FindClose(find);
  if (error != ERROR_NO_MORE_FILES) return failure(error, "list", path, origin);
  return names;
}


void setFaultHook(FaultHook hook) { g_faultHook = hook; }

bool isDirectory(std::string_view path) {
  if (!validName(path)) return false;
  const DWORD attributes = GetFileAttributesW(filePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void closeFileHandle(std::intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

Result<InputFile> InputFile::open(std::string_view path, std::uint64_t largest) {
  const char* origin = __func__;
  Failure f;
  if (injected("open", path, path, origin, f)) return f;
  if (!validName(path)) return failure(ERROR_INVALID_NAME, "open", path, origin);
  // Others may read the file meanwhile, as a text reader on Windows allows.
  const HANDLE h = CreateFileW(filePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return failure(GetLastError(), "open", path, origin);
  InputFile file(std::string(path), reinterpret_cast<std::intptr_t>(h));
  // A device (CON, CONIN$, COM1) or a pipe would wait for input: only disk files are read.
  if (GetFileType(h) != FILE_TYPE_DISK) return notARegularFile(path, origin);
  LARGE_INTEGER size;
  if (!GetFileSizeEx(h, &size)) return failure(GetLastError(), "open", path, origin);
  if (static_cast<std::uint64_t>(size.QuadPart) > largest) return tooLargeToRead(path, origin, largest);
  file.largest_ = largest;
  return file;
}

Result<std::size_t> InputFile::read(char* buffer, std::size_t size) {
  const char* origin = __func__;
  Failure f;
  if (injected("read", path_, path_, origin, f)) return f;
  DWORD got = 0;
  const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, want, &got, nullptr))
    return failure(GetLastError(), "read", path_, origin);
  bytesRead_ += got;
  if (bytesRead_ > largest_) return tooLargeToRead(path_, origin, largest_);
  return static_cast<std::size_t>(got);
}

namespace {

// Creates `native` (it must not exist) with `attributes`, writes `bytes`, flushes and
// closes it. On failure it is gone.
Status writeTemporary(const std::string& native, std::string_view bytes, std::string_view path, DWORD attributes) {
  const char* origin = __func__;
  const std::wstring wide = filePath(native);
  Failure f;
  Handle file(INVALID_HANDLE_VALUE);
  const auto fail = [&](const char* action) -> Status {
    const DWORD error = GetLastError();
    file.close();
    DeleteFileW(wide.c_str());
    return failure(error, action, path, origin);
  };
  const auto dropInjected = [&]() -> Status {
    file.close();
    DeleteFileW(wide.c_str());
    return f;
  };
  if (injected("create", native, path, origin, f)) return f;
  file.reset(CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr));
  if (!file.ok()) return fail("create");
  if (injected("write", native, path, origin, f)) return dropInjected();
  if (!writeAll(file.get(), bytes.data(), bytes.size())) return fail("write");
  if (injected("fsync", native, path, origin, f)) return dropInjected();
  if (!FlushFileBuffers(file.get())) return fail("write");
  if (!file.close()) return fail("write");
  return Done{};
}

// Whether a rename would part the file from what its name stands for: other hard links to
// it, or a symbolic link in its place that the new file would replace.
bool needsInPlace(const std::wstring& target, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
  Handle h(CreateFileW(filePath(target).c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  return h.ok() && GetFileInformationByHandle(h.get(), &info) && info.nNumberOfLinks > 1;
}

}  // namespace

Status replaceFile(std::string_view path, std::string_view bytes, Replacement kind) {
  const char* origin = __func__;
  if (!validName(path)) return failure(ERROR_INVALID_NAME, "replace", path, origin);
  const std::wstring target = widen(path);
  // The replacement keeps what the target's attributes say about it; a read-only target or
  // a directory is refused before anything is written, as opening it for writing would be.
  DWORD keep = FILE_ATTRIBUTE_NORMAL;
  const DWORD attributes = GetFileAttributesW(filePath(target).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
      return failure(ERROR_ACCESS_DENIED, "replace", path, origin);
    keep = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (keep == 0) keep = FILE_ATTRIBUTE_NORMAL;
  }
  const std::string folder = narrow(folderOf(target));
  const std::string base = narrow(target.substr(folderOf(target).size()));
  if (attributes != INVALID_FILE_ATTRIBUTES && kind == Replacement::SameFile && needsInPlace(target, attributes))
    return replaceInPlace(folder, base, narrow(target), bytes, path);

  const std::wstring temp = folderOf(target) + widen(temporaryNameFor(base));
  const std::string tempText = narrow(temp);
  DeleteFileW(filePath(temp).c_str());
  if (Status written = writeTemporary(tempText, bytes, path, keep); !written) return written;
  Failure f;
  if (injected("rename", tempText, path, origin, f)) {
    DeleteFileW(filePath(temp).c_str());
    return f;
  }
  // One rename on the same volume: the target is the old file or the new one, never a mix.
  const bool renamed = win32::retryWhileHeld(path, [&] {
    return MoveFileExW(filePath(temp).c_str(), filePath(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  });
  if (!renamed) {
    const DWORD error = GetLastError();
    DeleteFileW(filePath(temp).c_str());
    return failure(error, "replace", path, origin);
  }
  return Done{};
}

namespace steps {

Status createSynced(const std::string& native, std::string_view bytes, std::string_view path) {
  return writeTemporary(native, bytes, path, FILE_ATTRIBUTE_NORMAL);
}

Status renameDurably(const std::string& from, const std::string& to, std::string_view path) {
  Failure f;
  if (injected("rename", from, path, "replaceFile", f)) return f;
  const bool renamed = win32::retryWhileHeld(to, [&] {
    return MoveFileExW(filePath(from).c_str(), filePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  });
  if (!renamed) return failure(GetLastError(), "replace", path, __func__);
  return Done{};
}

Status overwrite(const std::string& native, std::string_view bytes, std::string_view path) {
  const char* origin = __func__;
  Failure f;
  if (injected("rewrite", native, path, origin, f)) return f;
  Handle file(INVALID_HANDLE_VALUE);
  win32::retryWhileHeld(native, [&] {
    file.reset(CreateFileW(filePath(native).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.ok();
  });
  if (!file.ok()) return failure(GetLastError(), "write", path, origin);
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return notARegularFile(path, origin);
  if (!writeAll(file.get(), bytes.data(), bytes.size())) return failure(GetLastError(), "write", path, origin);
  if (injected("truncate", native, path, origin, f)) return f;
  if (!SetEndOfFile(file.get()) || !FlushFileBuffers(file.get())) return failure(GetLastError(), "write", path, origin);
  if (!file.close()) return failure(GetLastError(), "write", path, origin);
  return Done{};
}

void removeFile(const std::string& native) { DeleteFileW(filePath(native).c_str()); }

// DeleteFileW has no durable form to wait for; MoveFileEx's renames were written through.
void syncLater(const std::string&) {}

std::vector<std::string> entryNames(const std::string& nativeDir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileW(filePath(widen(nativeDir) + L"*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do names.push_back(narrow(entry.cFileName));
  while (FindNextFileW(find, &entry));
  FindClose(find);
  return names;
}

std::string nativeDirectory(std::string_view path) {
  return pathtext::endsWithSeparator(path) ? std::string(path) : pathtext::asFolder(path);
}

}  // namespace steps

Status probeExclusive(std::string_view path) {
  const char* origin = __func__;
  Failure f;
  if (injected("open", path, path, origin, f)) return f;
  if (!validName(path)) return failure(ERROR_INVALID_NAME, "open", path, origin);
  // Read and write access, no sharing: fails for a read-only file, a directory and a file
  // that another program holds open. The read-only attribute is tested first because Wine
  // run as root grants the write access all the same.
  const DWORD attributes = GetFileAttributesW(filePath(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    return failure(ERROR_ACCESS_DENIED, "open", path, origin);
  Handle file(CreateFileW(filePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.ok()) return failure(GetLastError(), "open", path, origin);
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return notARegularFile(path, origin);
  return Done{};
}

Status checkFolderWritable(std::string_view folder) {
  const char* origin = __func__;
  if (!validName(folder)) return Done{};
  std::string probe(folder);
  if (probe.back() != '\\' && probe.back() != '/') probe.push_back('\\');
  // Creating a file is the one test that asks exactly what a replacement will do. It never
  // outlives its handle, and a name like a temporary's would be cleared as one.
  probe +=
      temporaryNameFor("probe " + std::to_string(GetCurrentProcessId()) + " " + std::to_string(GetCurrentThreadId()));
  DWORD error = ERROR_SUCCESS;
  if (Failure f; injected("probe", probe, folder, origin, f)) {
    error = ERROR_ACCESS_DENIED;
  } else {
    Handle h(CreateFileW(filePath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!h.ok()) error = GetLastError();
  }
  if (error != ERROR_ACCESS_DENIED && error != ERROR_WRITE_PROTECT) return Done{};  // a missing folder is the command's
  return Failure{FailureKind::protectedFolder, "write in", std::string(folder),
                 win32::protectedFolderReason(error, folder), origin};
}

Status checkFileReplaceable(std::string_view path, Replacement) {
  const char* origin = __func__;
  if (!validName(path)) return Done{};
  const auto refused = [&](std::string reason) -> Status {
    return Failure{FailureKind::notReplaceable, "replace", std::string(path), std::move(reason), origin};
  };
  const DWORD attributes = GetFileAttributesW(filePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Done{};
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return refused("a folder of that name is in its place");
  // As replaceFile refuses it, whatever the access Wine run as root would grant.
  if (attributes & FILE_ATTRIBUTE_READONLY) return refused(win32::failureReason(ERROR_ACCESS_DENIED, path));
  // The access a rename over the file, or its deletion, asks for, sharing all else.
  const bool free = win32::retryWhileHeld(path, [&] {
    Handle h(CreateFileW(filePath(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr));
    return h.ok();
  });
  if (free) return Done{};
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Done{};
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return refused(win32::heldOpenReason(path));
  return refused(win32::failureReason(error, path));
}

std::size_t fileNameLength(std::string_view name) { return widen(name).size(); }

bool sameFile(std::string_view a, std::string_view b) {
  if (!validName(a) || !validName(b)) return false;
  const auto identify = [](std::string_view path, BY_HANDLE_FILE_INFORMATION& info) {
    Handle h(CreateFileW(filePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return h.ok() && GetFileInformationByHandle(h.get(), &info);
  };
  BY_HANDLE_FILE_INFORMATION ia, ib;
  if (!identify(a, ia) || !identify(b, ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
         ia.nFileIndexLow == ib.nFileIndexLow;
}

}  // namespace quorvane::platform
