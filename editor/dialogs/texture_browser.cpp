/*
 * RunTextureBrowser returns 1 for any input, so its callers always take their cancel path.
 */
#include "editor/dialogs/texture_browser.h"

int RunTextureBrowser(TWObject*, DadovaInterface*, int32_t*) { return 1; }
