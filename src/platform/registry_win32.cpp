#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cwchar>
#include <vector>

#include "platform/installation_choice.h"
#include "platform/registry.h"
#include "platform/registry_system.h"

namespace quorvane::platform {
namespace {

class KeyHandle {
 public:
  KeyHandle() = default;
  ~KeyHandle() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  HKEY* out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

std::optional<std::string> toUtf8(const wchar_t* text, std::size_t length) {
  if (length == 0) return std::string();
  const int units = static_cast<int>(length);
  // Lone surrogates become U+FFFD, as in the Wine prefix reader.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::nullopt;
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, units, out.data(), bytes, nullptr, nullptr);
  return out;
}

// `view`: KEY_WOW64_32KEY or KEY_WOW64_64KEY.
std::optional<std::string> readInstallDirNow(REGSAM view) {
  KeyHandle key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\SBDT AB\\GTR", 0, KEY_QUERY_VALUE | view, key.out()) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  // REG_SZ or REG_EXPAND_SZ, taken as stored (not expanded); any other type is absent.
  const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  std::vector<wchar_t> buffer;
  for (int attempt = 0; attempt < 4; ++attempt) {  // the value may grow between the calls
    DWORD size = 0;
    if (RegGetValueW(key.get(), nullptr, L"InstallDir", flags, nullptr, nullptr, &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    buffer.assign(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    const LSTATUS status = RegGetValueW(key.get(), nullptr, L"InstallDir", flags, nullptr, buffer.data(), &size);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return std::nullopt;
    // RegGetValueW terminates the string; the text ends at its first NUL.
    const std::size_t units = wcsnlen(buffer.data(), size / sizeof(wchar_t));
    return toUtf8(buffer.data(), units);
  }
  return std::nullopt;
}

std::string keyIn(const std::string& view) { return "HKEY_LOCAL_MACHINE\\SOFTWARE\\SBDT AB\\GTR (" + view + " view)"; }

REGSAM flagOf(const std::string& view) { return view == kView64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY; }

}  // namespace

InstallationSearch searchInstallationNow() {
  InstallationSearch search;
  // The simulator is a 32-bit program: its key lives in the 32-bit view on 64-bit Windows.
  std::string view = kView32;
  if (const std::optional<InstallationChoice> chosen = choiceInUse()) {
    const Result<std::string> file = choiceFile();
    if (file) search.searched.push_back(file.value());
    if (chosen->kind == InstallationChoice::Kind::folder) {
      search.installDir = chosen->where;
      search.foundIn = file ? file.value() : std::string();
      return search;
    }
    view = chosen->where;
  }
  search.searched.push_back(keyIn(view));
  search.installDir = readInstallDirNow(flagOf(view));
  if (search.installDir) search.foundIn = keyIn(view);
  return search;
}

std::vector<FoundInstallation> listInstallations() {
  std::vector<FoundInstallation> found;
  for (const char* view : {kView32, kView64}) {
    std::optional<std::string> dir = readInstallDirNow(flagOf(view));
    // On 32-bit Windows both views are one; elsewhere one installer may have written both.
    if (!dir || (!found.empty() && found.front().installDir == *dir)) continue;
    found.push_back({{InstallationChoice::Kind::registryView, view}, std::move(*dir), keyIn(view)});
  }
  return found;
}

}  // namespace quorvane::platform
