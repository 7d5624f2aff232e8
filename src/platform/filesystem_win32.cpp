// The file operations on Windows: Win32 calls on UTF-16 paths, so names are matched, listed
// and shared exactly as the system does it for the simulator itself.
#include <windows.h>

#include <algorithm>

#include "platform/file_limits.h"
#include "platform/filesystem.h"
#include "platform/utf16_win32.h"

namespace quorvane::platform {

namespace {

using win32::narrow;
using win32::widen;

FaultHook g_faultHook = nullptr;

std::string kindOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: return "FileNotFound";
    case ERROR_ACCESS_DENIED: case ERROR_WRITE_PROTECT: return "UnauthorizedAccess";
    default: return "IOError";
  }
}

Failure failure(DWORD error, std::string action, std::string_view path, std::string origin) {
  return {kindOf(error), std::move(action), std::string(path), win32::systemMessage(error), std::move(origin)};
}

// Asks the test hook whether this step should fail; fills `f` when it should. The native
// path is the path text itself, except for the temporary file of a replacement.
bool injected(std::string_view step, std::string_view native, std::string_view path, const char* origin,
              Failure& f) {
  std::string reason;
  if (!g_faultHook || !g_faultHook(step, native, &reason)) return false;
  f = {"IOError", std::string(step), std::string(path), reason, origin};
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

enum class Want { Directories, Files };

// Lists with FindFirstFileW, so "*.car" matches as Windows matches it, short names included,
// and the names come in the system's own order.
Result<std::vector<std::string>> list(std::string_view path, Want want, std::string_view extension,
                                      const char* origin) {
  Failure f;
  if (injected("opendir", path, path, origin, f)) return f;
  if (!validName(path)) return failure(ERROR_INVALID_NAME, "list", path, origin);
  std::wstring search = widen(path);
  if (search.back() != L'\\' && search.back() != L'/') search += L'\\';
  search += L'*';
  if (want == Want::Files) search += widen(extension);

  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileW(search.c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // No match in an existing directory is an empty listing, not a failure.
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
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
    if (directory == (want == Want::Directories)) names.push_back(narrow(name));
  } while (FindNextFileW(find, &entry));
  const DWORD error = GetLastError();
  FindClose(find);
  if (error != ERROR_NO_MORE_FILES) return failure(error, "list", path, origin);
  return names;
}

}  // namespace

void setFaultHook(FaultHook hook) { g_faultHook = hook; }

bool isDirectory(std::string_view path) {
  if (!validName(path)) return false;
  const DWORD attributes = GetFileAttributesW(widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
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
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
    path_ = std::move(other.path_);
    handle_ = other.handle_;
    bytesRead_ = other.bytesRead_;
    other.handle_ = -1;
  }
  return *this;
}
InputFile::~InputFile() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

Result<InputFile> InputFile::open(std::string_view path) {
  const char* origin = "InputFile::open";
  Failure f;
  if (injected("open", path, path, origin, f)) return f;
  if (!validName(path)) return failure(ERROR_INVALID_NAME, "open", path, origin);
  // Others may read the file meanwhile, as a text reader on Windows allows.
  const HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return failure(GetLastError(), "open", path, origin);
  InputFile file(std::string(path), reinterpret_cast<std::intptr_t>(h));
  // A device (CON, CONIN$, COM1) or a pipe would wait for input: only disk files are read.
  if (GetFileType(h) != FILE_TYPE_DISK) return notARegularFile(path, origin);
  LARGE_INTEGER size;
  if (!GetFileSizeEx(h, &size)) return failure(GetLastError(), "open", path, origin);
  if (static_cast<std::uint64_t>(size.QuadPart) > kLargestReadableFile) return tooLargeToRead(path, origin);
  return file;
}

Result<std::size_t> InputFile::read(char* buffer, std::size_t size) {
  const char* origin = "InputFile::read";
  Failure f;
  if (injected("read", path_, path_, origin, f)) return f;
  DWORD got = 0;
  const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, want, &got, nullptr))
    return failure(GetLastError(), "read", path_, origin);
  bytesRead_ += got;
  if (bytesRead_ > kLargestReadableFile) return tooLargeToRead(path_, origin);
  return static_cast<std::size_t>(got);
}

Status replaceFile(std::string_view path, std::string_view bytes) {
  const char* origin = "replaceFile";
  if (!validName(path)) return failure(ERROR_INVALID_NAME, "replace", path, origin);
  const std::wstring target = widen(path);
  // The replacement keeps what the target's attributes say about it; a read-only target or
  // a directory is refused before anything is written, as opening it for writing would be.
  DWORD keep = FILE_ATTRIBUTE_NORMAL;
  if (const DWORD attributes = GetFileAttributesW(target.c_str()); attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
      return failure(ERROR_ACCESS_DENIED, "replace", path, origin);
    keep = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (keep == 0) keep = FILE_ATTRIBUTE_NORMAL;
  }
  const std::wstring temp =
      folderOf(target) + widen(temporaryNameFor(narrow(target.substr(folderOf(target).size()))));
  const std::string tempText = narrow(temp);

  Failure f;
  Handle file(INVALID_HANDLE_VALUE);
  // Every failure closes and removes the temporary; the target is not touched before the rename.
  const auto fail = [&](const char* action) -> Status {
    const DWORD error = GetLastError();
    file.close();
    DeleteFileW(temp.c_str());
    return failure(error, action, path, origin);
  };
  const auto injectedFault = [&]() -> Status {
    file.close();
    DeleteFileW(temp.c_str());
    return f;
  };
  DeleteFileW(temp.c_str());
  if (injected("create", tempText, path, origin, f)) return f;
  file.reset(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, keep, nullptr));
  if (!file.ok()) return fail("create");
  if (injected("write", tempText, path, origin, f)) return injectedFault();
  if (!writeAll(file.get(), bytes.data(), bytes.size())) return fail("write");
  if (injected("fsync", tempText, path, origin, f)) return injectedFault();
  if (!FlushFileBuffers(file.get())) return fail("write");
  if (!file.close()) return fail("write");
  if (injected("rename", tempText, path, origin, f)) return injectedFault();
  // One rename on the same volume: the target is the old file or the new one, never a mix.
  if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return fail("replace");
  return Done{};
}

Status probeExclusive(std::string_view path) {
  const char* origin = "probeExclusive";
  Failure f;
  if (injected("open", path, path, origin, f)) return f;
  if (!validName(path)) return failure(ERROR_INVALID_NAME, "open", path, origin);
  // Read and write access, no sharing: fails for a read-only file, a directory and a file
  // that another program holds open. The read-only attribute is tested first because Wine
  // run as root grants the write access all the same.
  const DWORD attributes = GetFileAttributesW(widen(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    return failure(ERROR_ACCESS_DENIED, "open", path, origin);
  Handle file(CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.ok()) return failure(GetLastError(), "open", path, origin);
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return notARegularFile(path, origin);
  return Done{};
}

std::size_t fileNameLength(std::string_view name) { return widen(name).size(); }

bool sameFile(std::string_view a, std::string_view b) {
  if (!validName(a) || !validName(b)) return false;
  const auto identify = [](std::string_view path, BY_HANDLE_FILE_INFORMATION& info) {
    Handle h(CreateFileW(widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return h.ok() && GetFileInformationByHandle(h.get(), &info);
  };
  BY_HANDLE_FILE_INFORMATION ia, ib;
  if (!identify(a, ia) || !identify(b, ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
         ia.nFileIndexLow == ib.nFileIndexLow;
}

}  // namespace quorvane::platform
