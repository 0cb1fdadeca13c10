// A fault inside the open editor, in each place the system enters the
// toolkit: a click, a timer, a paint, a resize (sent from inside a system
// call), and in the CPU drawing of a picture or the reading of its lens
// picture, which are our own code and so no quiet retry may swallow. The
// host layer and the editor are linked in and driven through the simulated
// host. Each fault leaves one dump and the message, ends the editor as a
// cancel (the effect's flare as after Cancel, the host window enabled),
// leaves the host's thread as it was, and the next command works. One fault
// per test: dumps are slow.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "dump_folder.h"
#include "editor/1_core/preset_store.h"
#include "editor/2_controls/picture_button.h"
#include "editor/4_panels/browser_window.h"
#include "editor/4_panels/flare_bitmap.h"
#include "editor/4_panels/panel_contents.h"
#include "editor/4_panels/parameter_panel.h"
#include "editor/4_panels/preset_tiles.h"
#include "editor/4_panels/preview_window.h"
#include "editor/4_panels/stack_window.h"
#include "editor/6_window/dadova_interface.h"
#include "engine/element_factory.h"
#include "engine/heap_memory.h"
#include "engine/render/frame.h"
#include "engine/render/gpu/gpu_device.h"
#include "engine/render/renderer.h"
#include "common/png_io.h"
#include "engine/param_ids.h"
#include "fxhost/dialog_closer.h"
#include "fxhost/sim_host.h"
#include "fxhost/sim_ui_services.h"
#include "host/effect_params.h"
#include "host/host_memory.h"
#include "host/toolkit_thread_guard.h"
#include "options_flare.h"
#include "recording_seams.h"
#include "wintk/dispatch.h"
#include "wintk/guard.h"
#include "wintk/painter.h"
#include "wintk/timer.h"
#include "wintk_fixture.h"

extern "C" int LvRunSehQuiet(void (*step)(void*), void* arg);
extern "C" PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                                 PF_LayerDef* output, void* extra);

using namespace wintk_test;

// The flare pictures' seam, this program's own: a fault in the GPU attempt
// when a test asks for one.
void (*g_gpuAttempt)(FlareRenderer* renderer) = nullptr;
void FlareBitmapGpuAttempt(FlareRenderer* renderer) {
  if (g_gpuAttempt) g_gpuAttempt(renderer);
}

namespace {

volatile int* volatile g_nowhere = nullptr;

enum class FaultIn { kClick, kTimer, kPaint, kResize, kCpuPicture, kLensPicture };

// What the paint that faulted had made: its memory DC and bitmap.
struct FaultedPaint {
  HDC memoryDC = nullptr;
  HBITMAP memoryBitmap = nullptr;
};
FaultedPaint g_faultedPaint;

// A panel of the editor that faults in one of its handlers.
class FaultyPanel : public TWPanel {
 public:
  FaultyPanel(TWObject* parent, FaultIn where) : TWPanel(parent, {0, 0}, {40, 40}), where_(where) {}
  void OnMouse(int code) override {
    if (where_ == FaultIn::kClick && code == kTWLeftUp) Fault();
  }
  void OnTimer(int) override {
    if (where_ == FaultIn::kTimer) Fault();
  }
  void OnPaint() override {
    if (where_ == FaultIn::kPaint && armed) {
      // Half way through drawing, its painter open.
      TWPainter painter(this);
      g_faultedPaint = {painter.memoryDC, painter.memoryBitmap};
      Fault();
    }
    TWObject::OnPaint();
  }
  void OnSize() override {
    if (where_ == FaultIn::kResize && armed) Fault();
  }
  static void Fault() { *g_nowhere = 1; }

  bool armed = false;
  TWTimer timer{this, 7};

