// Starting quorvane.exe again as administrator: the window's seam, and the system's prompt
// itself, which Wine runs without asking.
#include "win32/elevation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace quorvane::win32::testing {
namespace {

namespace fs = std::filesystem;

// The running test program's path. The copied length excludes the terminator, so the string is
// built from exactly n characters. Its folder is also where the second test looks for
// lock_counter.exe.
std::wstring self() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, n);
}

std::wstring g_program, g_parameters;
bool g_starts = true;
// Takes the place of the real start: it keeps what it was asked to run, hands back no process, so
// there is no handle to close, and answers with g_starts.
bool recordStart(const std::wstring& program, const std::wstring& parameters, HANDLE* process) {
  g_program = program, g_parameters = parameters;
  if (process) *process = nullptr;
  return g_starts;
}

TEST(Elevation, TheProgramItselfStartsAgainAndOnlyThenTheWindowCloses) {
  for (const bool starts : {true, false}) {
    g_starts = starts;
    // Cleared on each pass, or the path recorded in the first would satisfy the second.
    g_program.clear();
    int closed = 0;
    SystemElevation elevation([&] { ++closed; }, recordStart);
    EXPECT_EQ(elevation.restartAsAdministrator(), starts);
    EXPECT_EQ(g_program, self());
    EXPECT_EQ(g_parameters, L"");
    EXPECT_EQ(closed, starts ? 1 : 0);
  }
}

// The real prompt, on a program of the tests' own that leaves what it did in a file.
TEST(Elevation, TheSystemStartsAProgramAsAdministrator) {
  quorvane::testing::TempDir tmp;
  fs::create_directory(tmp.path() / "GameData");
  quorvane::testing::writeBytes(tmp.path() / "counter", "0\n");
  quorvane::testing::writeBytes(tmp.path() / "start", "");
  const std::wstring counter = fs::path(self()).parent_path() / L"lock_counter.exe";
  const std::wstring folder = tmp.path().wstring();
  HANDLE process = nullptr;
  // Each path is quoted, since the temporary folder's name may hold spaces.
  ASSERT_TRUE(startElevated(counter,
                            L"\"" + folder + L"\\GameData\" \"" + folder + L"\\counter\" 1 \"" + folder +
                                L"\\ready\" \"" + folder + L"\\start\"",
                            &process));
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForSingleObject(process, 60000), WAIT_OBJECT_0);
  // Starts as a failure, so an exit code that could not be read does not pass for 0.
  DWORD status = 1;
  GetExitCodeProcess(process, &status);
  CloseHandle(process);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(quorvane::testing::readBytes(tmp.path() / "counter"), "1\n");
}

}  // namespace
}  // namespace quorvane::win32::testing
