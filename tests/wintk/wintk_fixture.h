// Helpers of the toolkit's tests: GDI+ started as the host starts it,
// message pumping, a watchdog that turns a hang into a fast failure, and
// small recording objects.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fxhost/host_gdiplus.h"
#include "wintk/dispatch.h"
#include "wintk/tw_object.h"

namespace wintk_test {

// Dispatches this thread's messages for about `ms` milliseconds.
inline void Pump(int ms = 30) {
  const DWORD end = GetTickCount() + DWORD(ms);
  MSG msg;
  do {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (GetTickCount() >= end) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  } while (GetTickCount() < end);
}

// Ends the process with a message when a blocking call does not come back
// in time, instead of leaving ctest to wait for its own time-out.
class Watchdog {
 public:
  explicit Watchdog(const char* what, int seconds = 10) : what_(what) {
    thread_ = std::thread([this, seconds] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!done_cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
        std::fprintf(stderr, "watchdog: '%s' did not return within %d s\n", what_, seconds);
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
      }
    });
  }
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    thread_.join();
  }

 private:
  const char* what_;
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread thread_;
};

// Runs `action` once from a thread timer after `ms` milliseconds; modal
// loops (RunModal, menus, shell dialogs) dispatch thread timers.
class ThreadTimer {
 public:
  using Action = void (*)(void* context);
  ThreadTimer(int ms, Action action, void* context) {
    current() = this;
    action_ = action;
    context_ = context;
    id_ = SetTimer(nullptr, 0, UINT(ms), &Fire);
  }
  ~ThreadTimer() {
    if (id_) KillTimer(nullptr, id_);
    current() = nullptr;
  }
  bool fired() const { return fired_; }

 private:
  static ThreadTimer*& current() {
    static ThreadTimer* timer = nullptr;
    return timer;
  }
  static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
    ThreadTimer* self = current();
    if (!self || self->id_ != id) return;
    KillTimer(nullptr, id);
    self->id_ = 0;
    self->fired_ = true;
    self->action_(self->context_);
  }
  Action action_ = nullptr;
  void* context_ = nullptr;
  UINT_PTR id_ = 0;
  bool fired_ = false;
};

// Every test of the toolkit runs with GDI+ started as the host starts it.
class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fxhost::StartHostGdiplus()); }
};

// An object without a native window whose geometry is plain fields: box
// layout and tree tests need no window.
class FakeObject : public TWObject {
 public:
  FakeObject(TWObject* parent, TWSize size = {}) : TWObject(parent), size_(size) {}
  TWPoint GetPosition() override { return position_; }
  void SetPosition(TWPoint p) override { position_ = p; }
  TWSize GetClientSize() override { return size_; }
  void SetClientSize(TWSize s) override { size_ = s; }

 private:
  TWPoint position_;
  TWSize size_;
};

// Records the handler calls that reach it.
struct Recorder {
  std::vector<std::string> calls;
  void Add(const std::string& call) { calls.push_back(call); }
  std::string Joined() const {
    std::string all;
    for (const std::string& c : calls) all += (all.empty() ? "" : " ") + c;
    return all;
  }
};

// A panel that records every handler call by name (and mouse code).
class RecordingPanel : public TWPanel {
 public:
  RecordingPanel(TWObject* parent, Recorder* recorder, TWPoint p = {0, 0}, TWSize s = {100, 60})
      : TWPanel(parent, p, s), recorder_(recorder) {}
  void OnFirstActivate() override { recorder_->Add("first-activate"); }
  void OnSetFocus() override { recorder_->Add("set-focus"); }
  void OnKillFocus() override { recorder_->Add("kill-focus"); }
  void OnPaint() override { recorder_->Add("paint"); }
  bool OnChar(int c) override {
    recorder_->Add("char:" + std::to_string(c));
    return acceptChars;
  }
  void OnCaptureChanged() override { recorder_->Add("capture-changed"); }
  void OnMouse(int code) override { recorder_->Add("mouse:" + std::to_string(code)); }
  void OnSize() override { recorder_->Add("size"); }
  void OnDestroy() override { recorder_->Add("destroy"); }
  void OnKeyHook(TWKeyEvent& e) override {
    recorder_->Add("hook:" + std::to_string(e.code) + "=" + std::to_string(e.value));
    if (swallow) e.pass = false;
  }
  bool acceptChars = true;
  bool swallow = false;

 private:
  Recorder* recorder_;
};

}  // namespace wintk_test