 private:
  FaultIn where_;
};

// The renderer whose CPU drawing faulted.
FlareRenderer* g_faultedRenderer = nullptr;

// The flare pictures' seam while a test wants the next CPU drawing to fault.
void FaultInTheCpuDrawing(FlareRenderer* r) {
  if (r->frame.gpuActive) return;
  g_gpuAttempt = nullptr;
  g_faultedRenderer = r;
  FaultyPanel::Fault();
}

// The calling thread's DPI awareness (DPI_AWARENESS: 0 unaware, 1 system,
// 2 per monitor), looked up at run time as the toolkit does; -1 where the
// system has no such functions.
int ThreadDpiAwareness() {
  typedef DPI_AWARENESS_CONTEXT(WINAPI * GetContext)();
  typedef int(WINAPI * AwarenessOf)(DPI_AWARENESS_CONTEXT);
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  auto get = reinterpret_cast<GetContext>(reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  auto awareness = reinterpret_cast<AwarenessOf>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  return get && awareness ? awareness(get()) : -1;
}

// The lens picture of the tests: a PNG file of its own, 7 x 5 pixels, so
// that its pixels take a handle of a size nothing else asks for.
constexpr int32_t kLensWidth = 7, kLensHeight = 5;
constexpr uint64_t kLensBytes = uint64_t(kLensWidth) * kLensHeight * 4;

// A renderer's memory over another, watching the handle that the lens
// picture's pixels take as its file is read: the first such handle may be
// a processor fault instead, or every one refused; it counts those asked
// for while the renderer's frame is open on the GPU.
class LensMemory final : public HandleMemory {
 public:
  explicit LensMemory(HandleMemory* under) : under_(under) {}
  MemoryHandle NewHandle(uint64_t bytes) override {
    if (bytes == kLensBytes) {
      if (renderer && renderer->frame.open && renderer->frame.gpuActive) ++askedInGpuFrame;
      if (faultOnce) {
        faultOnce = false;
        ++faults;
        *g_nowhere = 1;
      }
      if (refuse) return nullptr;
    }
    return under_->NewHandle(bytes);
  }
  void* LockHandle(MemoryHandle h) override { return under_->LockHandle(h); }
  void UnlockHandle(MemoryHandle h) override { under_->UnlockHandle(h); }
  void DisposeHandle(MemoryHandle h) override { under_->DisposeHandle(h); }

  const FlareRenderer* renderer = nullptr;
  bool faultOnce = false;
  bool refuse = false;
  int faults = 0;
  int askedInGpuFrame = 0;

 private:
  HandleMemory* under_;
};

// Points the flare's lens pass at lens list index 1 and makes it draw.
void UseLensPicture(Flare* flare) {
  FindParam(flare, pid::kTextureImage)->value.texture.index = 1;
  FindParam(flare, pid::kLensRadius)->value.f = 50;
  FindParam(flare, pid::kScale)->value.point = {100, 100, 0};
}

std::string WriteLensPicture() {
  wchar_t folder[MAX_PATH] = L"";
  GetTempPathW(MAX_PATH, folder);
  char narrow[MAX_PATH * 3] = "";
  WideCharToMultiByte(CP_UTF8, 0, folder, -1, narrow, sizeof narrow, nullptr, nullptr);
  const std::string path = std::string(narrow) + "lv_guard_lens_" + std::to_string(GetCurrentProcessId()) + ".png";
  std::vector<uint8_t> argb(size_t(kLensBytes), 0xFF);
  EXPECT_TRUE(WritePngArgb8(path, argb.data(), kLensWidth, kLensHeight, kLensWidth * 4));
  return path;
}

// The memory of the renderer whose lens picture faults as it is read.
LensMemory* g_lensMemory = nullptr;

// Adds a lens picture file to the renderer's lens list, at index 1;
// returns the file's path.
std::string AddLensPicture(FlareRenderer* renderer) {
  TextureEntry lens;
  lens.name = "Guard Glass";
  lens.path = WriteLensPicture();
  const std::string path = lens.path;
  renderer->lensTextures.insert(renderer->lensTextures.begin() + 1, std::move(lens));
  return path;
}

HWND FindEditor() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) -> BOOL {
        wchar_t title[32] = L"";
        GetWindowTextW(window, title, 32);
        if (wcscmp(title, L"Lumivane Options") != 0) return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

struct Trigger {
  FaultIn where;
  bool editorSeen = false;
  bool hostDisabled = false;
  bool survived = false;  // the editor was still open after the fault
};
Trigger* g_trigger = nullptr;

// From a thread timer inside the editor's modal loop: edit the document,
// then set the fault off.
void SetOffTheFault(void*) {
  Trigger& t = *g_trigger;
  HWND window = FindEditor();
  auto* editor = dynamic_cast<DadovaInterface*>(TWObject::FromWindow(window));
  if (!editor) return;
  t.editorSeen = true;
  t.hostDisabled = !IsWindowEnabled(GetWindow(window, GW_OWNER));
  // An edit the fault must give up.
  editor->document->elements.resize(1);
  editor->NotifyChanged(true, true);
  if (t.where == FaultIn::kCpuPicture || t.where == FaultIn::kLensPicture) {
    // A press on the preview draws it again: on the CPU (the host's
    // renderer), whose drawing faults once; or on the GPU with a lens
    // picture, whose reading from its file faults once.
    if (t.where == FaultIn::kCpuPicture) {
      g_gpuAttempt = &FaultInTheCpuDrawing;
    } else {
      UseLensPicture(editor->document);
      g_lensMemory->faultOnce = true;
    }
    SendMessageW(editor->previewWindow->display->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    g_gpuAttempt = nullptr;
    // A fault swallowed on the way leaves the editor open: ended here, so
    // that the test reports it rather than waiting for its watchdog.
    if (FindEditor()) {
      t.survived = true;
      editor->Finish(1);
    }
    return;
  }
  auto* panel = new FaultyPanel(editor->previewWindow, t.where);
  switch (t.where) {
    case FaultIn::kClick:
      PostMessageW(panel->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
      PostMessageW(panel->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
      break;
    case FaultIn::kTimer:
      panel->timer.Start(10, true);
      break;
    case FaultIn::kPaint:
      panel->armed = true;
      InvalidateRect(panel->hwnd, nullptr, FALSE);
      break;
    case FaultIn::kResize:
      panel->armed = true;
      panel->SetClientSize({60, 30});  // WM_SIZE, sent from inside the system's call
      break;
    case FaultIn::kCpuPicture:  // set off above
    case FaultIn::kLensPicture:
      break;
  }
}

// The host's renderer as global set-up makes it, on the CPU or the GPU
// (without the self-test): its buffers are the host's handles, whose locks
// the simulated host checks at the end of every command. The host layer's
// TheRenderer() answers it while it lives. Its lens list holds one picture
// file (index 1).
struct HostRenderer {
  HostRenderer(const PF_InData* in, bool gpu) {
    hostMemory.Adopt(in);
    renderer.gpu.disabled = gpu ? 0 : 1;
    renderer.gpu.selfTest = 0;
    InitRenderer(&renderer, &memory, "");
    lensFile = AddLensPicture(&renderer);
    g_seams.renderer = &renderer;
  }
  ~HostRenderer() {
    g_seams.renderer = nullptr;
    ReleaseRenderer(&renderer);
    std::remove(lensFile.c_str());
  }
  std::string lensFile;
  HostHandleMemory hostMemory;
  LensMemory memory{&hostMemory};
  FlareRenderer renderer;
};

class EditorGuardTest : public ::testing::TestWithParam<FaultIn> {
 protected:
  void SetUp() override {
    InstallToolkitThreadGuard();
    host.Attach(&EntryPointFunc);
    ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
    ASSERT_EQ(host.Call(PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
    host.comp().Reset(160, 90);
    ASSERT_EQ(host.ApplyEffect(), PF_Err_NONE);
    ASSERT_EQ(host.Call(PF_Cmd_SEQUENCE_SETUP), PF_Err_NONE);
    // The host's thread is DPI-aware, as a host's is: the toolkit makes its
    // windows and paints DPI-unaware, each time only for the call.
    hostDpiContext_ = SetThreadDpiContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  }
  void TearDown() override {
    if (hostDpiContext_) SetThreadDpiContext(hostDpiContext_);
    host.ClearParams();
    host.Call(PF_Cmd_SEQUENCE_SETDOWN);
    host.Call(PF_Cmd_GLOBAL_SETDOWN);
    for (const std::string& c : host.TakeComplaints()) ADD_FAILURE() << "host check: " << c;
  }
  PF_Handle Options() { return host.ParamById(kIdOptions)->u.arb_d.value; }

  fxhost::SimHost host;

 private:
  DPI_AWARENESS_CONTEXT hostDpiContext_ = nullptr;
};

TEST_P(EditorGuardTest, AFaultEndsTheEditorAsACancelAndTheNextCommandWorks) {
  auto dumps = std::make_unique<DumpFolder>();
  const size_t elements = OptionsElementCount(Options());
  ASSERT_GT(elements, 1u);
  SetOptionsFirstTrigger(Options(), 1);
  const size_t undoBefore = host.ui_services().undo.size();
  // The picture that faults draws through the host's renderer, as in the
  // product: the frame the fault leaves open holds the host's handles
  // locked, which the host's check at the end of the command sees.
  std::unique_ptr<HostRenderer> hostRenderer;
  if (GetParam() == FaultIn::kCpuPicture || GetParam() == FaultIn::kLensPicture) {
    const bool gpu = GetParam() == FaultIn::kLensPicture;
    hostRenderer = std::make_unique<HostRenderer>(&host.in_data(), gpu);
    if (gpu && hostRenderer->renderer.gpu.status != kGpuReady)
      GTEST_SKIP() << "no GPU context here (status " << hostRenderer->renderer.gpu.status << ")";
    host.ParamById(kIdGpu)->u.bd.value = gpu ? 1 : 0;
    g_lensMemory = &hostRenderer->memory;
  }
  g_faultedRenderer = nullptr;
  g_faultedPaint = {};
  const int awareness = ThreadDpiAwareness();
  ASSERT_NE(awareness, 0) << "the host's thread is DPI-aware";

  Trigger trigger{GetParam()};
  g_trigger = &trigger;
  {
    fxhost::DialogCloser closer(L"Debug");
    ThreadTimer timer(100, &SetOffTheFault, nullptr);
    Watchdog watchdog("the editor after a fault", 240);
    EXPECT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_NONE) << "ended as a cancel, not as a failed command";
    EXPECT_TRUE(timer.fired());
    EXPECT_TRUE(trigger.editorSeen);
    EXPECT_TRUE(trigger.hostDisabled);
    EXPECT_FALSE(trigger.survived) << "the fault was swallowed";
    EXPECT_EQ(closer.closed().size(), 1u) << "one crash message";
  }
  g_trigger = nullptr;
  EXPECT_EQ(dumps->Dumps().size(), 1u);
  EXPECT_EQ(FindEditor(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(host.main_window()));
  // As after Cancel: the flare stays, only its trigger preview ends.
  EXPECT_EQ(host.ui_services().undo.size(), undoBefore + 1);
  EXPECT_EQ(OptionsElementCount(Options()), elements);
  EXPECT_EQ(OptionsFirstTrigger(Options()), 0);
  if (GetParam() == FaultIn::kCpuPicture) {
    EXPECT_EQ(g_faultedRenderer, &hostRenderer->renderer) << "the fault was not in the host's renderer";
  }
  if (GetParam() == FaultIn::kLensPicture) {
    EXPECT_EQ(hostRenderer->memory.faults, 1) << "the lens picture was not read";
    EXPECT_EQ(hostRenderer->renderer.gpu.status, kGpuReady) << "taken for a fault of the GPU";
  }
  if (hostRenderer) {
    EXPECT_FALSE(hostRenderer->renderer.frame.open) << "the frame the fault left open";
  }
  for (const std::string& c : host.TakeComplaints()) ADD_FAILURE() << "left behind by the fault: " << c;
  // The host's thread as it was: its DPI awareness, and no paint left begun
  // with what it had made.
  EXPECT_EQ(ThreadDpiAwareness(), awareness);
  if (GetParam() == FaultIn::kPaint) {
    ASSERT_NE(g_faultedPaint.memoryDC, nullptr) << "the paint did not fault";
    EXPECT_EQ(GetObjectType(g_faultedPaint.memoryDC), 0u) << "the memory DC of the paint";
    EXPECT_EQ(GetObjectType(g_faultedPaint.memoryBitmap), 0u) << "the memory bitmap of the paint";
  }

  // The next command: the editor opens again and its OK is kept.
  fxhost::DialogCloser ok(L"Lumivane Options", L"OK");
  Watchdog watchdog("the next editor", 30);
  EXPECT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_NONE);
  EXPECT_EQ(ok.closed().size(), 1u);
  EXPECT_EQ(host.ui_services().undo.size(), undoBefore + 2);
  EXPECT_EQ(ThreadDpiAwareness(), awareness);
  g_lensMemory = nullptr;
}

std::string HandlerName(const ::testing::TestParamInfo<FaultIn>& info) {
  static const char* const kNames[] = {"Click", "Timer", "Paint", "Resize", "CpuPicture", "LensPicture"};
  return kNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Handlers, EditorGuardTest,
                         ::testing::Values(FaultIn::kClick, FaultIn::kTimer, FaultIn::kPaint, FaultIn::kResize,
                                           FaultIn::kCpuPicture, FaultIn::kLensPicture),
                         &HandlerName);

// The toolkit's DPI-unaware scope and a painter that a fault cuts short,
// caught by the host's guard outside any window procedure (around a window
// procedure the system puts the thread's DPI context back by itself): the
// thread's DPI context is as it was, and the paint's memory DC and bitmap
// are gone.
TEST(ToolkitGuardTest, AFaultInAPaintOutsideAWindowProcedureLeavesTheThreadAsItWas) {
  ASSERT_TRUE(fxhost::StartHostGdiplus());
  InstallToolkitThreadGuard();
  const DPI_AWARENESS_CONTEXT hostContext = SetThreadDpiContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  const int awareness = ThreadDpiAwareness();
  ASSERT_NE(awareness, 0) << "the host's thread is DPI-aware";
  TWWindow window(nullptr, {0, 0}, {80, 60}, "a paint that faults", 0);
  g_faultedPaint = {};
  auto dumps = std::make_unique<DumpFolder>();
  bool faulted = false;
  {
    fxhost::DialogCloser closer(L"Debug");
    Watchdog watchdog("a fault in a paint", 240);
    faulted = RunToolkitGuarded(
        [](void* w) {
          TWDpiUnawareScope unaware;
          TWPainter painter(static_cast<TWWindow*>(w));
          g_faultedPaint = {painter.memoryDC, painter.memoryBitmap};
          FaultyPanel::Fault();
        },
        &window);
    EXPECT_EQ(closer.closed().size(), 1u) << "one crash message";
  }
  EXPECT_TRUE(faulted);
  EXPECT_EQ(dumps->Dumps().size(), 1u);
  EXPECT_EQ(ThreadDpiAwareness(), awareness);
  ASSERT_NE(g_faultedPaint.memoryDC, nullptr) << "the paint did not begin";
  EXPECT_EQ(GetObjectType(g_faultedPaint.memoryDC), 0u) << "the memory DC of the paint";
  EXPECT_EQ(GetObjectType(g_faultedPaint.memoryBitmap), 0u) << "the memory bitmap of the paint";
  if (hostContext) SetThreadDpiContext(hostContext);
}

// A child whose destructor faults: the window holding it faults while it
// is torn down, before its own base destructor runs.
class TeardownFault : public TWPanel {
 public:
  explicit TeardownFault(TWObject* parent) : TWPanel(parent, {0, 0}, {10, 10}) {}
  ~TeardownFault() override { FaultyPanel::Fault(); }
};

// The presets folder's disk, whose folder making faults: the browser makes
// its folders while the editor window is being built.
class FaultingStore : public PresetStore {
 public:
  bool List(const std::string& folder, std::vector<PresetFolderItem>* items) override {
    return NativePresetStore().List(folder, items);
  }
  PresetReadResult Read(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>* bytes) override {
    return NativePresetStore().Read(path, maxBytes, bytes);
  }
  bool RemoveFile(const std::string&) override { return false; }
  bool RenameFile(const std::string&, const std::string&) override { return false; }
  bool RemoveEmptyFolder(const std::string&) override { return false; }
  bool MakeFolder(const std::string&) override {
    ++calls;
    if (faultInTeardown) {
      editor = TWObject::FromWindow(FindEditor());
      if (editor) new TeardownFault(editor);
    }
    *g_nowhere = 1;
    return false;
  }
  bool FileExists(const std::string&) override { return false; }
  int calls = 0;
  // Also plants a child in the editor whose destructor faults, so that
  // tearing the half-built editor down faults too.
  bool faultInTeardown = false;
  TWObject* editor = nullptr;  // the editor being built, once seen
};

class EditorBuildGuardTest : public EditorGuardTest {};

// A fault while the editor window is being built (its window made and
// hooked, its panels half built): one dump and the message, then the window
// and everything built in it are gone and the dialog ends as a cancel.
TEST_F(EditorBuildGuardTest, AFaultWhileTheEditorIsBuiltTearsItDownAsACancel) {
  auto dumps = std::make_unique<DumpFolder>();
  const size_t elements = OptionsElementCount(Options());
  const size_t undoBefore = host.ui_services().undo.size();
  const size_t hooks = KeyHookWindows.size();
  FaultingStore store;
  PresetStoreOverride = &store;
  {
    fxhost::DialogCloser closer(L"Debug");
    Watchdog watchdog("an editor faulting while built", 240);
    EXPECT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_NONE) << "ended as a cancel, not as a failed command";
    EXPECT_EQ(closer.closed().size(), 1u) << "one crash message";
  }
  PresetStoreOverride = nullptr;
  EXPECT_EQ(store.calls, 1);
  EXPECT_EQ(dumps->Dumps().size(), 1u);
  EXPECT_EQ(FindEditor(), nullptr) << "no half-built window left";
  EXPECT_EQ(KeyHookWindows.size(), hooks);
  EXPECT_TRUE(IsWindowEnabled(host.main_window()));
  EXPECT_EQ(host.ui_services().undo.size(), undoBefore + 1) << "written back as after Cancel";
  EXPECT_EQ(OptionsElementCount(Options()), elements);
  for (const std::string& c : host.TakeComplaints()) ADD_FAILURE() << "left behind by the fault: " << c;
}

// A fault while the half-built editor is torn down (after a fault while it
// was built) is swallowed, but nothing may still reach what is left of the
// window: not the key hooks (the next key message), nor its owner, whose
// deletion would tear it down again. The dialog ends as a cancel, and the
// next editor opens and closes as usual.
TEST_F(EditorBuildGuardTest, AFaultWhileTheEditorIsTornDownLeavesNoKeyHook) {
  auto dumps = std::make_unique<DumpFolder>();
  const size_t hooks = KeyHookWindows.size();
  FaultingStore store;
  store.faultInTeardown = true;
  PresetStoreOverride = &store;
  {
    fxhost::DialogCloser closer(L"Debug");
    Watchdog watchdog("an editor faulting while built and torn down", 240);
    EXPECT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_NONE);
    EXPECT_EQ(closer.closed().size(), 1u) << "the fault while built tells the user";
  }
  PresetStoreOverride = nullptr;
  ASSERT_NE(store.editor, nullptr);
  EXPECT_EQ(std::count(KeyHookWindows.begin(), KeyHookWindows.end(), store.editor), 0);
  EXPECT_EQ(KeyHookWindows.size(), hooks);
  EXPECT_EQ(FindEditor(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(host.main_window()));

  fxhost::DialogCloser ok(L"Lumivane Options", L"OK");
  Watchdog watchdog("the next editor", 30);
  EXPECT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_NONE);
  EXPECT_EQ(ok.closed().size(), 1u);
  EXPECT_EQ(KeyHookWindows.size(), hooks);
}

DadovaInterface* OpenEditor() {
  return dynamic_cast<DadovaInterface*>(TWObject::FromWindow(FindEditor()));
}

// From a thread timer inside the editor's modal loop: a child whose
// destructor faults goes into the editor, then a press on the preview draws
// it on the CPU, whose drawing faults once.
void FaultInAPictureThenInTheTeardown(void* pressed) {
  DadovaInterface* editor = OpenEditor();
  if (!editor) return;
  new TeardownFault(editor);
  *static_cast<bool*>(pressed) = true;
  g_gpuAttempt = &FaultInTheCpuDrawing;
  SendMessageW(editor->previewWindow->display->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  g_gpuAttempt = nullptr;
  if (FindEditor()) editor->Finish(1);  // the picture's fault was swallowed
}

// A fault in a picture's drawing leaves its frame open (the guard around the
// handler ends the editor); the frame is closed once the editor is gone.
// A second fault before that, as the editor is torn down, ends the command
// in the entry point's guard: the frame is closed all the same, and the
// command leaves none of the host's handles locked.
class TeardownGuardTest : public EditorGuardTest {};

TEST_F(TeardownGuardTest, AFaultInTheTeardownAfterAPictureFaultLeavesNoFrameOpen) {
  auto dumps = std::make_unique<DumpFolder>();
  HostRenderer hostRenderer(&host.in_data(), false);
  g_faultedRenderer = nullptr;
  bool pressed = false;
  {
    fxhost::DialogCloser closer(L"Debug");
    ThreadTimer timer(100, &FaultInAPictureThenInTheTeardown, &pressed);
    Watchdog watchdog("the editor after faults in a picture and its teardown", 300);
    EXPECT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_INTERNAL_STRUCT_DAMAGED) << "the teardown's fault ends the command";
    EXPECT_TRUE(timer.fired());
    EXPECT_EQ(closer.closed().size(), 2u) << "a crash message for each fault";
  }
  EXPECT_TRUE(pressed);
  EXPECT_EQ(g_faultedRenderer, &hostRenderer.renderer) << "the picture did not fault";
  EXPECT_EQ(dumps->Dumps().size(), 2u);
  EXPECT_EQ(FindEditor(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(host.main_window()));
  EXPECT_FALSE(hostRenderer.renderer.frame.open) << "the frame the picture's fault left open";
  EXPECT_FALSE(hostRenderer.renderer.cpu.locked);
  for (const std::string& c : host.TakeComplaints()) ADD_FAILURE() << "left behind by the faults: " << c;
}

template <typename Tile>
Tile* FirstTile(LVBrowserWindow* browser) {
  for (TWObject* child : browser->content->children)
    if (auto* tile = dynamic_cast<Tile*>(child)) return tile;
  return nullptr;
}

struct TileRun {
  bool pressed = false;
  bool survived = false;  // the editor was still open after the press
  std::string clicked;    // the folder tile pressed in the next editor
  std::string firstTile;  // the first tile after that press
  size_t crumbs = 0;
};
TileRun* g_tileRun = nullptr;

// A press on a built-in element's tile adds it to the flare, and the
// preview drawn for that faults on the CPU.
void PressATileThatFaults(void*) {
  DadovaInterface* editor = OpenEditor();
  if (!editor) return;
  LVBrowserWindow* browser = editor->browserWindow;
  browser->ShowCategory(kPresetBuiltIn);
  LVPresetObject* tile = FirstTile<LVPresetObject>(browser);
  if (tile) {
    g_tileRun->pressed = true;
    g_gpuAttempt = &FaultInTheCpuDrawing;
    SendMessageW(tile->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    g_gpuAttempt = nullptr;
  }
  if (FindEditor()) {
    g_tileRun->survived = true;
    editor->Finish(1);
  }
}

// A press on the first folder of the presets' root, as a user makes it.
void ClickAFolder(void*) {
  DadovaInterface* editor = OpenEditor();
  if (!editor) return;
  LVBrowserWindow* browser = editor->browserWindow;
  browser->ShowCategory(kPresetFile);
  browser->FinishPendingScan(5000);
  if (LVFolderObject* folder = FirstTile<LVFolderObject>(browser)) {
    g_tileRun->clicked = folder->label;
    SendMessageW(folder->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    SendMessageW(folder->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    Pump(200);  // the rebuild is deferred to a timer
    if (LVFolderObject* first = FirstTile<LVFolderObject>(browser)) g_tileRun->firstTile = first->label;
    g_tileRun->crumbs = browser->crumbs.size();
  }
  editor->Finish(1);
}

// The presets' disk with one empty folder at the root of the presets.
class OneFolderStore : public PresetStore {
 public:
  bool List(const std::string& folder, std::vector<PresetFolderItem>* items) override {
    items->clear();
    if (EndsWith(folder, "/Lens Dadova/")) items->push_back({"Stars", PresetFolderItem::kFolder});
    return EndsWith(folder, "/Lens Dadova/") || EndsWith(folder, "/Stars/");
  }
  PresetReadResult Read(const std::string&, uint64_t, std::vector<uint8_t>*) override {
    return PresetReadResult::kCannotOpen;
  }
  bool RemoveFile(const std::string&) override { return false; }
  bool RenameFile(const std::string&, const std::string&) override { return false; }
  bool RemoveEmptyFolder(const std::string&) override { return false; }
  bool MakeFolder(const std::string&) override { return true; }
  bool FileExists(const std::string&) override { return false; }

 private:
  static bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  }
};

class TileGuardTest : public EditorGuardTest {};

// A fault in the middle of a tile's operation skips whatever that operation
// holds on the stack, and the guard ends the editor with its browser. The
// next editor of the same host session must not inherit any of it: its
// browser takes its scan and enters a folder when one is pressed.
TEST_F(TileGuardTest, AFaultDuringATilePressLeavesTheNextEditorsBrowserWorking) {
  auto dumps = std::make_unique<DumpFolder>();
  g_faultedRenderer = nullptr;
  TileRun run;
  g_tileRun = &run;
  {
    fxhost::DialogCloser closer(L"Debug");
    ThreadTimer timer(100, &PressATileThatFaults, nullptr);
    Watchdog watchdog("the editor after a fault in a tile press", 240);
    EXPECT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_NONE);
    EXPECT_TRUE(timer.fired());
    EXPECT_EQ(closer.closed().size(), 1u) << "one crash message";
  }
  EXPECT_TRUE(run.pressed) << "no tile to press";
  EXPECT_FALSE(run.survived) << "the fault was swallowed";
  EXPECT_EQ(dumps->Dumps().size(), 1u);
  EXPECT_EQ(FindEditor(), nullptr);
  // The editor's own renderer (the host gave none) is kept for the process:
  // the frame the fault began must not outlive the editor, its buffers locked.
  ASSERT_NE(g_faultedRenderer, nullptr) << "the tile's picture did not fault";
  EXPECT_FALSE(g_faultedRenderer->frame.open);
  EXPECT_FALSE(g_faultedRenderer->cpu.locked);

  OneFolderStore store;
  PresetStoreOverride = &store;
  {
    ThreadTimer timer(100, &ClickAFolder, nullptr);
    Watchdog watchdog("the next editor's folder press", 60);
    EXPECT_EQ(host.Call(PF_Cmd_DO_DIALOG), PF_Err_NONE);
    EXPECT_TRUE(timer.fired());
  }
  PresetStoreOverride = nullptr;
  g_tileRun = nullptr;
  EXPECT_EQ(run.clicked, "Stars (0)") << "the next editor's browser shows no folder";
  EXPECT_EQ(run.firstTile, "..") << "the press on " << run.clicked << " did not enter it";
  EXPECT_EQ(run.crumbs, 2u);
  EXPECT_EQ(FindEditor(), nullptr);
}

// The sum of a bitmap's red, green and blue.
int64_t LightOf(Gdiplus::Bitmap& bitmap) {
  const int width = int(bitmap.GetWidth()), height = int(bitmap.GetHeight());
  Gdiplus::BitmapData data{};
  Gdiplus::Rect all(0, 0, width, height);
  if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return -1;
  int64_t sum = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto* p = static_cast<const uint8_t*>(data.Scan0) + ptrdiff_t(y) * data.Stride + x * 4;
      sum += p[0] + p[1] + p[2];
    }
  bitmap.UnlockBits(&data);
  return sum;
}

int g_gpuFaults = 0;

// The editor over a flare of one glow, in a host window of its own, drawing
// with `renderer` (none: the editor's own, on the CPU).
struct GlowEditor {
  explicit GlowEditor(FlareRenderer* renderer) {
    hostWindow = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 1200, 900, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    parent.reset(TWWindow::WrapNative(hostWindow));
    if (!AddElement(&flare, kElementGlow)) return;
    EditorSession session;
    session.parent = parent.get();
    session.document = &flare;
    session.renderer = renderer;
    session.gpu = renderer != nullptr;
    editor = std::make_unique<DadovaInterface>(session);
  }
  ~GlowEditor() {
    editor.reset();
    parent.reset();
    DestroyWindow(hostWindow);
  }
  // A press on the preview, as a user makes it; true when no crash message
  // showed.
  bool PressPreview(const char* what, int seconds) {
    fxhost::DialogCloser closer(L"Debug");
    Watchdog watchdog(what, seconds);
    HWND display = editor->previewWindow->display->hwnd;
    SendMessageW(display, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(display, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    return closer.closed().empty();
  }

  HWND hostWindow = nullptr;
  std::unique_ptr<TWWindow> parent;
  Flare flare;
  std::unique_ptr<DadovaInterface> editor;
};

// An access violation inside the GPU draw of the preview (the driver
// faulting), set off by a press on the preview as a user makes it: the
// picture is drawn again on the CPU, the GPU stays off (status 1002), and no
// dump, no message, no cancel: the editor stays open with the user's edits.
TEST(EditorPictureGuardTest, AnAccessViolationInTheGpuDrawRetriesOnTheCpu) {
  InstallToolkitThreadGuard();
  HeapMemory memory;
  FlareRenderer renderer;
  InitRenderer(&renderer, &memory, "");
  if (renderer.gpu.status != kGpuReady) {
    ReleaseRenderer(&renderer);
    GTEST_SKIP() << "no GPU context here (status " << renderer.gpu.status << ")";
  }
  {
    GlowEditor glow(&renderer);
    ASSERT_TRUE(glow.editor);
    LVPreviewWindow* preview = glow.editor->previewWindow;
    ASSERT_TRUE(preview->bitmap);
    const int64_t expected = LightOf(*preview->bitmap);
    ASSERT_GT(expected, 0);
    ASSERT_EQ(renderer.gpu.status, kGpuReady);

    auto dumps = std::make_unique<DumpFolder>();
    g_gpuFaults = 0;
    g_gpuAttempt = [](FlareRenderer* r) {
      if (!r->frame.gpuActive) return;
      ++g_gpuFaults;
      *g_nowhere = 1;
    };
    EXPECT_TRUE(glow.PressPreview("a GPU fault in the preview", 120)) << "no crash message";
    g_gpuAttempt = nullptr;
    EXPECT_EQ(g_gpuFaults, 1);
    EXPECT_EQ(renderer.gpu.status, kGpuEditorRenderException);
    EXPECT_FALSE(renderer.gpu.contextOpen);
    EXPECT_TRUE(dumps->Dumps().empty());
    EXPECT_TRUE(IsWindow(glow.editor->hwnd)) << "the editor stays open";
    EXPECT_GT(LightOf(*preview->bitmap), 0) << "the picture, from the CPU";
  }
  ReleaseRenderer(&renderer);
}

// The guard around the toolkit's handlers, standing in for the host's: it
// counts the faults that reach it instead of writing a dump each (the route
// from there on is EditorGuardTest's).
int g_handlerFaults = 0;
bool CountingGuard(void (*body)(void*), void* context) {
  if (LvRunSehQuiet(body, context) == 0) return false;
  ++g_handlerFaults;
  return true;
}

// A GPU that gives up the preview's frame at its start hands it to the
// CPU, whose drawing is our own code: an access violation there, set off by
// a press on the preview, is not swallowed by the quiet guard around the
// GPU work but reaches the guard around the handler, as on the CPU path.
TEST(EditorPictureGuardTest, AFaultInTheCpuDrawAfterTheGpuGaveUpTheFrameReachesTheHandlersGuard) {
  const struct {
    const char* what;
    void (*giveUp)(GpuDevice* device);
    int32_t status;  // the GPU's afterwards
  } kCases[] = {
      {"a GL error at the frame's start",
       [](GpuDevice* d) {
         ASSERT_TRUE(MakeDeviceCurrent(d));
         glEnable(0x7FFF);  // not a capability: GL_INVALID_ENUM
       },
       kGpuFrameSetupFailed},
      {"a frame too large for the GPU's textures", [](GpuDevice* d) { d->maxTextureSize = 16; }, kGpuReady},
  };
  InstallToolkitThreadGuard();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    HeapMemory memory;
    FlareRenderer renderer;
    InitRenderer(&renderer, &memory, "");
    if (renderer.gpu.status != kGpuReady) {
      ReleaseRenderer(&renderer);
      GTEST_SKIP() << "no GPU context here (status " << renderer.gpu.status << ")";
    }
    {
      GlowEditor glow(&renderer);
      ASSERT_TRUE(glow.editor);
      ASSERT_EQ(renderer.gpu.status, kGpuReady);
      c.giveUp(renderer.gpu.device);

      static int cpuFaults;
      cpuFaults = g_handlerFaults = 0;
      g_gpuAttempt = [](FlareRenderer* r) {
        if (r->frame.gpuActive || cpuFaults > 0) return;
        ++cpuFaults;
        *g_nowhere = 1;
      };
      SetToolkitGuard(&CountingGuard);
      glow.PressPreview("a CPU fault after the GPU gave up the frame", 60);
      InstallToolkitThreadGuard();
      g_gpuAttempt = nullptr;
      EXPECT_EQ(cpuFaults, 1);
      EXPECT_EQ(g_handlerFaults, 1) << "the fault was swallowed";
      EXPECT_EQ(renderer.gpu.status, c.status);
      // The fault left the frame it drew open.
      ReleaseFrameBuffers(&renderer);
    }
    ReleaseRenderer(&renderer);
  }
}

// A language exception in the CPU drawing keeps its remedy: the picture is
// drawn once more, with no dump and no message, and the editor stays open.
TEST(EditorPictureGuardTest, ALanguageExceptionInTheCpuDrawIsRetriedQuietly) {
  InstallToolkitThreadGuard();
  GlowEditor glow(nullptr);  // no renderer: the editor's own, on the CPU
  ASSERT_TRUE(glow.editor);
  LVPreviewWindow* preview = glow.editor->previewWindow;
  ASSERT_TRUE(preview->bitmap);
  ASSERT_GT(LightOf(*preview->bitmap), 0);

  auto dumps = std::make_unique<DumpFolder>();
  static int throws;
  throws = 0;
  g_gpuAttempt = [](FlareRenderer* r) {
    if (r->frame.gpuActive || throws > 0) return;
    ++throws;
    throw std::runtime_error("the CPU drawing failed");
  };
  EXPECT_TRUE(glow.PressPreview("a language exception in the CPU drawing", 60)) << "no crash message";
  g_gpuAttempt = nullptr;
  EXPECT_EQ(throws, 1);
  EXPECT_TRUE(dumps->Dumps().empty());
  EXPECT_TRUE(IsWindow(glow.editor->hwnd)) << "the editor stays open";
  EXPECT_GT(LightOf(*preview->bitmap), 0) << "the picture, from the second attempt";
}

// The GPU's attempt at a picture runs in the quiet guard, so it reads no
// file: a lens picture that could not be read ahead (here its memory is
// refused every time) is left out of the GPU's frame, never read inside it,
// and the GPU stays in use.
TEST(EditorPictureGuardTest, TheGpusAttemptReadsNoLensPicture) {
  InstallToolkitThreadGuard();
  HeapMemory heap;
  LensMemory memory(&heap);
  FlareRenderer renderer;
  memory.renderer = &renderer;
  InitRenderer(&renderer, &memory, "");
  if (renderer.gpu.status != kGpuReady) {
    ReleaseRenderer(&renderer);
    GTEST_SKIP() << "no GPU context here (status " << renderer.gpu.status << ")";
  }
  const std::string lensFile = AddLensPicture(&renderer);
  {
    GlowEditor glow(&renderer);
    ASSERT_TRUE(glow.editor);
    UseLensPicture(&glow.flare);
    memory.refuse = true;
    EXPECT_TRUE(glow.PressPreview("a preview whose lens picture cannot be had", 60)) << "no crash message";
    EXPECT_EQ(memory.askedInGpuFrame, 0) << "the lens picture was read inside the GPU's attempt";
    EXPECT_EQ(renderer.gpu.status, kGpuReady);
    EXPECT_TRUE(IsWindow(glow.editor->hwnd));
  }
  ReleaseRenderer(&renderer);
  std::remove(lensFile.c_str());
}

}  // namespace
