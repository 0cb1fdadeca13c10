/*
 * While a RefusedRegistryOverride lives, a process-wide atomic flag makes the current-user
 * registry override return access denied instead of calling RegOverridePredefKey.
 */
#include "refused_registry_override.h"

#include <atomic>

#include "fxhost/user_files.h"

namespace {
std::atomic<bool> g_refused{false};
}  // namespace

RefusedRegistryOverride::RefusedRegistryOverride() {
  g_refused = true;
}
RefusedRegistryOverride::~RefusedRegistryOverride() {
  g_refused = false;
}

namespace fxhost {

LONG OverrideCurrentUserKey(HKEY key) {
  if (g_refused) return ERROR_ACCESS_DENIED;
  return RegOverridePredefKey(HKEY_CURRENT_USER, key);
}

}  // namespace fxhost
