/* A library that reaches the environment's readers by name through
 * GetProcAddress, importing none of them, as a shipped file that grew such
 * a switch might: the test-switch check run on it must name each reader
 * from the text of its name. One name is held wide, as in a table of wide
 * names, and narrowed before the look-up. It is only read, never loaded. */
#include <windows.h>

typedef DWORD(WINAPI* VariableReader)(LPCWSTR name, LPWSTR value, DWORD size);
typedef char*(__cdecl* RuntimeReader)(const char* name);
typedef DWORD(WINAPI* ShellExpander)(LPCWSTR text, LPWSTR out, DWORD size);
typedef LONG(WINAPI* NativeReader)(void* environment, const WCHAR* name, SIZE_T length, WCHAR* value,
                                   SIZE_T size, SIZE_T* needed);

static FARPROC Find(const wchar_t* library, const char* name) {
  HMODULE module = LoadLibraryW(library);
  return module ? GetProcAddress(module, name) : NULL;
}

__declspec(dllexport) int ReadSwitchesByName(void) {
  int found = 0;
  wchar_t value[16];
  VariableReader variable = (VariableReader)(void*)Find(L"kernel32.dll", "GetEnvironmentVariableW");
  if (variable) found += variable(L"LV_SWITCH", value, 16) != 0;
  RuntimeReader runtime = (RuntimeReader)(void*)Find(L"msvcrt.dll", "getenv");
  if (runtime) found += runtime("LV_SWITCH") != NULL;
  ShellExpander shell = (ShellExpander)(void*)Find(L"shlwapi.dll", "SHExpandEnvironmentStringsW");
  if (shell) found += shell(L"%LV_SWITCH%", value, 16) != 0;
  char narrow[64];
  if (WideCharToMultiByte(CP_ACP, 0, L"RtlQueryEnvironmentVariable", -1, narrow, sizeof narrow, NULL, NULL)) {
    NativeReader native = (NativeReader)(void*)Find(L"ntdll.dll", narrow);
    SIZE_T needed = 0;
    if (native) found += native(NULL, L"LV_SWITCH", 9, value, 16, &needed) == 0;
  }
  return found;
}
