// A stranger's DLL for the test of where quorvane.exe loads DLLs from (run.sh): copied
// beside the program under a system DLL's name, it leaves "<its name>.loaded" beside itself
// whenever a process loads it. `touch` lets rundll32 load it on purpose, to show it does.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t mark[MAX_PATH + 8];
  const DWORD n = GetModuleFileNameW(self, mark, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return TRUE;
  lstrcpyW(mark + n, L".loaded");
  const HANDLE h = CreateFileW(mark, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return TRUE;
}

extern "C" __declspec(dllexport) void CALLBACK touch(HWND, HINSTANCE, LPSTR, int) {}
