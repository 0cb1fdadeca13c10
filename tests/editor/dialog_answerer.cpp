#include "dialog_answerer.h"

#include <gtest/gtest.h>

#include <map>

#include "editor/2_controls/system_button.h"
#include "editor/2_controls/text_entry.h"
#include "editor/3_dialogs/popup_dialog.h"
#include "twsdk/ui/core/text_conversion.h"

namespace editor_test {

namespace {

constexpr DWORD kWaitMs = 10000;
constexpr DWORD kPollMs = 10;

// A shown toolkit window of this process with this title. Tests of other
// processes show theirs on the same desktop.
HWND FindOwnWindow(const std::wstring& title) {
  for (HWND w = FindWindowExW(nullptr, nullptr, L"TWWINDOW", title.c_str()); w;
       w = FindWindowExW(nullptr, w, L"TWWINDOW", title.c_str())) {
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(w)) return w;
  }
  return nullptr;
}

template <class Condition>
bool WaitFor(Condition condition) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start >= kWaitMs) return false;
    Sleep(kPollMs);
  }
  return true;
}

// The text of a window of the UI thread, asked through its own message
// loop (which is running: the window is modal). On a loaded machine that
// loop can be busy for seconds (the dialog's first paint): the answer is
// waited for as long as a dialog is, not given up as "hung".
std::string WindowText(HWND window) {
  wchar_t text[256] = L"";
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kWaitMs, &copied))
    return std::string();
  return twsdk::ui::to_utf8(std::wstring(text, size_t(copied)));
}

}  // namespace

DialogAnswerer::DialogAnswerer(std::vector<DialogStep> steps) : steps_(std::move(steps)) {
  thread_ = std::thread([this] { Run(); });
}

DialogAnswerer::~DialogAnswerer() { Done(); }

void DialogAnswerer::Run() {
  for (size_t i = 0; i < steps_.size(); ++i) {
    const DialogStep& step = steps_[i];
    const std::wstring title = twsdk::ui::to_utf16(step.title);
    HWND window = nullptr;
    const bool shown = WaitFor([&] { return (window = FindOwnWindow(title)) != nullptr; });
    std::string failure;
    if (!shown)
      failure = "never showed";
    else if (!Answer(step, window))
      failure = "could not be answered " + std::to_string(step.answer);
    else if (!WaitFor([&] { return !IsWindow(window) || !IsWindowVisible(window); }))
      failure = "stayed open after the answer";
    if (failure.empty()) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    failures_.push_back("dialog \"" + step.title + "\" (step " + std::to_string(i + 1) + ") " + failure);
    // The code under test is not where the steps expect it: the later steps
    // are not waited for.
    if (!shown) {
      for (size_t j = i + 1; j < steps_.size(); ++j)
        failures_.push_back("dialog \"" + steps_[j].title + "\" (step " + std::to_string(j + 1) + ") not reached");
      return;
    }
  }
}

bool DialogAnswerer::Answer(const DialogStep& step, HWND window) {
  // The window was built before it was shown, and what is read here does
  // not change while it is open.
  // Any toolkit window of buttons and at most one entry: the message box,
  // the name entry, the save-preset dialog.
  auto* dialog = dynamic_cast<TWWindow*>(TWObject::FromWindow(window));
  if (!dialog) return false;
  DialogSeen seen;
  seen.title = step.title;
  std::map<int, HWND> buttons;
  LVTextControl* entry = nullptr;
  for (TWObject* child : dialog->children) {
    if (auto* button = dynamic_cast<LVSystemButton*>(child)) {
      buttons[button->id] = button->hwnd;
      if (button->id >= 0 && size_t(button->id) >= seen.buttons.size()) seen.buttons.resize(size_t(button->id) + 1);
      if (button->id >= 0) seen.buttons[size_t(button->id)] = button->label;
    }
    if (auto* control = dynamic_cast<LVTextControl*>(child)) entry = control;
  }
  if (auto* popup = dynamic_cast<LVPopupDialog*>(dialog)) seen.message = popup->message;
  if (entry) seen.entry = WindowText(entry->hwnd);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.push_back(seen);
  }
  const auto button = buttons.find(step.answer);
  if (button == buttons.end()) {
    PostMessageW(window, WM_CLOSE, 0, 0);  // never left open
    return false;
  }
  if (step.text) {
    if (!entry) {
      PostMessageW(window, WM_CLOSE, 0, 0);
      return false;
    }
    // Typed over the whole entry, a character at a time, as the keyboard
    // delivers them; an empty text only deletes what was there.
    PostMessageW(entry->hwnd, EM_SETSEL, 0, -1);
    PostMessageW(entry->hwnd, WM_CHAR, VK_BACK, 1);
    for (wchar_t unit : twsdk::ui::to_utf16(*step.text)) PostMessageW(entry->hwnd, WM_CHAR, unit, 1);
  }
  PostMessageW(button->second, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(button->second, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  return true;
}

void DialogAnswerer::Done() {
  if (joined_) return;
  joined_ = true;
  thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& failure : failures_) ADD_FAILURE() << failure;
}

std::vector<DialogSeen> DialogAnswerer::Seen() {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

}  // namespace editor_test
