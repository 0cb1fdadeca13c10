/*
 * Runs `fxhost about`: it loads the plug-in into a SimHost and times global set-up while a
 * SplashWatch thread looks for the splash, then sends the About command. While About's modal loop
 * runs, a thread timer calls OnTick, which talks to AboutCommand only through g_watch. OnTick
 * waits for the About window to settle, then either pictures it and right-clicks it, or presses
 * "More Info" and later pictures System Info and closes it. After the command returns,
 * AboutCommand turns g_watch into messages and the exit status. g_watch must be reset and given
 * its options before the timer starts.
 */
#include "fxhost/about_command.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "fxhost/dialog_closer.h"
#include "fxhost/plugin_session.h"
#include "fxhost/sim_host.h"
#include "fxhost/window_picture.h"

namespace fxhost {

const char kAboutUsage[] =
    "       fxhost about [--more-info] [--screenshot OUT.png] [--render-engine]\n"
    "  about     send the About command; the About window is closed by a right\n"
    "            click, or with --more-info its \"More Info\" is pressed and the\n"
    "            System Info window closed by its frame; --screenshot saves the\n"
    "            last window's picture; --render-engine poses as a host without\n"
    "            a user interface (global set-up then shows no splash)\n";

namespace {

constexpr wchar_t kAboutTitle[] = L"Lumivane About";
constexpr wchar_t kSystemInfoTitle[] = L"System Info";
constexpr wchar_t kSplashTitle[] = L"Lumivane";
constexpr wchar_t kToolkitWindowClass[] = L"TWWINDOW";
constexpr UINT kTickMs = 20;
constexpr DWORD kSettleMs = 400;  // a window paints before its picture is taken

struct Options {
  bool more_info = false;
  bool render_engine = false;
  std::string screenshot;
};

// Returns an empty string on success, or the message for the first bad option. "--screenshot" with
// nothing after it counts as incomplete.
std::string ParseOptions(const std::vector<std::string>& args, Options* o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--more-info") {
      o->more_info = true;
    } else if (a == "--render-engine") {
      o->render_engine = true;
    } else if (a == "--screenshot" && i + 1 < args.size()) {
      o->screenshot = args[++i];
    } else {
      return "unknown or incomplete option '" + a + "'";
    }
  }
  return "";
}

// A left press and release at the client point (x, y) of `window`.
void Click(HWND window, int x, int y) {
  // Posted rather than sent, so the call returns at once and the window handles the clicks in its
  // own loop.
  const LPARAM at = MAKELPARAM(x, y);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(window, WM_LBUTTONUP, 0, at);
}

// Runs from a thread timer inside the About window's modal loop.
struct Watch {
  // Points at AboutCommand's local Options and is set before the timer starts.
  const Options* options = nullptr;
  // Zero means the window has not been seen yet; the same holds for the other tick fields.
  DWORD about_seen_at = 0;
  bool about_answered = false;
  DWORD more_info_at = 0;     // when "More Info" was pressed
  DWORD info_seen_at = 0;     // when System Info showed
  bool info_closed = false;
  bool pictured = false;
  bool picture_failed = false;
};
// Global because a thread timer's callback gets no context pointer.
Watch g_watch;

void Picture(HWND window) {
  Watch& w = g_watch;
  // Only the first picture is taken. With --more-info, the About window is never pictured, so the
  // picture is of System Info.
  if (w.options->screenshot.empty() || w.pictured) return;
  w.pictured = true;
  w.picture_failed = !SaveWindowPicture(window, w.options->screenshot);
}

