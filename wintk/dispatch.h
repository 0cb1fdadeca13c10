// Messages to objects: the three window procedures hand every message of a
// toolkit window to DispatchToolkitMessage, which offers input to the key
// hooks first and then calls the object's virtual handlers, lays out its
// sizer on resize, tracks the mouse entering and leaving, keeps `pressed`
// and reports mouse messages to the object's mouse handler.
#pragma once

#include <windows.h>

#include <vector>

class TWObject;

// Event codes of OnMouse and OnKeyHook: a mouse message minus 0x200, and
// these, which share numbers with the X-button messages.
enum TWEventCode : int {
  kTWMouseMove = 0,
  kTWLeftDown = 1,
  kTWLeftUp = 2,
  kTWLeftDoubleClick = 3,
  kTWRightDown = 4,
  kTWRightUp = 5,
  kTWWheel = 10,
  kTWMouseEnter = 11,  // also WM_XBUTTONDOWN
  kTWMouseLeave = 12,  // also WM_XBUTTONUP
  kTWKeyDown = 13,     // also WM_XBUTTONDBLCLK
  kTWCharacter = 14,   // also WM_MOUSEHWHEEL
  kTWKeyUp = 15,
};

// What a key hook sees. Clearing `pass` swallows the message.
struct TWKeyEvent {
  TWObject* target;  // the object whose window received the message
  int code;          // TWEventCode
  int value;         // key code, character, or the mouse value
  bool pass;
};

// Windows that see all input first, newest first; disabled windows (those
// under a modal dialog) are skipped. An object's destructor removes it.
extern std::vector<TWObject*> KeyHookWindows;
// Takes `window` out of KeyHookWindows (nothing when it is not there). A
// hook whose own destructor may fault calls it first thing, since a fault
// skips the base destructor that would (see TWObject::LeaveParent).
void RemoveKeyHook(TWObject* window);

// 0 handled, 1 not handled, anything else a message result.
LRESULT DispatchToolkitMessage(TWObject* object, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT CALLBACK PanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK WindowWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TextControlWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
