/*
 * RunPreferencesWindow returns at once and leaves the editor and its settings untouched.
 */
#include "editor/dialogs/preferences_window.h"

void RunPreferencesWindow(DadovaInterface*) {}
