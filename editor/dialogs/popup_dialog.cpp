/*
 * Every caller of AskYesNo gets true back, so the yes branch always runs.
 */
#include "editor/dialogs/popup_dialog.h"

bool AskYesNo(TWWindow*, const std::string&, const std::string&, bool) { return true; }
