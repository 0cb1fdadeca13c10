// Global parameters and parameter sections.
//
// Ids, kinds and order of these lists are fixed vocabulary: stored values are
// matched by id, so a list may gain parameters but never renumber them.
#pragma once
#include <cstdint>

#include "engine/flare_document.h"

// The six constructors fill a whole FlareParam: disabledMask 0, the kind
// block, the value block at the default with every other byte 0.
FlareParam InitFloatParam(const char* name, int32_t id, float def, float minValue, float maxValue, int32_t unit);
// `linked` starts at 1.
FlareParam InitPointParam(const char* name, int32_t id, float defX, float defY, float minValue, float maxValue,
                          int32_t unit, bool hasLink);
// Colour when `isColor`, else Checkbox; option 1 gives a colour its on/off
// switch (bound to `enabled`, which starts off).
FlareParam InitColorOrCheckParam(const char* name, int32_t id, int32_t defaultInt, bool isColor, uint8_t option);
FlareParam InitChoiceParam(const char* name, int32_t id, const char* choices, int32_t defaultIndex);
// Always id 19; index 0, empty name.
FlareParam InitTextureParam(const char* name, bool useLensList);
// Always id 24.
FlareParam InitGroupParam(const char* name);

constexpr int32_t kGlobalParamCount = 26;

// Writes the name "GLOBAL PARAMETERS", type 100 and appends the 26 global
// parameters. The Flare constructor calls it on an empty list.
void InitGlobalParams(Flare* flare);

// Appends shared section 0..5 ("Common Settings", "Colorize", "Advanced
// Settings", "Matte Box Controls", "Dynamic Triggering", "Animation
// Controls") with the variant for element->type; section 4's conditional
// offsets follow the ids the list already holds. Other numbers append nothing.
void AddParamSection(FlareElement* element, int32_t section);
