// The "Options" parameter's value: one flare document per instance, made,
// copied, sized, flattened and read back on the host's request. Its flat form
// is the preset file format, so a project stores the flare as a preset does.
//
// A handle stored where the host reads it (the request's out pointer) is the
// host's from then on, also when the callback then fails: the host keeps the
// default document it was given.
#include "engine/flare_format.h"
#include "host/global_setup_seams.h"
#include "host/handlers.h"
#include "host/host_memory.h"

namespace {

// A new default flare stored through `out` and handed to the host.
PF_Err NewDefaultFlare(CommandMemory& memory, PF_ArbitraryH* out) {
  if (!out) return PF_Err_BAD_CALLBACK_PARAM;
  MemoryHandle flare = nullptr;
  if (PF_Err err = CreateDefaultFlare(&memory, &flare)) return err;
  *out = ToHost(flare);
  memory.Keep(*out);
  return PF_Err_NONE;
}

PF_Err Copy(CommandMemory& memory, PF_ArbitraryH source, PF_ArbitraryH* destination) {
  if (PF_Err err = NewDefaultFlare(memory, destination)) return err;
  if (!source) return PF_Err_NONE;
  const Flare* from = LockFlare(memory, source);
  Flare* to = from ? LockFlare(memory, *destination) : nullptr;
  if (!to) return PF_Err_OUT_OF_MEMORY;  // what is locked is unlocked by `memory`
  PF_Err err = CopyFlare(to, from);
  memory.Unlock(*destination);
  memory.Unlock(source);
  return err;
}

PF_Err FlatSize(CommandMemory& memory, PF_ArbitraryH h, A_u_long* size) {
  if (!size) return PF_Err_BAD_CALLBACK_PARAM;
  const Flare* flare = LockFlare(memory, h);
  if (!flare) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  *size = FlareFlatSize(flare);
  memory.Unlock(h);
  return *size ? PF_Err_NONE : PF_Err_INTERNAL_STRUCT_DAMAGED;
}

// Writes nothing beyond the host's buffer: a buffer smaller than the image
// is refused whole.
PF_Err Flatten(CommandMemory& memory, PF_ArbitraryH h, void* buffer, A_u_long buffer_size) {
  const Flare* flare = LockFlare(memory, h);
  if (!flare) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  PF_Err err = FlattenFlare(flare, buffer, buffer_size);
  memory.Unlock(h);
  return err;
}

// The bytes come from a project file: the reader treats them as untrusted
// and changes the new default document only when they read whole.
PF_Err Unflatten(CommandMemory& memory, const void* bytes, A_u_long size, PF_ArbitraryH* out) {
  if (PF_Err err = NewDefaultFlare(memory, out)) return err;
  if (size < 2) return PF_Err_NONE;  // nothing stored: the default flare
  if (!bytes) return PF_Err_BAD_CALLBACK_PARAM;
  Flare* flare = LockFlare(memory, *out);
  if (!flare) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  PF_Err err = UnflattenFlare(flare, bytes, size, RendererTextureNames());
  memory.Unlock(*out);
  return err;
}

}  // namespace

PF_Err ArbitraryCallback(PF_InData* in_data, PF_ArbParamsExtra* request) {
  if (!request) return PF_Err_BAD_CALLBACK_PARAM;
  CommandMemory memory(in_data);
  switch (request->which_function) {
    case PF_Arbitrary_NEW_FUNC:
      return NewDefaultFlare(memory, request->u.new_func_params.arbPH);
    case PF_Arbitrary_DISPOSE_FUNC: {
      PF_ArbitraryH h = request->u.dispose_func_params.arbH;
      return h ? DisposeFlareHandle(memory, h) : PF_Err_NONE;
    }
    case PF_Arbitrary_COPY_FUNC:
      return Copy(memory, request->u.copy_func_params.src_arbH, request->u.copy_func_params.dst_arbPH);
    case PF_Arbitrary_FLAT_SIZE_FUNC:
      return FlatSize(memory, request->u.flat_size_func_params.arbH, request->u.flat_size_func_params.flat_data_sizePLu);
    case PF_Arbitrary_FLATTEN_FUNC: {
      auto& p = request->u.flatten_func_params;
      return Flatten(memory, p.arbH, p.flat_dataPV, p.buf_sizeLu);
    }
    case PF_Arbitrary_UNFLATTEN_FUNC: {
      auto& p = request->u.unflatten_func_params;
      return Unflatten(memory, p.flat_dataPV, p.buf_sizeLu, p.arbPH);
    }
    default:
      // Interpolation (the parameter cannot vary over time), comparison,
      // printing and scanning are not offered.
      return PF_Err_NONE;
  }
}
