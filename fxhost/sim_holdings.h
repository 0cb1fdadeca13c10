// What the plug-in holds of the host's and must give back: parameters
// checked out, effect references, stream values, mask paths, path length
// data. Each is known by the object the host handed out, so giving back one
// that was never handed out, or giving one back twice, is caught as well as
// one never given back.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace fxhost {

class Holdings {
 public:
  // `kind` names the sort of object in complaints ("parameter", ...);
  // `detail` is what the host remembers about it (a parameter index, a
  // path id).
  void Hand(const std::string& kind, uintptr_t key, uintptr_t detail = 0);
  // Whether `key` of `kind` is held now.
  bool Holds(const std::string& kind, uintptr_t key);
  // Gives `key` back: false when it is not held (never handed out, or given
  // back already); `detail` receives what was remembered.
  bool Take(const std::string& kind, uintptr_t key, uintptr_t* detail = nullptr);
  // One line for each kind of which something is still held, and forgets it.
  std::vector<std::string> Leftovers(const std::string& command);

 private:
  std::mutex mutex_;
  std::map<std::pair<std::string, uintptr_t>, std::vector<uintptr_t>> held_;  // a key may be held more than once
};

}  // namespace fxhost
