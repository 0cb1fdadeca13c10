// Presses OK on this process's message boxes with a given title while it is
// alive: a thread looks for the window every few milliseconds, records its text and
// closes it. For tests and tools that drive code which may show a message
// (the crash message titled "Debug") without anyone to answer it. It can
// answer the plug-in's own windows too, by pressing one of their buttons
// (found by the name its window carries) as a user would.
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
  // Any shown window with this title, answered by a click on its button
  // named `button` (once per window while it is enabled; again after a
  // while if it is still there).
  DialogCloser(const std::wstring& title, const std::wstring& button);
  ~DialogCloser();
  DialogCloser(const DialogCloser&) = delete;
  DialogCloser& operator=(const DialogCloser&) = delete;

  // Texts of the boxes closed so far.
  std::vector<std::wstring> closed();

 private:
  void Watch();
  std::wstring title_;
  WPARAM command_ = 0;
  std::wstring button_;  // empty: command_ is posted
  const wchar_t* class_name_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::wstring> closed_;
  std::thread thread_;
};

}  // namespace fxhost
