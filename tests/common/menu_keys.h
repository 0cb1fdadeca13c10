// Driving a popup menu under Wine with keys, as a user who types ahead
// does, without a late window-system event ending it first. Shared by the
// window tests of every toolkit.
#pragma once

#include <windows.h>

#include <vector>

namespace lv_test {

// Reads every message and window-system event this thread has been sent,
// after a round trip to the X server, so that none of them reaches a menu
// opened next. (The pointer ends where it was; place it afterwards.)
//
// Under Wine a thread learns of focus changes from the X server, and reads
// those events only when its queue runs empty (or after a couple of hundred
// messages, timer messages counting a hundred each). A dialog answered as
// soon as it showed took the focus and gave it back before its events were
// read; its "focus out" of the window below then comes in later, when that
// window is the foreground one again, and Wine answers it by sending the
// window WM_CANCELMODE, which ends a menu the window has open. Moving the
// pointer makes that round trip (Wine grabs the X pointer to warp it, and
// the grab's answer comes after the events of every request sent before
// it); the queue, emptied again, then has them read while no menu is open.
inline void ReadPendingEvents() {
  const auto drain = [] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  };
  drain();
  POINT at{};
  GetCursorPos(&at);
  SetCursorPos(at.x > 0 ? at.x - 1 : at.x + 1, at.y);
  SetCursorPos(at.x, at.y);
  drain();
}

// Walks the popup menu opened next with keys, as a user who types ahead
// does: the keys (down and up) wait in this thread's queue for the owner
// window, and the menu's loop reads them before it ever waits, so before it
// reads the window system's events again. `Finish`, once the menu has
// ended, says whether it read them all and takes any it left from the
// queue: a menu cancelled early (Wine's WM_CANCELMODE on a late "focus
// out") must not leave them to the next menu, which would walk to another
// item (one that asks a question nobody answers hangs the test).
//
// (Posting the keys to the menu's own window once its loop first waits,
// WM_ENTERIDLE, was tried: that wait is where Wine reads the X events,
// and under load a late focus event ended the menu there before any key.)
class MenuKeys {
 public:
  MenuKeys(HWND owner, const std::vector<UINT>& keys) : owner_(owner) {
    for (UINT key : keys) {
      PostMessageW(owner_, WM_KEYDOWN, key, 1);
      PostMessageW(owner_, WM_KEYUP, key, 0xC0000001);
    }
  }
  ~MenuKeys() { Finish(); }
  MenuKeys(const MenuKeys&) = delete;
  MenuKeys& operator=(const MenuKeys&) = delete;

  // True when the menu read every key press. (The release of the key that
  // ended it is left behind by design, and taken without counting.)
  bool Finish() {
    MSG msg;
    while (PeekMessageW(&msg, owner_, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
      if (msg.message != WM_KEYUP && msg.message != WM_SYSKEYUP) allRead_ = false;
    return allRead_;
  }

 private:
  HWND owner_;
  bool allRead_ = true;
};

}  // namespace lv_test
