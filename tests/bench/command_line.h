// The command line of a program that starts another with the rest of its
// own: the arguments are handed on exactly as Windows holds them, never
// split and quoted again.
#pragma once

namespace lv_test {

// The command line after its first argument (a program name, quoted or
// not) and the blanks that follow it.
inline const wchar_t* SkipFirstArgument(const wchar_t* line) {
  if (*line == L'"') {
    ++line;
    while (*line && *line != L'"') ++line;
    if (*line) ++line;
  } else {
    while (*line && *line != L' ' && *line != L'\t') ++line;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

}  // namespace lv_test
