#include "fxhost/dialog_closer.h"

#include "fxhost/window_input.h"

namespace fxhost {

namespace {

constexpr int kMessageTextId = 0xFFFF;  // the static control of a message box

BOOL CALLBACK FindText(HWND child, LPARAM out) {
  if (GetDlgCtrlID(child) != kMessageTextId) return TRUE;
  wchar_t text[2048] = L"";
  GetWindowTextW(child, text, int(sizeof text / sizeof text[0]));
  *reinterpret_cast<std::wstring*>(out) = text;
  return FALSE;
}

struct Search {
  const std::wstring* title;
  const wchar_t* class_name;
  HWND found;
};

// Only this process's boxes: other programs (tests running side by side)
// may show boxes with the same title.
BOOL CALLBACK FindBox(HWND window, LPARAM out) {
  Search& search = *reinterpret_cast<Search*>(out);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  wchar_t class_name[64] = L"", title[256] = L"";
  GetClassNameW(window, class_name, 64);
  // Read without a message, which a thread busy elsewhere (a plug-in
  // setting up under its splash) would not answer.
  InternalGetWindowText(window, title, 256);
  if ((search.class_name && std::wstring(class_name) != search.class_name) || *search.title != title) return TRUE;
  search.found = window;
  return FALSE;
}

}  // namespace

HWND FindShownWindow(const std::wstring& title, const wchar_t* class_name) {
  Search search{&title, class_name, nullptr};
  EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

DialogCloser::DialogCloser(const std::wstring& title, WPARAM command, const wchar_t* class_name)
    : title_(title), command_(command), class_name_(class_name), thread_([this] { Watch(); }) {}

DialogCloser::DialogCloser(const std::wstring& title, const std::wstring& button)
    : title_(title), button_(button), class_name_(nullptr), thread_([this] { Watch(); }) {}

DialogCloser::~DialogCloser() {
  stop_ = true;
  thread_.join();
}

std::vector<std::wstring> DialogCloser::closed() {
  std::lock_guard<std::mutex> lock(mutex_);
  return closed_;
}

void DialogCloser::Watch() {
  constexpr DWORD kPressAgainMs = 2000;
  HWND last = nullptr;  // a box is counted once, however long it takes to go
  DWORD pressed_at = 0;
  while (!stop_) {
    HWND box = FindShownWindow(title_, class_name_);
    if (box) {
      const bool first = box != last;
      if (first) {
        std::wstring text;
        EnumChildWindows(box, &FindText, reinterpret_cast<LPARAM>(&text));
        std::lock_guard<std::mutex> lock(mutex_);
        closed_.push_back(text);
      }
      last = box;
      if (first) pressed_at = 0;
      if (button_.empty()) {
        PostMessageW(box, WM_COMMAND, command_, 0);
      } else if ((!pressed_at || GetTickCount() - pressed_at >= kPressAgainMs) && IsWindowEnabled(box)) {
        // Pressed once: a second click queued behind a question the first
        // one raised would raise it again.
        if (PressButton(box, button_)) pressed_at = GetTickCount() | 1;
      }
    } else {
      last = nullptr;
    }
    Sleep(20);
  }
}

}  // namespace fxhost
