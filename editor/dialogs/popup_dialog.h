// The editor's message box.
#pragma once

#include <string>

class TWWindow;

// Asks `message` over `owner` with the buttons "YES" and "NO" ("YES (CANCEL)"
// and "NO" with `cancelVariant`); true for yes. The message box itself is
// still to come: until then every question is answered yes at once, without
// showing anything.
bool AskYesNo(TWWindow* owner, const std::string& title, const std::string& message, bool cancelVariant);
