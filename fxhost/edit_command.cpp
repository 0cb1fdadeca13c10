#include "fxhost/edit_command.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fxhost/dialog_closer.h"
#include "fxhost/window_input.h"
#include "fxhost/window_picture.h"
#include "fxhost/plugin_session.h"
#include "fxhost/render_command.h"
#include "fxhost/sim_comp.h"
#include "fxhost/sim_host.h"
#include "host/effect_params.h"
#include "twsdk/ui/core/text_conversion.h"

namespace fxhost {

const char kEditUsage[] =
    "       fxhost edit [--preset FILE.lvp] [--presets DIR] [--screenshot OUT.png] [--close-after MS]\n"
    "                   [--color-pick R,G,B|cancel|fail]\n"
    "                   [--open save-preset|texture|color|preferences] [--save-preset NAME]\n"
    "                   [--background FILE.png] [--occluder FILE.png[,3d,Z]]...\n"
    "  edit      open the flare editor from the \"Flare Setup\" button as a user\n"
    "            would; --screenshot saves the editor window's picture and closes\n"
    "            it, --close-after closes it (cancel) after MS milliseconds;\n"
    "            --color-pick is what the host's colour picker answers (a colour\n"
    "            of three 0..1 channels, the user's cancel, or a failure);\n"
    "            --open opens that dialog of the editor with the pointer and\n"
    "            the keyboard as a user does (texture: on the first element of\n"
    "            the flare, which --preset gives, shaped by a texture), whose\n"
    "            picture --screenshot then takes; the dialog is closed by its frame;\n"
    "            --save-preset opens \"Save Preset\" so, types NAME and presses OK:\n"
    "            the editor saves its flare in the folder the dialog chose first;\n"
    "            --presets makes DIR the presets folder in the preferences file\n"
    "            the host writes before it loads the plug-in; a picture waits\n"
    "            until the window's picture stays the same (thumbnails drawn);\n"
    "            --background is the preview's background layer (\"Show BG\"),\n"
    "            --occluder a foreground layer over it, as for render\n";

namespace {

constexpr wchar_t kEditorTitle[] = L"Lumivane Options";
constexpr UINT kTickMs = 50;
constexpr DWORD kSettleMs = 400;       // the window paints before its picture is taken
constexpr DWORD kCloseRetryMs = 2000;  // a close that is not obeyed is asked for again
constexpr DWORD kStableMs = 600;       // a picture that stays the same this long is finished
constexpr DWORD kLookEveryMs = 150;    // how often the picture is compared
constexpr DWORD kPictureWaitMs = 8000;  // longest wait for a finished picture (the browser's thumbnails)

// "File", the first item of the editor's menu bar, which lies at (10, 0) of
// its client area.
constexpr POINT kFileMenu{20, 8};
// The name entry of "Save Preset", in its client area.
constexpr POINT kSaveNameEntry{190, 320};
// The global colour's swatch in the stack panel, the one swatch of its size.
constexpr SIZE kGlobalSwatch{35, 21};

bool ChooseFromFileMenu(HWND editor, std::vector<UINT> keys) {
  keys.push_back(VK_RETURN);
  return ClickAt(editor, kFileMenu, keys);
}

struct SizeSearch {
  SIZE size;
  HWND found;
};
BOOL CALLBACK FindSized(HWND child, LPARAM out) {
  auto& search = *reinterpret_cast<SizeSearch*>(out);
  RECT r{};
  if (!IsWindowVisible(child) || !GetClientRect(child, &r) || r.right != search.size.cx ||
      r.bottom != search.size.cy)
    return TRUE;
  search.found = child;
  return FALSE;
}

bool PressGlobalSwatch(HWND editor) {
  SizeSearch search{kGlobalSwatch, nullptr};
  EnumChildWindows(editor, &FindSized, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return false;
  PostClick(search.found, 5, 5);
  return true;
}

// Down selects the first element (the keyboard's shortcut, through the
// editor's loop); the next tick presses its "Texture Image" control.
bool PressElementTexture(HWND editor, int step) {
  if (step == 0) {
    PostMessageW(editor, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(editor, WM_KEYUP, VK_DOWN, 0xC0000001);
    return false;
  }
  return PressButton(editor, L"Texture Image");
}

// The dialogs --open reaches, how a user reaches them, and their window
// titles. `open` is asked on ticks after the editor settled until it says
// it has pressed (step counts the asks).
struct OpenableDialog {
  const char* name;
  const wchar_t* title;
  bool (*open)(HWND editor, int step);
};
constexpr OpenableDialog kOpenable[] = {
    {"save-preset", L"Save Preset", [](HWND e, int) { return ChooseFromFileMenu(e, {VK_DOWN}); }},
    {"texture", L"Texture Browser", &PressElementTexture},
    {"color", L"Color", [](HWND e, int) { return PressGlobalSwatch(e); }},
    {"preferences", L"Preferences", [](HWND e, int) { return ChooseFromFileMenu(e, {VK_DOWN, VK_DOWN}); }},
};

struct Options {
  std::string preset, presets, screenshot;
  std::string save_as;  // --save-preset: the name typed into "Save Preset"
  const OpenableDialog* open = nullptr;
  long close_after = -1;  // milliseconds; -1: the user closes it
  SimHost::SuiteState::ColorPicker picker;
  PictureOptions pictures;
};

// "R,G,B" (channels 0..1), "cancel" (the user's cancel) or "fail".
bool ParsePickerAnswer(const std::string& v, SimHost::SuiteState::ColorPicker* picker) {
  if (v == "cancel") {
    picker->result = PF_Interrupt_CANCEL;
    return true;
  }
  if (v == "fail") {
    picker->result = PF_Err_INTERNAL_STRUCT_DAMAGED;
    return true;
  }
  float r = 0, g = 0, b = 0;
  char rest = 0;
  if (std::sscanf(v.c_str(), "%f,%f,%f%c", &r, &g, &b, &rest) != 3) return false;
  picker->result = PF_Err_NONE;
  picker->picked = {1.0f, r, g, b};
  return true;
}

std::string ParseOptions(const std::vector<std::string>& args, Options* o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool picture = a == "--background" || a == "--occluder";
    if (a != "--preset" && a != "--presets" && a != "--screenshot" && a != "--close-after" && a != "--color-pick" &&
        a != "--open" && a != "--save-preset" && !picture)
      return "unknown option '" + a + "'";
    if (i + 1 >= args.size()) return "option '" + a + "' needs a value";
    const std::string& v = args[++i];
    std::string error;
    if (TakePictureOption(a, v, &o->pictures, &error)) {
      if (!error.empty()) return error;
    } else if (a == "--preset") {
      o->preset = v;
    } else if (a == "--presets") {
      // The presets setting holds 511 bytes at most.
      if (v.empty() || v.size() > 511) return "--presets wants a folder of at most 511 bytes";
      o->presets = v;
    } else if (a == "--screenshot") {
      o->screenshot = v;
    } else if (a == "--open") {
      for (const OpenableDialog& d : kOpenable)
        if (v == d.name) o->open = &d;
      if (!o->open) return "--open wants save-preset, texture, color or preferences";
    } else if (a == "--save-preset") {
      if (v.empty()) return "--save-preset wants a name";
      o->save_as = v;
    } else if (a == "--color-pick") {
      if (!ParsePickerAnswer(v, &o->picker)) return "--color-pick wants R,G,B, cancel or fail";
    } else {
      char* end = nullptr;
      const long ms = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || ms < 0 || ms > 3600000) return "--close-after wants milliseconds";
      o->close_after = ms;
    }
  }
  if (!o->save_as.empty()) {
    if (o->open && o->open != &kOpenable[0]) return "--save-preset answers \"Save Preset\", not another --open";
    o->open = &kOpenable[0];
  }
  return "";
}

// The preview's background as a layer the "Preview Layer" parameter chooses,
// and the occluders as foreground layers: the editor dialog renders them
// for the preview.
std::string AddPictureLayers(SimHost& host, const PictureOptions& pictures) {
  if (!pictures.background.empty()) {
    SimImage picture;
    std::string error;
    if (!ReadPicture(pictures.background, &picture, &error)) return error;
    host.SetLayerParam(kIdPreviewLayer, host.comp().AddFootage("Background", std::move(picture)).id);
  }
  return AddOccluders(host, pictures);
}

// Watches for the editor from a thread timer, which the editor's modal loop
// dispatches: takes its picture and closes it as the options say.
struct Watch {
  const Options* options = nullptr;
  DWORD opened_at = 0;   // 0: not seen yet
  int open_steps = 0;    // asks of the --open dialog's opener
  bool dialog_asked = false;
  DWORD asked_at = 0;
  DWORD dialog_seen_at = 0;  // 0: the --open dialog has not shown yet
  bool dialog_closed = false;
  DWORD closing_at = 0;  // 0: not asked to close yet
  bool pictured = false;
  bool picture_failed = false;
  bool save_failed = false;  // the editor told the user it could not save
  WindowPicture last;     // the editor's picture on the last look
  DWORD same_since = 0;   // since when it has not changed
  DWORD looked_at = 0;    // when the picture was last looked at
};
Watch g_watch;

// Whether the window's picture has stayed the same for kStableMs: its
// painting (the browser's thumbnails, drawn as the loader delivers them) is
// done, as far as anyone looking at it can tell.
bool PictureSettled(Watch& w, HWND window, DWORD now) {
  // Looking repaints the window: not on every tick.
  if (w.looked_at && now - w.looked_at < kLookEveryMs) return false;
  w.looked_at = now;
  WindowPicture picture;
  if (!CaptureWindowPicture(window, &picture)) return false;
  if (!(picture == w.last)) {
    w.last = std::move(picture);
    w.same_since = now;
    return false;
  }
  return now - w.same_since >= kStableMs;
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
  Watch& w = g_watch;
  // A cancel is confirmed, as the user answers the question.
  if (w.closing_at)
    if (HWND confirm = FindShownWindow(L"Confirm", nullptr)) {
      PressButton(confirm, L"YES (CANCEL)");
      return;
    }
  HWND editor = FindShownWindow(kEditorTitle, nullptr);
  if (!editor) return;
  const DWORD now = GetTickCount();
  if (!w.opened_at) w.opened_at = now;
  const DWORD open_for = now - w.opened_at;
  bool close = w.options->close_after >= 0 && open_for >= DWORD(w.options->close_after);
  if (const OpenableDialog* open = w.options->open) {
    // The dialog runs modally inside the input's handling, so this timer
    // keeps ticking in its loop: picture it once it has painted, then close
    // it by its frame (a cancel) and let the editor close as usual.
    const bool given_up = open_for >= kSettleMs + kPictureWaitMs;
    if (!w.dialog_closed && !w.dialog_seen_at && given_up) {
      w.dialog_closed = true;  // it never showed: the editor closes, the command fails
    } else if (!w.dialog_asked && open_for >= kSettleMs) {
      w.dialog_asked = open->open(editor, w.open_steps++);
      if (w.dialog_asked) w.asked_at = now;
      return;
    }
    if (!w.dialog_closed) {
      HWND dialog = w.dialog_asked ? FindShownWindow(open->title, nullptr) : nullptr;
      if (!dialog || dialog == editor) {
        // Input that went astray (the pointer is the display's, shared with
        // other programs) is given again while the editor is still free.
        if (w.dialog_asked && IsWindowEnabled(editor) && now - w.asked_at >= kCloseRetryMs) w.dialog_asked = false;
        return;
      }
      if (!w.dialog_seen_at) w.dialog_seen_at = now;
      if (now - w.dialog_seen_at < kSettleMs) return;
      if (!w.options->screenshot.empty() && !w.pictured) {
        w.pictured = true;
        w.picture_failed = !SaveWindowPicture(dialog, w.options->screenshot);
      }
      w.dialog_closed = true;
      // The user's answer: a click into the name entry, the name typed
      // there, then OK. Without one the dialog is closed by its frame.
      HWND entry = ChildWindowFromPointEx(dialog, kSaveNameEntry, CWP_SKIPINVISIBLE);
      if (!w.options->save_as.empty() && entry && entry != dialog) {
        PostClick(entry, 5, 5);
        for (wchar_t unit : twsdk::ui::to_utf16(w.options->save_as)) PostMessageW(entry, WM_CHAR, unit, 1);
        if (PressButton(dialog, L"OK")) return;
      }
      PostMessageW(dialog, WM_CLOSE, 0, 0);
      return;
    }
    // A name the editor refuses, or a save that failed, is told in a
    // message, which is closed like any dialog; the command then fails.
    if (!w.options->save_as.empty())
      for (const wchar_t* title : {L"Invalid Name", L"Failed to save"})
        if (HWND told = FindShownWindow(title, nullptr); told && told != editor && !w.save_failed) {
          w.save_failed = true;
          PostMessageW(told, WM_CLOSE, 0, 0);
          return;
        }
  } else if (!w.options->screenshot.empty() && !w.pictured && open_for >= kSettleMs) {
    // A picture that never settles is taken as it is in the end.
    if (!PictureSettled(w, editor, now) && open_for < kPictureWaitMs) return;
    w.pictured = true;
    w.picture_failed = !SaveWindowPicture(editor, w.options->screenshot);
  }
  if (w.options->open && w.dialog_closed && FindShownWindow(w.options->open->title, nullptr)) return;
  if (w.pictured || w.dialog_closed) close = true;
  if (close && IsWindowEnabled(editor) && (!w.closing_at || now - w.closing_at >= kCloseRetryMs)) {
    // The user's Cancel, confirmed above: the editor then writes its
    // preferences and the dialog writes the flare back.
    PressButton(editor, L"Cancel");
    w.closing_at = now;
  }
}

}  // namespace

int EditCommand(const PluginFiles& plugin, const std::vector<std::string>& args) {
  Options o;
  const std::string usage_error = ParseOptions(args, &o);
  if (!usage_error.empty()) return Fail(usage_error, 2);

  SimHost host;
  // The presets folder the editor's browser reads, in the preferences file.
  host.user_files().presets_folder = o.presets;
  host.suite_state().color_picker = o.picker;
  std::string error = StartPlugin(host, plugin);
  if (!error.empty()) return Fail(error);

  int failures = 0;
  host.comp().Reset(640, 360);
  PF_Err err = host.ApplyEffect();
  if (err) error = "the plug-in could not copy its flare (error " + std::to_string(err) + ")";
  if (error.empty() && !o.preset.empty()) error = LoadPreset(host, o.preset);
  if (error.empty()) error = AddPictureLayers(host, o.pictures);
  if (error.empty() && (err = host.Call(PF_Cmd_SEQUENCE_SETUP)))
    error = "sequence set-up failed (error " + std::to_string(err) + ")";

  PF_ParamIndex button = 0;
  for (size_t i = 1; i < host.params().size(); ++i)
    if (host.params()[i]->def.uu.id == kIdFlareSetup) button = PF_ParamIndex(i);
  if (error.empty() && !button) error = "the plug-in has no \"Flare Setup\" control";

  if (error.empty()) {
    const PF_Rect frame{16, 8, 118, 28};  // the control's place in the effect window
    PF_EventExtra draw;
    SendControlEvent(host, PF_Event_DRAW, button, frame, &draw);
    g_watch = Watch{};
    g_watch.options = &o;
    const UINT_PTR timer = SetTimer(nullptr, 0, kTickMs, &OnTick);
    const PressOutcome press = PressControl(host, button, frame);
    KillTimer(nullptr, timer);
    std::printf("editor %s; the press answered %d, the release %d\n",
                g_watch.opened_at ? "opened and closed" : "did not open", int(press.click), int(press.release));
    std::printf("%zu drawing calls, %zu change(s) written back\n", host.ui_services().drawing.calls.size(),
                host.ui_services().undo.size());
    if (!g_watch.opened_at)
      error = "the editor window \"Lumivane Options\" did not show";
    else if (press.release)
      error = "the dialog failed (error " + std::to_string(press.release) + ")";
    else if (o.open && !g_watch.dialog_seen_at)
      error = std::string("the editor's dialog for --open ") + o.open->name + " did not show";
    else if (g_watch.picture_failed)
      error = "cannot save the editor's picture to " + o.screenshot;
    else if (g_watch.save_failed)
      error = "the editor did not save the preset " + o.save_as;
    else if (!o.screenshot.empty())
      std::printf("wrote %s\n", o.screenshot.c_str());
    if (error.empty() && !o.save_as.empty()) std::printf("answered \"Save Preset\" with %s\n", o.save_as.c_str());
  }
  if (!error.empty()) failures += Fail(error);
  failures += FinishPlugin(host);
  return failures ? 1 : 0;
}

}  // namespace fxhost
