// The texture browser: picks the texture of an element's "Texture Image"
// parameter, run modally over the texture control.
#pragma once

#include <cstdint>

class DadovaInterface;
class TWObject;

// Runs the browser over `over` for the parameter value `*index`; 0 when the
// user keeps the texture now in *index, 1 when they cancel (the caller then
// puts back the index it had). The browser itself is still to come: until
// then every run is a cancel that shows nothing and leaves *index as it was.
int RunTextureBrowser(TWObject* over, DadovaInterface* editor, int32_t* index);
