// The preset catalogue's worker: one toolkit thread (run in the host's crash
// guard) that scans a copy of the presets folder into a new catalogue. The
// user-interface thread polls for the result and never waits for it without
// a bound.
#pragma once

#include <memory>
#include <string>

struct PresetCatalogue;
class PresetStore;
class TextureNameLists;
struct PresetLoaderState;

class PresetLoader {
 public:
  PresetLoader();
  // Tells a running scan to stop, without waiting (Stop waits).
  ~PresetLoader();
  PresetLoader(const PresetLoader&) = delete;
  PresetLoader& operator=(const PresetLoader&) = delete;

  // Tells a running scan to stop (its result is dropped) and starts a new
  // one, on a copy of the texture names. False when no thread could be
  // started: nothing is then pending.
  bool Start(const std::string& presetsFolder, PresetStore& store, const TextureNameLists* textures);
  // The finished catalogue, once; null while the scan runs or none was
  // started.
  std::unique_ptr<PresetCatalogue> Take();
  // Waits at most `maxWaitMs` for the running scan to finish.
  bool Wait(int maxWaitMs);
  bool Pending() const;
  // Tells the scan to stop and waits at most `maxWaitMs` for the thread to
  // end; true when it has ended.
  bool Stop(int maxWaitMs);

 private:
  // Tells the running scan to stop and keeps its state among those to wait
  // for.
  void Abandon();
  std::shared_ptr<PresetLoaderState> state_;
};

constexpr int kLoaderStopWaitMs = 3000;

// Loader threads alive in the process (tests check that closing the editor
// leaves none).
int LiveLoaderThreads();
