// The preferences window, run modally over the editor window.
#pragma once

class DadovaInterface;

// Still to come: shows nothing yet.
void RunPreferencesWindow(DadovaInterface* editor);
