// Presses OK on this process's message boxes with a given title while it is
// alive: a thread looks for the window every few milliseconds, records its text and
// closes it. For tests and tools that drive code which may show a message
// (the crash message titled "Debug") without anyone to answer it.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fxhost {

class DialogCloser {
 public:
  explicit DialogCloser(const std::wstring& title);
  ~DialogCloser();
  DialogCloser(const DialogCloser&) = delete;
  DialogCloser& operator=(const DialogCloser&) = delete;

  // Texts of the boxes closed so far.
  std::vector<std::wstring> closed();

 private:
  void Watch();
  std::wstring title_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::wstring> closed_;
  std::thread thread_;
};

}  // namespace fxhost
