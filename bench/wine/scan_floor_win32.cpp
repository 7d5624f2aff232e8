// The least start-up must do on disk under Windows, as fast as plain Win32 does it: the
// class, model and team folders listed, each car file opened, read once and closed, the
// team folders shared out over as many threads as the process has processors; then the
// locations and their layouts listed, shared out the same way. No trace, tree or log.
//
//   quorvane_scan_floor INSTALL_DIR [THREADS]
//
// Ends with status 0 when it read at least one car file.
#include <windows.h>

#include <atomic>
#include <cwchar>
#include <string>
#include <vector>

namespace {

const wchar_t* const kClasses[] = {L"GT", L"NGT", L"24H"};

bool isDot(const wchar_t* name) { return !std::wcscmp(name, L".") || !std::wcscmp(name, L".."); }

// Calls `each(entry)` for the entries of `dir` that match `pattern`.
template <typename Each>
void list(const std::wstring& dir, const wchar_t* pattern, Each each) {
  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileExW((dir + L"\\" + pattern).c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                       nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (!isDot(entry.cFileName)) each(entry);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
}

std::vector<std::wstring> subfolders(const std::wstring& dir) {
  std::vector<std::wstring> out;
  list(dir, L"*", [&](const WIN32_FIND_DATAW& e) {
    if (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) out.push_back(dir + L"\\" + e.cFileName);
  });
  return out;
}

struct Work {
  Work(const std::vector<std::wstring>& dirs, bool cars) : dirs(&dirs), cars(cars) {}
  const std::vector<std::wstring>* dirs;
  bool cars;  // read the car files of each; else list each one's subfolders
  std::atomic<std::size_t> next{0}, read{0};
};

void readCars(Work& w, const std::wstring& team) {
  static thread_local char buffer[64 * 1024];
  list(team, L"*.car", [&](const WIN32_FIND_DATAW& e) {
    if (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return;
    const HANDLE file = CreateFileW((team + L"\\" + e.cFileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD got = 0;
    ReadFile(file, buffer, sizeof buffer, &got, nullptr);
    CloseHandle(file);
    ++w.read;
  });
}

DWORD WINAPI share(void* arg) {
  Work& w = *static_cast<Work*>(arg);
  for (std::size_t i; (i = w.next.fetch_add(1)) < w.dirs->size();) {
    if (w.cars)
      readCars(w, (*w.dirs)[i]);
    else
      subfolders((*w.dirs)[i]);
  }
  return 0;
}

void shareOut(Work& w, unsigned threads) {
  std::vector<HANDLE> helpers;
  for (unsigned t = 1; t < threads; ++t)
    if (HANDLE h = CreateThread(nullptr, 0, share, &w, 0, nullptr)) helpers.push_back(h);
  share(&w);
  for (HANDLE h : helpers) {
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
  }
}

unsigned processors() {
  DWORD_PTR mine = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &mine, &system) || !mine) return 1;
  unsigned n = 0;
  for (; mine; mine &= mine - 1) ++n;
  return n;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 3) return 2;
  const unsigned threads = argc == 3 ? static_cast<unsigned>(std::wcstoul(argv[2], nullptr, 10)) : processors();
  const std::wstring gameData = std::wstring(argv[1]) + L"\\GameData";
  std::vector<std::wstring> teams;
  for (const wchar_t* c : kClasses)
    for (const std::wstring& model : subfolders(gameData + L"\\Teams\\" + c))
      for (std::wstring& team : subfolders(model)) teams.push_back(std::move(team));
  Work cars(teams, true);
  shareOut(cars, threads ? threads : 1);
  const std::vector<std::wstring> locations = subfolders(gameData + L"\\Locations");
  Work layouts(locations, false);
  shareOut(layouts, threads ? threads : 1);
  return cars.read > 0 ? 0 : 1;
}
