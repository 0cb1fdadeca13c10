#include "host/text_search.h"

namespace {

// Only ASCII letters fold, whatever the C library's locale says.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

const char* FindNoCase(const char* text, const char* pattern) {
  if (!text || !pattern) return nullptr;
  if (!*pattern) return text;
  for (; *text; ++text) {
    const char* t = text;
    const char* p = pattern;
    while (*t && *p && Upper(*t) == Upper(*p)) ++t, ++p;
    if (!*p) return text;
    if (!*t) return nullptr;  // the rest of text is shorter than the pattern
  }
  return nullptr;
}
