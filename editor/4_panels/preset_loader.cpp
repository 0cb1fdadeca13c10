#include "editor/4_panels/preset_loader.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "editor/1_core/preset_catalogue.h"
#include "engine/texture_names.h"
#include "wintk/thread.h"
#include "wintk/timer.h"

namespace {

std::atomic<int> g_liveLoaderThreads{0};

}  // namespace

// What one scan and the user-interface thread share. Each scan has its own:
// a scan told to stop keeps its state alive through its thread's reference
// and never touches a later scan's.
struct PresetLoaderState {
  PresetLoaderState() : finished(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~PresetLoaderState() {
    if (finished) CloseHandle(finished);
  }
  std::atomic<bool> stop{false};
  HANDLE finished;  // manual reset: set when the thread is done with the scan
  std::string presetsFolder;
  PresetStore* store = nullptr;
  // The texture names as they were when the scan started: the thread never
  // reads the renderer's lists, which may be gone before a slow scan ends.
  SimpleTextureNameLists textureNames;
  const TextureNameLists* textures = nullptr;  // &textureNames, or none
  std::unique_ptr<PresetCatalogue> result;  // written by the thread before `finished`
};

namespace {

class PresetLoaderThread : public TWThread {
 public:
  explicit PresetLoaderThread(std::shared_ptr<PresetLoaderState> shared) : state(std::move(shared)) {
    ++g_liveLoaderThreads;
  }
  // Runs after Run, also after a fault in it (the toolkit deletes the
  // object either way), so a waiter is always released.
  ~PresetLoaderThread() override {
    --g_liveLoaderThreads;
    SetEvent(state->finished);
  }
  void Run() override {
    std::unique_ptr<PresetCatalogue> catalogue =
        ScanPresetCatalogue(state->presetsFolder, *state->store, state->textures, &state->stop);
    if (!state->stop.load()) state->result = std::move(catalogue);
  }

  std::shared_ptr<PresetLoaderState> state;
};

bool WaitFinished(const PresetLoaderState& state, int maxWaitMs) {
  return WaitForSingleObject(state.finished, DWORD(std::max(maxWaitMs, 0))) == WAIT_OBJECT_0;
}

// The scans told to stop whose threads may still run; kept so the owner can
// wait for them before it goes.
std::vector<std::shared_ptr<PresetLoaderState>>& Stopping() {
  static std::vector<std::shared_ptr<PresetLoaderState>> states;
  return states;
}

}  // namespace

PresetLoader::PresetLoader() = default;

// The owner has waited with Stop where it wanted to; a second wait here
// would only double the time a hanging scan holds the editor's closing. A
// scan still running holds nothing of the owner's and ends on its own.
PresetLoader::~PresetLoader() { Abandon(); }

void PresetLoader::Abandon() {
  if (!state_) return;
  state_->stop = true;
  Stopping().push_back(std::move(state_));
}

bool PresetLoader::Start(const std::string& presetsFolder, PresetStore& store, const TextureNameLists* textures) {
  Abandon();
  auto state = std::make_shared<PresetLoaderState>();
  if (!state->finished) return false;
  state->presetsFolder = presetsFolder;
  state->store = &store;
  if (textures) {
    std::vector<std::string> lists[2];
    for (bool lens : {false, true})
      for (int32_t i = 0, n = textures->Count(lens); i < n; ++i) {
        const char* name = textures->Name(lens, i);
        lists[lens].push_back(name ? name : "");
      }
    state->textureNames = SimpleTextureNameLists(std::move(lists[0]), std::move(lists[1]));
    state->textures = &state->textureNames;
  }
  // A thread that cannot start leaves nothing pending: nobody waits for it.
  if (!TWThread::Start(new PresetLoaderThread(state))) return false;
  state_ = std::move(state);
  return true;
}

std::unique_ptr<PresetCatalogue> PresetLoader::Take() {
  if (!state_ || !WaitFinished(*state_, 0)) return nullptr;
  std::unique_ptr<PresetCatalogue> result = std::move(state_->result);
  state_.reset();
  return result;
}

bool PresetLoader::Wait(int maxWaitMs) { return !state_ || WaitFinished(*state_, maxWaitMs); }

bool PresetLoader::Pending() const { return state_ != nullptr; }

bool PresetLoader::Stop(int maxWaitMs) {
  Abandon();
  const DWORD deadline = GetTickCount() + DWORD(std::max(maxWaitMs, 0));
  auto& stopping = Stopping();
  for (auto it = stopping.begin(); it != stopping.end();) {
    const int left = int(deadline - GetTickCount());
    if (WaitFinished(**it, std::max(left, 0)))
      it = stopping.erase(it);
    else
      ++it;
  }
  return stopping.empty();
}

int LiveLoaderThreads() { return g_liveLoaderThreads.load(); }
