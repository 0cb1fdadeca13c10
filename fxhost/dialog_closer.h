// Presses OK on this process's message boxes with a given title while it is
// alive: a thread looks for the window every few milliseconds, records its text and
// closes it. For tests and tools that drive code which may show a message
// (the crash message titled "Debug") without anyone to answer it. It can
// answer other modal windows the same way (the flare editor takes IDOK and
// IDCANCEL as its buttons' commands).
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fxhost {

// This process's shown top-level window with this title and, unless
// `class_name` is null, this window class; null when there is none. Any
// thread may ask, whatever the window's thread is doing.
HWND FindShownWindow(const std::wstring& title, const wchar_t* class_name);

class DialogCloser {
 public:
  // Message boxes (class "#32770") answered with IDOK by default.
  explicit DialogCloser(const std::wstring& title, WPARAM command = IDOK, const wchar_t* class_name = L"#32770");
  ~DialogCloser();
  DialogCloser(const DialogCloser&) = delete;
  DialogCloser& operator=(const DialogCloser&) = delete;

  // Texts of the boxes closed so far.
  std::vector<std::wstring> closed();

 private:
  void Watch();
  std::wstring title_;
  WPARAM command_;
  const wchar_t* class_name_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::wstring> closed_;
  std::thread thread_;
};

}  // namespace fxhost
