/*
 * Keeps a map, guarded by one mutex, from a kind and key to a stack of remembered details. Hand
 * pushes a detail, Take pops the newest one and erases the entry once it is empty, and Leftovers
 * makes one complaint line per kind and then clears everything.
 */
#include "fxhost/sim_holdings.h"

namespace fxhost {

void Holdings::Hand(const std::string& kind, uintptr_t key, uintptr_t detail) {
  std::lock_guard<std::mutex> lock(mutex_);
  held_[{kind, key}].push_back(detail);
}

bool Holdings::Holds(const std::string& kind, uintptr_t key) {
  std::lock_guard<std::mutex> lock(mutex_);
  return held_.count({kind, key}) != 0;
}

bool Holdings::Take(const std::string& kind, uintptr_t key, uintptr_t* detail) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = held_.find({kind, key});
  if (it == held_.end()) return false;
  if (detail) *detail = it->second.back();
  it->second.pop_back();
  if (it->second.empty()) held_.erase(it);
  return true;
}

std::vector<std::string> Holdings::Leftovers(const std::string& command) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::map<std::string, size_t> counts;
  // Every held instance counts, so a key handed out twice and never taken counts as two.
  for (const auto& h : held_) counts[h.first.first] += h.second.size();
  held_.clear();
  std::vector<std::string> out;
  for (const auto& c : counts) out.push_back(command + " left " + std::to_string(c.second) + " " + c.first + "(s) held");
  return out;
}

}  // namespace fxhost
