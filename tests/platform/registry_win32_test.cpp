// The installation lookup on Windows: the value is put in place by the system's own reg.exe,
// in the 32-bit view as the simulator's installer writes it, and read back through the API.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/installation_choice.h"
#include "platform/registry.h"
#include "support/chosen_installation.h"

namespace quorvane::platform {
namespace {

const std::wstring kKey = L"\"HKLM\\SOFTWARE\\SBDT AB\\GTR\"";

// Runs reg.exe from the system folder (never a program of that name in the current folder)
// and returns its exit status.
DWORD reg(const std::wstring& arguments) {
  wchar_t system[MAX_PATH];
  const UINT n = GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring program = std::wstring(system, n) + L"\\reg.exe";
  std::wstring commandLine = L"reg.exe " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return static_cast<DWORD>(-1);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = static_cast<DWORD>(-1);
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}

void setValue(const std::wstring& type, const std::wstring& data, const wchar_t* view = L"/reg:32") {
  ASSERT_EQ(reg(L"add " + kKey + L" /v InstallDir /t " + type + L" /d " + data + L" /f " + view), 0u);
}

void removeKey() {
  reg(L"delete \"HKLM\\SOFTWARE\\SBDT AB\" /f /reg:32");
  reg(L"delete \"HKLM\\SOFTWARE\\SBDT AB\" /f /reg:64");
}

// One test, in order: the key is one per machine and CTest runs tests side by side.
TEST(Win32Registry, InstallDirAsRegWritesItInThe32BitView) {
  removeKey();
  EXPECT_EQ(readInstallDir(), std::nullopt) << "no key";

  ASSERT_EQ(reg(L"add " + kKey + L" /f /reg:32"), 0u);
  EXPECT_EQ(readInstallDir(), std::nullopt) << "a key without the value";

  setValue(L"REG_SZ", L"\"C:\\Games\\GTR\"");
  EXPECT_EQ(readInstallDir(), "C:\\Games\\GTR");

  setValue(L"REG_SZ", L"\"D:\\Spiele\\\u00C5TR Edition\\\\\"");  // a trailing backslash stays
  EXPECT_EQ(readInstallDir(), "D:\\Spiele\\\xC3\x85TR Edition\\");

  setValue(L"REG_SZ", L"\"\"");
  EXPECT_EQ(readInstallDir(), "") << "the empty text is found, not absent";

  setValue(L"REG_EXPAND_SZ", L"\"%SystemDrive%\\GTR\"");
  EXPECT_EQ(readInstallDir(), "%SystemDrive%\\GTR") << "taken as stored";

  setValue(L"REG_DWORD", L"7");
  EXPECT_EQ(readInstallDir(), std::nullopt) << "a value that is not text";

  // The 64-bit view is not where a 32-bit installer's key is.
  removeKey();
  setValue(L"REG_SZ", L"\"C:\\Wrong view\"", L"/reg:64");
  EXPECT_EQ(readInstallDir(), std::nullopt) << "only in the 64-bit view";
  setValue(L"REG_SZ", L"\"C:\\Right view\"");
  EXPECT_EQ(readInstallDir(), "C:\\Right view") << "in both views";

  removeKey();
  EXPECT_EQ(readInstallDir(), std::nullopt) << "removed while running";

  // Both views are offered to choose from, one directory once; a chosen view is followed.
  setValue(L"REG_SZ", L"\"C:\\GTR\"");
  setValue(L"REG_SZ", L"\"D:\\GTR mods\"", L"/reg:64");
  const std::vector<FoundInstallation> found = listInstallations();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].choice, (InstallationChoice{InstallationChoice::Kind::registryView, "32-bit"}));
  EXPECT_EQ(found[0].installDir, "C:\\GTR");
  EXPECT_EQ(found[0].foundIn, "HKEY_LOCAL_MACHINE\\SOFTWARE\\SBDT AB\\GTR (32-bit view)");
  EXPECT_EQ(found[1].choice, (InstallationChoice{InstallationChoice::Kind::registryView, "64-bit"}));
  EXPECT_EQ(found[1].installDir, "D:\\GTR mods");
  EXPECT_EQ(found[1].foundIn, "HKEY_LOCAL_MACHINE\\SOFTWARE\\SBDT AB\\GTR (64-bit view)");
  {
    testing::ForgetsChoice reset;
    ASSERT_TRUE(chooseInstallation(found[1].choice));
    const InstallationSearch search = searchInstallation();
    EXPECT_EQ(search.installDir, "D:\\GTR mods");
    EXPECT_EQ(search.foundIn, found[1].foundIn);
  }
  EXPECT_EQ(readInstallDir(), "C:\\GTR") << "forgotten";
  setValue(L"REG_SZ", L"\"C:\\GTR\"", L"/reg:64");
  EXPECT_EQ(listInstallations().size(), 1u) << "the same directory in both views";
  removeKey();
  EXPECT_TRUE(listInstallations().empty());
}

}  // namespace
}  // namespace quorvane::platform
