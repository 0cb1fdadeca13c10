// Reads the property list resource out of a plug-in file, as data, without
// running any of its code.
#pragma once

#include <string>
#include <vector>

#include "fxhost/pipl.h"

namespace fxhost {

// Loads the resource of type "PIPL", id 16000, language 1033 from a module
// file and decodes it (fxhost/pipl.h).
bool ReadPiplFromFile(const std::wstring& path, std::vector<PiplProperty>* out, std::string* error);

}  // namespace fxhost
