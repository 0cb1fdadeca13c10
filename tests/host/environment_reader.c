/* A library that reads the environment through every route the test-switch
 * check lists, as a shipped file that grew such a switch would: the check
 * run on it must name each import. Built twice: linked as the shipped files
 * are (msvcrt.dll), and with LV_UCRT against the universal C runtime, whose
 * import library alone offers _dupenv_s and _wdupenv_s. It is only read,
 * never loaded. */
#include <stdlib.h>
#include <windows.h>

/* The narrow block's function, which UNICODE turns into the wide one. */
#undef GetEnvironmentStrings

__declspec(dllexport) int ReadSwitches(void) {
  int found = 0;
  found += getenv("LV_SWITCH") != NULL;
  found += _wgetenv(L"LV_SWITCH") != NULL;
#ifdef LV_UCRT
  char* narrow = NULL;
  wchar_t* wide = NULL;
  size_t size = 0;
  if (_dupenv_s(&narrow, &size, "LV_SWITCH") == 0 && narrow) {
    found++;
    free(narrow);
  }
  if (_wdupenv_s(&wide, &size, L"LV_SWITCH") == 0 && wide) {
    found++;
    free(wide);
  }
#else
  found += _environ != NULL;
  found += _wenviron != NULL;
  LPCH block = GetEnvironmentStrings();
  if (block) FreeEnvironmentStringsA(block);
  LPWCH wide_block = GetEnvironmentStringsW();
  if (wide_block) FreeEnvironmentStringsW(wide_block);
  wchar_t value[16];
  found += GetEnvironmentVariableW(L"LV_SWITCH", value, 16) != 0;
  found += ExpandEnvironmentStringsW(L"%LV_SWITCH%", value, 16) != 0;
  found += RegisterWindowMessageW(L"LV_SWITCH") != 0;
#endif
  return found;
}
