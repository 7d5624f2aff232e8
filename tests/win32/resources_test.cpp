// What quorvane.exe carries besides its code; the test program links the same resources.
#include <windows.h>
// after windows.h, which they need
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane_version.h"

namespace {

std::wstring versionValue(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  DWORD ignored = 0;
  std::vector<char> block(GetFileVersionInfoSizeW(self, &ignored));
  if (block.empty() || !GetFileVersionInfoW(self, 0, static_cast<DWORD>(block.size()), block.data())) return {};
  void* value = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) return {};
  return static_cast<const wchar_t*>(value);
}

TEST(Resources, TheVersionIsTheProjects) {
  EXPECT_EQ(versionValue(L"ProductVersion"), L"" QUORVANE_VERSION);
  EXPECT_EQ(versionValue(L"FileVersion"), L"" QUORVANE_VERSION);
  EXPECT_EQ(versionValue(L"OriginalFilename"), L"quorvane.exe");
}

TEST(Resources, TheIconComesInTheSizesTheShellAsksFor) {
  for (int size : {16, 32, 48, 256}) {
    HICON icon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, size);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

TEST(Resources, TheManifestBringsCommonControlsSix) {
  // The version 6 library is the one in the side-by-side store, not the system folder's
  // (Wine's reports version 5 all the same, so its place is what tells).
  HMODULE controls = GetModuleHandleW(L"comctl32.dll");
  ASSERT_NE(controls, nullptr);
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(controls, path, MAX_PATH);
  std::wstring place(path);
  CharLowerW(place.data());
  EXPECT_NE(place.find(L"\\winsxs\\amd64_microsoft.windows.common-controls_6595b64144ccf1df_6."), std::wstring::npos)
      << testing::PrintToString(std::wstring(path));
}

}  // namespace

namespace {

TEST(Resources, TheManifestMakesTheProgramAwareOfEachMonitorsDpi) {
  // Version 2 where the system has it (Windows 10 from 1703); Wine 8 gives version 1.
  EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

}  // namespace
