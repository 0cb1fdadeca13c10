/*
 * Maps this process's HKEY_CURRENT_USER onto `key`, returning the Windows status.
 */
#include "fxhost/user_files.h"

namespace fxhost {

LONG OverrideCurrentUserKey(HKEY key) {
  return RegOverridePredefKey(HKEY_CURRENT_USER, key);
}

}  // namespace fxhost