// A timer set with no window is dispatched by whatever message loop this thread runs, here About's
// modal loop, every kTickMs.
void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
  Watch& w = g_watch;
  const DWORD now = GetTickCount();
  if (!w.about_answered) {
    HWND about = FindShownWindow(kAboutTitle, kToolkitWindowClass);
    if (!about) return;
    if (!w.about_seen_at) w.about_seen_at = now;
    // Unsigned tick subtraction survives wrap-around. For example, a window seen at 1000 is still
    // settling at 1300, since 300 is less than 400.
    if (now - w.about_seen_at < kSettleMs) return;
    w.about_answered = true;
    if (w.options->more_info) {
      // The button is the About window's one child.
      HWND button = FindWindowExW(about, nullptr, nullptr, nullptr);
      w.more_info_at = now;
      // If there is no child, nothing is pressed; System Info then never shows and AboutCommand
      // reports it.
      if (button) Click(button, 5, 5);
    } else {
      Picture(about);
      const LPARAM at = MAKELPARAM(320, 100);
      PostMessageW(about, WM_RBUTTONDOWN, MK_RBUTTON, at);
      PostMessageW(about, WM_RBUTTONUP, 0, at);
    }
    return;
  }
  // From here on, only the --more-info path has work left: finding System Info once and closing
  // it.
  if (!w.options->more_info || w.info_closed) return;
  HWND info = FindShownWindow(kSystemInfoTitle, kToolkitWindowClass);
  if (!info) return;
  if (!w.info_seen_at) w.info_seen_at = now;
  if (now - w.info_seen_at < kSettleMs) return;
  Picture(info);
  PostMessageW(info, WM_CLOSE, 0, 0);
  w.info_closed = true;
}

// Watches for the splash while global set-up runs (it gets no messages, so
// a thread looks for it).
class SplashWatch {
 public:
  // The thread starts in the constructor and polls every millisecond, since a window that shows
  // only during set-up may be gone before any later check.
  SplashWatch()
      : thread_([this] {
          while (!stop_) {
            if (FindShownWindow(kSplashTitle, kToolkitWindowClass)) seen_ = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  ~SplashWatch() { Stop(); }
  // Safe to call twice: after the first join, the thread is no longer joinable, so the
  // destructor's call only returns seen_.
  bool Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return seen_;
  }

 private:
  // Declared before thread_, so both flags are built before the thread starts reading them.
  std::atomic<bool> stop_{false};
  std::atomic<bool> seen_{false};
  std::thread thread_;
};

}  // namespace

int AboutCommand(const PluginFiles& plugin, const std::vector<std::string>& args) {
  Options o;
  const std::string usage_error = ParseOptions(args, &o);
  if (!usage_error.empty()) return Fail(usage_error, 2);

  SimHost host;
  // Set before loading, so that the plug-in sees the no-interface host from its first call.
  host.suite_state().render_engine = o.render_engine;
  std::string error = LoadPlugin(host, plugin);
  if (!error.empty()) return Fail(error);
  SplashWatch splash;
  const auto started = std::chrono::steady_clock::now();
  // Only the set-up call itself is timed.
  PF_Err err = host.Call(PF_Cmd_GLOBAL_SETUP);
  const double setup_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  const bool splash_seen = splash.Stop();
  std::printf("global set-up took %.0f ms; %s\n", setup_ms, splash_seen ? "the splash showed" : "no splash showed");
  if (err) error = "global set-up failed (error " + std::to_string(err) + ")";

  int failures = 0;
  if (error.empty()) {
    // Reset for each run; `o` outlives the timer, which is killed before AboutCommand returns.
    g_watch = Watch{};
    g_watch.options = &o;
    const UINT_PTR timer = SetTimer(nullptr, 0, kTickMs, &OnTick);
    err = host.Call(PF_Cmd_ABOUT);
    // Killed straight after About returns, so OnTick never runs outside the command.
    KillTimer(nullptr, timer);
    const Watch& w = g_watch;
    // Only the first problem is reported, in this order.
    if (err)
      error = "the About command failed (error " + std::to_string(err) + ")";
    else if (!w.about_seen_at)
      error = "the window \"Lumivane About\" did not show";
    else if (o.more_info && !w.info_seen_at)
      error = "the window \"System Info\" did not show";
    else if (w.picture_failed)
      error = "cannot save the picture to " + o.screenshot;
    // These reports are printed even when an error follows.
    if (w.about_seen_at) std::printf("the About window showed and closed\n");
    if (w.info_seen_at)
      std::printf("System Info showed %lu ms after \"More Info\" was pressed\n",
                  static_cast<unsigned long>(w.info_seen_at - w.more_info_at));
    if (error.empty() && w.pictured) std::printf("wrote %s\n", o.screenshot.c_str());
  }
  if (!error.empty()) failures += Fail(error);
  // The plug-in is finished whenever it was loaded, even after a failure.
  failures += FinishPlugin(host);
  return failures ? 1 : 0;
}

}  // namespace fxhost
