// Flare byte format.
//
// One serialised form ("LVP", version 3, records of a 16-bit tag and a 16-bit
// length) serves preset files, saved custom objects and the project data of
// the effect's "Options" parameter. Only values travel: the reader rebuilds
// every element from the current factory and fills values by id, so older
// files with shorter lists load into complete current elements.
//
// The reader takes bytes from other people's files and from projects: it
// never reads outside the image, never leaves the target half-written, and
// can allocate no more than kMaxFlareElements elements' worth of memory.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/flare_document.h"
#include "engine/engine_status.h"
#include "engine/memory_handles.h"
#include "engine/texture_names.h"

// Exact image size: 14 + 57 x globals + sum over elements of (91 + 57 x its
// parameters); null slots are not written. 0 for a null or unusable flare.
uint32_t FlareFlatSize(const Flare* flare);

// Writes the image into `out` (at least FlareFlatSize bytes). Returns 0, or
// 512 for an unusable flare or a buffer that is too small.
int32_t FlattenFlare(const Flare* flare, void* out, size_t outSize);

// Reads an image into an existing flare: its stack is replaced by the stored
// elements and its global values by the stored ones (globals missing from the
// image keep theirs). The image is parsed into a temporary and the flare is
// changed only on success. Returns
//   0   success;
//   4   out of memory;
//   512 unusable flare; fewer than 4 bytes; magic not "LVP"; version not 3;
//       a record header or payload running past the end; a payload shorter
//       than its field (tags 1, 3, 4, 50, 51: 4/1/1/4/4 bytes; 52: 32 bytes);
//       more than kMaxFlareElements elements.
// Values are brought into range: a Float or Point with limits is clamped, a
// NaN (and, without limits, an infinity) becomes the default, a Choice index
// is held to its labels, a Checkbox to 0/1, hidden and solo to 0/1. Stored
// names are terminated inside their fields. Texture names are resolved
// against `textures` (null: empty lists, every texture falls back to index 0).
int32_t UnflattenFlare(Flare* flare, const void* bytes, size_t length, const TextureNameLists* textures);

// UnflattenFlare, telling which check refused the image (HostStatus of the
// result is what UnflattenFlare returns).
EngineStatus ReadFlareImage(Flare* flare, const void* bytes, size_t length, const TextureNameLists* textures);

// Two NUL-terminated names equal when ASCII letters are compared ignoring
// case (how stored texture names are matched; other bytes compare as they
// are). Neither may be null.
bool EqualNoCase(const char* a, const char* b);

// Fills a usable flare with the built-in default flare:
// nine elements, global "Color" 0xB8B0A1, every other value at its default.
// Returns 0, 4 or 512.
int32_t BuildDefaultFlare(Flare* flare);

// Makes a new handle of `memory` holding a Flare (constructed in place) with
// the default flare, unlocked, and stores it through `outHandle`. Returns 0;
// 4 when no handle is given or memory runs out; 512 for missing arguments
// or a handle that cannot be locked or is misaligned (the handle is then
// disposed and nothing is stored).
int32_t CreateDefaultFlare(HandleMemory* memory, MemoryHandle* outHandle);
