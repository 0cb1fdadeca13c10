/*
 * Runs a plug-in's entry point as a simulated effects host. It loads the module only after its
 * property list passes and the Documents folder is redirected, then fills the input record with C
 * callbacks that find the running host through a thread-local pointer. Each command sent through
 * Call makes the host current and first moves its unlocked handles. When the outermost command
 * returns, the host records as complaints any suites still acquired, handles left locked,
 * handle-table problems, holdings not given back and streams not disposed. Arbitrary data is
 * handled by sending the plug-in arbitrary-callback commands, and injected faults are raised as
 * real crashes inside chosen callbacks.
 */
#include "fxhost/sim_host.h"

#include <cstring>
#include <optional>

#include "fxhost/host_gdiplus.h"
#include "fxhost/pipl_module.h"
#include "fxhost/sim_handles.h"
#include "fxhost/sim_render.h"
#include "fxhost/sim_suites.h"
#include "fxhost/sim_ui_services.h"
#include "sdk/abi_check.h"  // the records this host passes are laid out as the real host's

namespace fxhost {

namespace {

// Set only while Call or RunAsCommand runs, and restored afterwards, so nested commands and other
// threads each see their own host; outside a command it is null.
thread_local SimHost* t_current = nullptr;

// A callback that has no host reference finds the running host here; the
// handle table is process-wide, like the real host's memory manager.
void Count() {
  // Every callback counts as a host call, and CountCallback also moves this host's unlocked
  // handles, so a pointer the plug-in kept across the call goes stale.
  if (SimHost* h = SimHost::Current()) h->CountCallback();
}

// Raises a pending injected fault for this point, if there is one; with no running host nothing
// happens.
void Fault(FaultPoint where) {
  if (SimHost* h = SimHost::Current()) h->MaybeFault(where);
}

// The new handle is owned by the current host, so MoveUnlocked(this) moves it. The fault check
// runs before the allocation, so an injected crash leaves no handle behind.
PF_Handle CbNewHandle(A_u_longlong size) {
  Count();
  Fault(FaultPoint::kNewHandle);
  return HandleTable::Instance().New(size, SimHost::Current());
}
void* CbLockHandle(PF_Handle h) {
  Count();
  Fault(FaultPoint::kLockHandle);
  return HandleTable::Instance().Lock(h);
}
// Unlike new and lock, unlock, dispose, size and resize have no fault point.
void CbUnlockHandle(PF_Handle h) {
  Count();
  HandleTable::Instance().Unlock(h);
}
void CbDisposeHandle(PF_Handle h) {
  Count();
  HandleTable::Instance().Dispose(h);
}
A_u_longlong CbHandleSize(PF_Handle h) {
  Count();
  return HandleTable::Instance().Size(h);
}
PF_Err CbResizeHandle(A_u_longlong size, PF_Handle* h) {
  Count();
  return HandleTable::Instance().Resize(size, h);
}

// With no running host, suite requests fail with not-found and nothing is counted; otherwise they
// count as a host call like any other.
SPErr CbAcquireSuite(const char* name, A_long version, const void** suite) {
  SimHost* h = SimHost::Current();
  if (!h) return kSPSuiteNotFoundError;
  h->CountCallback();
  return h->AcquireSuite(name, version, suite);
}
SPErr CbReleaseSuite(const char* name, A_long version) {
  SimHost* h = SimHost::Current();
  if (!h) return kSPSuiteNotFoundError;
  h->CountCallback();
  return h->ReleaseSuite(name, version);
}
// Two names are equal only when both are non-null and match, so a null name never equals anything.
SPBoolean CbIsEqual(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
// A zero-byte request becomes one byte, so a success always yields a non-null block and a null
// result can only mean out of memory.
SPErr CbAllocateBlock(size_t size, void** block) {
  Count();
  *block = std::malloc(size ? size : 1);
  return *block ? SPErr(kSPNoError) : SPErr(PF_Err_OUT_OF_MEMORY);
}
SPErr CbFreeBlock(void* block) {
  Count();
  std::free(block);
  return kSPNoError;
}
// The same one-byte minimum applies; a zero size passed to realloc could otherwise free the block
// and return null, which would read as a failure.
SPErr CbReallocateBlock(void* block, size_t size, void** out) {
  Count();
  *out = std::realloc(block, size ? size : 1);
  return *out ? SPErr(kSPNoError) : SPErr(PF_Err_OUT_OF_MEMORY);
}
// A no-op that always succeeds.
SPErr CbUndefined() { return kSPNoError; }

// The input record's callbacks take the effect reference, which is the host.
SimHost* HostOf(PF_ProgPtr effect_ref) {
  // InitRecords sets effect_ref to this host, so a cast recovers it. A null reference is not
  // counted, and the callers answer it with an error.
  SimHost* h = reinterpret_cast<SimHost*>(effect_ref);
  if (h) h->CountCallback();
  return h;
}
PF_Err CbAddParam(PF_ProgPtr ref, PF_ParamIndex index, PF_ParamDefPtr def) {
  SimHost* h = HostOf(ref);
  return h ? h->AddParam(index, def) : PF_Err_INVALID_CALLBACK;
}
// The unnamed time-step argument is ignored; only the time and its scale reach CheckoutParam.
PF_Err CbCheckoutParam(PF_ProgPtr ref, PF_ParamIndex index, A_long time, A_long, A_u_long time_scale,
                       PF_ParamDef* param) {
  SimHost* h = HostOf(ref);
  return h ? h->CheckoutParam(index, time, time_scale, param) : PF_Err_INVALID_CALLBACK;
}
PF_Err CbCheckinParam(PF_ProgPtr ref, PF_ParamDef* param) {
  SimHost* h = HostOf(ref);
  return h ? h->CheckinParam(param) : PF_Err_INVALID_CALLBACK;
}
PF_Err CbRegisterUi(PF_ProgPtr ref, PF_CustomUIInfo* info) {
  SimHost* h = HostOf(ref);
  return h ? h->RegisterUi(info) : PF_Err_INVALID_CALLBACK;
}
PF_Err CbGetPlatformData(PF_ProgPtr ref, PF_PlatDataID which, void* data) {
  SimHost* h = HostOf(ref);
  if (!h || !data) return PF_Err_BAD_CALLBACK_PARAM;
  // Only the main window can be asked for; any other platform data id is a bad parameter. The
  // window is created on first request by main_window().
  if (which != PF_PlatData_MAIN_WND) return PF_Err_BAD_CALLBACK_PARAM;
  *static_cast<HWND*>(data) = h->main_window();
  return PF_Err_NONE;
}

// The faults themselves. Plain code of the host's, raised from inside a
// callback the plug-in made.
volatile int* volatile g_null = nullptr;
// These are volatile, like g_null, so the null store and the division must happen at run time
// instead of being folded or dropped.
volatile int g_zero = 0;
volatile int g_one = 1;
volatile int g_depth_limit = 1 << 30;  // never reached: the stack ends first
// Each frame holds a 1 KB volatile array and uses it after the recursive call returns, so the
// recursion cannot become a loop and the stack runs out first.
__attribute__((noinline)) int Recurse(int depth) {
  volatile char frame[1024];
  frame[0] = char(depth);
  return depth < g_depth_limit ? Recurse(depth + 1) + frame[0] : 0;
}
// Raises the fault in host code, so the crash happens inside the callback the plug-in made, with
// the plug-in's frames below it on the stack.
void Raise(FaultKind kind) {
  switch (kind) {
    case FaultKind::kAccessViolation:
      *g_null = 1;
      break;
    case FaultKind::kDivideByZero:
      g_zero = g_one / g_zero;
      break;
    case FaultKind::kStackOverflow:
      Recurse(0);
      break;
  }
}

}  // namespace

SimHost* SimHost::Current() { return t_current; }

// Besides moving this host's unlocked handles, it makes switch_context_ current on switch_dc_ when
// one is set. Whatever rendering context the plug-in had current is therefore replaced across each
// host call.
void SimHost::CountCallback() {
  ++callback_count_;
  HandleTable::Instance().MoveUnlocked(this);
  if (switch_context_) wglMakeCurrent(switch_dc_, switch_context_);
}

SimHost::SimHost() {
  StartHostGdiplus();  // as a host does before it loads any plug-in
  InitRecords();
  OfferStandardSuites();
}

SimHost::~SimHost() {
  // Parameters are cleared first, because ClearParams disposes arbitrary data through the entry
  // point and Unload then clears that entry point.
  ClearParams();
  Unload();
  if (main_window_) DestroyWindow(main_window_);
}

// Each suite is keyed by name and version, so a request for any other version of a name is
// refused.
void SimHost::OfferStandardSuites() {
  OfferSuite(kAEGPUtilitySuite, kAEGPUtilitySuiteVersion, &kSimUtilitySuite);
  OfferSuite(kPFAppSuite, kPFAppSuiteVersion, &kSimAppSuite);
  OfferSuite(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion, &kSimPFInterfaceSuite);
  OfferSuite(kAEGPStreamSuite, kAEGPStreamSuiteVersion, &kSimStreamSuite);
  OfferSuite(kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion, &kSimDynamicStreamSuite);
  OfferSuite(kAEGPEffectSuite, kAEGPEffectSuiteVersion, &kSimEffectSuite);
  OfferUiServices(*this);
  OfferSuite(kAEGPLayerSuite, kAEGPLayerSuiteVersion, &kSimLayerSuite);
  OfferSuite(kAEGPCompSuite, kAEGPCompSuiteVersion, &kSimCompSuite);
  OfferSuite(kAEGPItemSuite, kAEGPItemSuiteVersion, &kSimItemSuite);
  OfferSuite(kAEGPCameraSuite, kAEGPCameraSuiteVersion, &kSimCameraSuite);
  OfferSuite(kAEGPLightSuite, kAEGPLightSuiteVersion, &kSimLightSuite);
  OfferSuite(kPFPathQuerySuite, kPFPathQuerySuiteVersion, &kSimPathQuerySuite);
  OfferSuite(kPFPathDataSuite, kPFPathDataSuiteVersion, &kSimPathDataSuite);
  OfferSuite(kPFPointParamSuite, kPFPointParamSuiteVersion, &kSimPointParamSuite);
  OfferSuite(kPFSampling8Suite, kPFSamplingSuiteVersion, &kSimSampling8Suite);
  OfferSuite(kPFSampling16Suite, kPFSamplingSuiteVersion, &kSimSampling16Suite);
  OfferSuite(kPFSamplingFloatSuite, kPFSamplingSuiteVersion, &kSimSamplingFloatSuite);
}

// The callback tables and the input record point into this object (utils, pica_basicP,
// effect_ref), so they are valid only while this host stays where it is.
void SimHost::InitRecords() {
  basic_.AcquireSuite = &CbAcquireSuite;
  basic_.ReleaseSuite = &CbReleaseSuite;
  basic_.IsEqual = &CbIsEqual;
  basic_.AllocateBlock = &CbAllocateBlock;
  basic_.FreeBlock = &CbFreeBlock;
  basic_.ReallocateBlock = &CbReallocateBlock;
  basic_.Undefined = &CbUndefined;

  utils_.host_new_handle = &CbNewHandle;
  utils_.host_lock_handle = &CbLockHandle;
  utils_.host_unlock_handle = &CbUnlockHandle;
  utils_.host_dispose_handle = &CbDisposeHandle;
  utils_.host_get_handle_size = &CbHandleSize;
  utils_.host_resize_handle = &CbResizeHandle;
  utils_.get_platform_data = &CbGetPlatformData;

  // The record is zeroed first, so every field not set below, sequence_data and num_params among
  // them, starts at zero.
  in_data_ = PF_InData{};
  in_data_.inter.add_param = &CbAddParam;
  in_data_.inter.checkout_param = &CbCheckoutParam;
  in_data_.inter.checkin_param = &CbCheckinParam;
  in_data_.inter.register_ui = &CbRegisterUi;
  InstallRenderCallbacks(&in_data_.inter, &utils_);
  in_data_.utils = &utils_;
  in_data_.pica_basicP = &basic_;
  in_data_.effect_ref = reinterpret_cast<PF_ProgPtr>(this);
  in_data_.version = PF_SpecVersion{13, 25};
  in_data_.quality = 1;
  // The clock counts 30 units a second, so total_time 300 is ten seconds and a step of 1 is one
  // unit.
  in_data_.time_scale = 30;
  in_data_.time_step = 1;
  in_data_.local_time_step = 1;
  in_data_.total_time = 300;
  in_data_.downsample_x = PF_RationalScale{1, 1};
  in_data_.downsample_y = PF_RationalScale{1, 1};
  in_data_.pixel_aspect_ratio = PF_RationalScale{1, 1};
  out_data_ = PF_OutData{};
}

// Any earlier module is unloaded first, so a failed Load always leaves the host with no entry
// point.
bool SimHost::Load(const std::wstring& path, std::string* error) {
  Unload();
  // As a host does: the property list, read from the file as data, decides
  // whether the plug-in is loaded at all and names its entry point.
  std::vector<PiplProperty> props;
  std::string reason;
  // Both checks report through reason, which becomes the error; nothing is loaded as code until
  // they pass.
  if (!ReadPiplFromFile(path, &props, &reason) || !AcceptPlugin(props, &reason)) {
    if (error) *error = "the host refuses the plug-in: " + reason;
    return false;
  }
  // The exported name of the entry point comes from the property keyed "8664".
  const std::string entry_name = FindProperty(props, "8664")->AsCString();
  // The user's files: a user's own data folder as it is, or a Documents
  // folder of this host's own with the stock assets laid out as the
  // installer lays them out, and the preferences asked for (the GPU
  // self-test runs only when asked for, whatever other runs left behind).
  // The plug-in must never see the real Documents folder instead.
  if (!user_files_.data_folder.empty()) reason = CheckUserDataFolder(user_files_.data_folder);
  if (reason.empty()) {
    documents_ = std::make_unique<PrivateDocuments>(user_files_.data_folder);
    // Each step runs only when the one before it succeeded. Stock assets and preferences are
    // written only into the private folder, never into a user's own data folder.
    if (documents_->CheckRedirect(&reason) && user_files_.data_folder.empty() &&
        (user_files_.stock_assets.empty() || documents_->UnpackStockAssets(user_files_.stock_assets, &reason)))
      documents_->WritePreferences(user_files_, &reason);
  }
  // On any folder problem the private Documents state is dropped and the plug-in is not loaded.
  if (!reason.empty()) {
    documents_.reset();
    if (error) *error = reason;
    return false;
  }
  module_ = LoadLibraryW(path.c_str());
  if (!module_) {
    if (error) *error = "cannot load the plug-in (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  // The cast goes through void* because GetProcAddress returns a function pointer of another type.
  entry_ = reinterpret_cast<PF_EntryPointFunc>(reinterpret_cast<void*>(GetProcAddress(module_, entry_name.c_str())));
  if (!entry_) {
    if (error) *error = "the plug-in has no " + entry_name;
    // Unload frees the module just loaded, so a module that lacks the entry point is not kept.
    Unload();
    return false;
  }
  return true;
}

// Uses an entry point linked into the test instead of a module. module_ stays null, and none of
// Load's property or folder steps run.
void SimHost::Attach(PF_EntryPointFunc entry) {
  Unload();
  entry_ = entry;
}

void SimHost::Unload() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
  entry_ = nullptr;
}

void SimHost::OfferSuite(const std::string& name, A_long version, const void* suite) {
  // Offering the same name and version again replaces the earlier table.
  suites_[{name, version}] = suite;
}

void SimHost::WithdrawSuite(const std::string& name, A_long version) { suites_.erase({name, version}); }

// Refused requests are recorded by name and version. Acquisitions are counted per name and
// version, so ReleaseSuite can match them and CheckManners can report what is still held.
SPErr SimHost::AcquireSuite(const char* name, A_long version, const void** suite) {
  if (!name || !suite) return kSPSuiteNotFoundError;
  auto it = suites_.find({name, version});
  if (it == suites_.end()) {
    refused_.emplace_back(name, version);
    *suite = nullptr;
    return kSPSuiteNotFoundError;
  }
  ++acquired_[{name, version}];
  *suite = it->second;
  return kSPNoError;
}

SPErr SimHost::ReleaseSuite(const char* name, A_long version) {
  if (!name) return kSPSuiteNotFoundError;
  auto it = acquired_.find({name, version});
  // A release with no matching acquisition in this command, or one more release than acquisitions,
  // is a complaint; the count never drops below zero.
  if (it == acquired_.end() || it->second == 0) {
    complaints_.push_back(std::string("release of a suite not acquired: ") + name);
    return kSPSuiteNotFoundError;
  }
  --it->second;
  return kSPNoError;
}

PF_Err SimHost::Call(PF_Cmd cmd, void* extra, PF_ParamDef** params) {
  if (!entry_) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  // Without an explicit array, the host's own parameters are passed. The array is rebuilt from
  // params_ on every call, so it includes parameters added since; index 0 is the input layer.
  if (!params && !params_.empty()) {
    param_array_.clear();
    for (auto& p : params_) param_array_.push_back(&p->def);
    params = param_array_.data();
  }
  // Global set-up is when the plug-in asks for the Documents folder; it is
  // not sent without the redirect to the host's own.
  std::optional<PrivateDocuments::Redirect> documents;
  if (cmd == PF_Cmd_GLOBAL_SETUP && documents_) {
    documents.emplace(*documents_);
    if (!documents->active()) {
      complaints_.push_back("global set-up not sent: the Documents folder could not be redirected");
      return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
  }
  // Saving and restoring the previous host lets a command sent while the host answers a plug-in
  // callback nest inside the outer one; call_depth_ counts that nesting.
  SimHost* previous = t_current;
  t_current = this;
  ++call_depth_;
  // Between commands the host has control: what is unlocked moves.
  HandleTable::Instance().MoveUnlocked(this);
  PF_Err err = entry_(cmd, &in_data_, &out_data_, params, nullptr, extra);
  // Ends the Documents redirect as soon as the plug-in returns, so it covers only the set-up
  // command.
  documents.reset();
  t_current = previous;
  --call_depth_;
  if (err == PF_Err_NONE) {
    // Only a successful command passes its results on. Sequence data from set-up or re-set-up, and
    // the parameter count from parameter set-up, are copied into the input record for later
    // commands.
    if (cmd == PF_Cmd_SEQUENCE_SETUP || cmd == PF_Cmd_SEQUENCE_RESETUP) in_data_.sequence_data = out_data_.sequence_data;
    if (cmd == PF_Cmd_PARAMS_SETUP) in_data_.num_params = out_data_.num_params;
  }
  // A command the host sends while it answers one of the plug-in's calls
  // (copying arbitrary data for a stream value) is checked with the outer one.
  if (call_depth_ == 0) CheckManners(cmd);
  return err;
}

// Runs host-side code as if it were a command, so callbacks made from body find this host and the
// same end-of-command checks apply. Unlike Call, it does not move handles first and needs no entry
// point.
void SimHost::RunAsCommand(PF_Cmd cmd, const std::function<void()>& body) {
  SimHost* previous = t_current;
  t_current = this;
  ++call_depth_;
  body();
  t_current = previous;
  if (--call_depth_ == 0) CheckManners(cmd);
}

// Each check also resets what it checked, so the next command starts clean: suite counts, holdings
// and live streams are cleared, and handle complaints are taken. Example: a suite acquired twice
// and released once has a count of 1 and gives one complaint naming it and its version.
void SimHost::CheckManners(PF_Cmd cmd) {
  const std::string command = "command " + std::to_string(cmd);
  for (auto& a : acquired_)
    if (a.second != 0)
      complaints_.push_back(command + " kept suite \"" + a.first.first + "\" v" + std::to_string(a.first.second) +
                            " acquired");
  acquired_.clear();
  if (check_locks_)
    for (PF_Handle h : HandleTable::Instance().LockedHandles())
      complaints_.push_back(command + " left a handle locked (" +
                            std::to_string(HandleTable::Instance().LockCount(h)) + ")");
  for (const std::string& c : HandleTable::Instance().TakeComplaints()) complaints_.push_back(command + ": " + c);
  for (const std::string& c : holdings_.Leftovers(command)) complaints_.push_back(c);
  if (!suite_state_.live_streams.empty())
    complaints_.push_back(command + " left " + std::to_string(suite_state_.live_streams.size()) + " stream(s) undisposed");
  suite_state_.live_streams.clear();
}

// Created on first request and kept until the host is destroyed; it is not made visible here.
HWND SimHost::main_window() {
  if (!main_window_) {
    main_window_ = CreateWindowExW(0, L"STATIC", L"Simulated host", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  return main_window_;
}

// --- Parameters

PF_Err SimHost::AddParam(PF_ParamIndex index, const PF_ParamDef* def) {
  // The fault check comes first, so an injected crash happens even for a null definition.
  MaybeFault(FaultPoint::kAddParam);
  if (!def) return PF_Err_BAD_CALLBACK_PARAM;
  // Only index -1 is expected. Any other index is reported, but the parameter is still appended,
  // so the plug-in's first parameter always gets index 1.
  if (index != -1) complaints_.push_back("parameter added at a fixed index");
  if (params_.empty()) {  // the input layer comes first
    auto input = std::make_unique<SimParam>();
    input->def.param_type = PF_Param_LAYER;
    params_.push_back(std::move(input));
  }
  auto p = std::make_unique<SimParam>();
  p->def = *def;
  // Popup names and checkbox labels are copied into the stored parameter, and the definition is
  // pointed at the copy, so the plug-in's strings need not outlive the call. Each SimParam is held
  // on the heap, so those pointers stay valid as params_ grows.
  if (def->param_type == PF_Param_POPUP && def->u.pd.u.namesptr) {
    p->choices = def->u.pd.u.namesptr;
    p->def.u.pd.u.namesptr = p->choices.c_str();
  }
  if (def->param_type == PF_Param_CHECKBOX && def->u.bd.u.nameptr) {
    p->label = def->u.bd.u.nameptr;
    p->def.u.bd.u.nameptr = p->label.c_str();
  }
  params_.push_back(std::move(p));
  return PF_Err_NONE;
}

// Searches from index 1, skipping the input layer. The first parameter with that id is returned,
// or null when there is none.
PF_ParamDef* SimHost::ParamById(A_long id) {
  for (size_t i = 1; i < params_.size(); ++i)
    if (params_[i]->def.uu.id == id) return &params_[i]->def;
  return nullptr;
}

// There is no bounds check, so the index must be valid. The stored definition is copied and any
// animation rewrites only the copy for that time, so stored values never change.
PF_ParamDef SimHost::ParamValueAt(PF_ParamIndex index, A_long time) const {
  const SimParam& stored = *params_[size_t(index)];
  PF_ParamDef value = stored.def;
  if (stored.animation) stored.animation(time, &value);
  return value;
}

// Layer animation applies only to indices 1 and up. Otherwise the static layer is used, which for
// index 0 is the effect's own layer.
AEGP_LayerIDVal SimHost::LayerParamValueAt(PF_ParamIndex index, A_long time) const {
  if (index > 0 && index < PF_ParamIndex(params_.size()) && params_[size_t(index)]->layer_animation)
    return params_[size_t(index)]->layer_animation(time);
  return LayerParamValue(index);
}

// Converts a composition time to the record's scale and subtracts the effect layer's offset; a
// zero scale counts as the record's own scale. Example: with scale 30, time 2/1 gives 60, and an
// offset of 15/30 gives 60 - 15 = 45.
A_long SimHost::EffectTimeOf(const A_Time& comp_time) {
  const A_u_long scale = in_data_.time_scale ? in_data_.time_scale : 1;
  const auto in_scale = [scale](const A_Time& t) {
    return t.scale == scale || t.scale == 0 ? t.value : A_long(int64_t(t.value) * scale / t.scale);
  };
  const SimLayer* effect = comp_.effect_layer();
  return in_scale(comp_time) - (effect ? in_scale(effect->offset) : 0);
}

PF_Err SimHost::CheckoutParam(PF_ParamIndex index, A_long time, A_u_long time_scale, PF_ParamDef* param) {
  MaybeFault(FaultPoint::kCheckoutParam);
  if (!param) return PF_Err_BAD_CALLBACK_PARAM;
  // Index 0, the input layer, cannot be checked out, and neither can any index past the last
  // parameter. Example of the rescaling: time 10 in scale 60, with the record at 30, becomes 5,
  // because integer division truncates.
  if (index <= 0 || index >= PF_ParamIndex(params_.size())) return PF_Err_INVALID_INDEX;
  // A time in another scale is the same instant on the input record's clock.
  if (time_scale != 0 && in_data_.time_scale != 0 && time_scale != in_data_.time_scale)
    time = A_long(int64_t(time) * in_data_.time_scale / time_scale);
  *param = ParamValueAt(index, time);
  if (param->param_type == PF_Param_POINT) {
    // Points are delivered at the current resolution.
    param->u.td.x_value = PF_Fixed(AtResolution(param->u.td.x_value, in_data_.downsample_x));
    param->u.td.y_value = PF_Fixed(AtResolution(param->u.td.y_value, in_data_.downsample_y));
  }
  // Every read is logged with the converted time. Checking out the same definition twice holds it
  // twice, so it needs two check-ins.
  render_log_.param_reads.push_back({index, time});
  // Known by the definition the value was written into.
  holdings_.Hand("parameter", reinterpret_cast<uintptr_t>(param), uintptr_t(index));
  return PF_Err_NONE;
}

// Sets values as applying the effect would. Points go to their default percentage of the effect
// layer's source size; with no layer or source they go to 0. Example: a default of 50 on a source
// 1920 wide gives x 960. Arbitrary data without a value gets a copy of its default, made by the
// plug-in.
PF_Err SimHost::ApplyEffect() {
  const SimLayer* layer = comp_.effect_layer();
  const A_long width = layer && layer->source ? layer->source->width : 0;
  const A_long height = layer && layer->source ? layer->source->height : 0;
  for (auto& p : params_) {
    PF_ParamDef& d = p->def;
    if (d.param_type == PF_Param_POINT) {
      d.u.td.x_value = PF_Fixed(int64_t(d.u.td.x_dephault) * width / 100);
      d.u.td.y_value = PF_Fixed(int64_t(d.u.td.y_dephault) * height / 100);
    } else if (d.param_type == PF_Param_ARBITRARY_DATA && !d.u.arb_d.value && d.u.arb_d.dephault) {
      PF_Handle copy = nullptr;
      // The first copy error stops the loop; parameters handled before it keep their new values.
      if (PF_Err err = ArbCopy(d.u.arb_d.dephault, &copy)) return err;
      d.u.arb_d.value = copy;
    }
  }
  return PF_Err_NONE;
}

// Every layer parameter with that id is set, not only the first.
void SimHost::SetLayerParam(A_long id, AEGP_LayerIDVal layer) {
  for (size_t i = 1; i < params_.size(); ++i)
    if (params_[i]->def.uu.id == id && params_[i]->def.param_type == PF_Param_LAYER) params_[i]->layer = layer;
}

AEGP_LayerIDVal SimHost::LayerParamValue(PF_ParamIndex index) const {
  if (index == 0) return comp_.effect_layer_id;
  if (index < 0 || index >= PF_ParamIndex(params_.size())) return 0;
  return params_[size_t(index)]->layer;
}

// ParamValueAt consults the function on every checkout, passing the time and the copied
// definition.
void SimHost::AnimateParam(A_long id, std::function<void(A_long, PF_ParamDef*)> animation) {
  for (size_t i = 1; i < params_.size(); ++i)
    if (params_[i]->def.uu.id == id) params_[i]->animation = std::move(animation);
}

void SimHost::AnimateLayerParam(A_long id, std::function<AEGP_LayerIDVal(A_long)> animation) {
  for (size_t i = 1; i < params_.size(); ++i)
    if (params_[i]->def.uu.id == id && params_[i]->def.param_type == PF_Param_LAYER)
      params_[i]->layer_animation = std::move(animation);
}

// Only the first arbitrary-data parameter takes the handle, after its old value is disposed
// through the plug-in. With no such parameter, nothing changes.
void SimHost::SetOptions(PF_Handle flare) {
  for (auto& p : params_)
    if (p->def.param_type == PF_Param_ARBITRARY_DATA) {
      if (p->def.u.arb_d.value) ArbDispose(p->def.u.arb_d.value);
      p->def.u.arb_d.value = flare;
      return;
    }
}

PF_Err SimHost::CheckinParam(PF_ParamDef* param) {
  if (!param) return PF_Err_BAD_CALLBACK_PARAM;
  uintptr_t index = 0;
  // The definition's address is the key, as in CheckoutParam, so a definition checked out once
  // cannot be checked in twice.
  if (!holdings_.Take("parameter", reinterpret_cast<uintptr_t>(param), &index)) {
    complaints_.push_back("check-in of a parameter that is not checked out (checked in twice, or never checked out)");
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  // The remembered index is compared with the id the plug-in hands back. A mismatch is reported,
  // but the check-in still succeeds.
  if (index < params_.size() && param->uu.id != params_[index]->def.uu.id)
    complaints_.push_back("parameter " + std::to_string(params_[index]->def.uu.id) + " checked in as parameter " +
                          std::to_string(param->uu.id));
  return PF_Err_NONE;
}

// The call is counted even when info is null; a later registration replaces the earlier one.
PF_Err SimHost::RegisterUi(const PF_CustomUIInfo* info) {
  ++register_ui_calls_;
  if (!info) return PF_Err_BAD_CALLBACK_PARAM;
  ui_ = *info;
  has_ui_ = true;
  return PF_Err_NONE;
}

// Arbitrary data is disposed through the plug-in only while an entry point is attached; otherwise
// the handles are simply forgotten.
void SimHost::ClearParams() {
  if (entry_) ForgetUndo(*this);
  for (auto& p : params_)
    if (p->def.param_type == PF_Param_ARBITRARY_DATA) {
      if (entry_) {
        if (p->def.u.arb_d.value) ArbDispose(p->def.u.arb_d.value);
        if (p->def.u.arb_d.dephault) ArbDispose(p->def.u.arb_d.dephault);
      }
    }
  params_.clear();
  param_array_.clear();
}

// --- Arbitrary data

PF_Err SimHost::Arbitrary(PF_ArbParamsExtra& request) {
  request.id = 24;
  return Call(PF_Cmd_ARBITRARY_CALLBACK, &request);
}

// Each helper zeroes a request, fills the union member for its function and passes the caller's
// pointers through, so the plug-in writes its results straight into them.
PF_Err SimHost::ArbNew(PF_Handle* out) {
  PF_ArbParamsExtra r{};
  r.which_function = PF_Arbitrary_NEW_FUNC;
  r.u.new_func_params.refconPV = reinterpret_cast<void*>(1);
  r.u.new_func_params.arbPH = out;
  return Arbitrary(r);
}

PF_Err SimHost::ArbDispose(PF_Handle h) {
  PF_ArbParamsExtra r{};
  r.which_function = PF_Arbitrary_DISPOSE_FUNC;
  r.u.dispose_func_params.arbH = h;
  return Arbitrary(r);
}

PF_Err SimHost::ArbCopy(PF_Handle source, PF_Handle* destination) {
  PF_ArbParamsExtra r{};
  r.which_function = PF_Arbitrary_COPY_FUNC;
  r.u.copy_func_params.src_arbH = source;
  r.u.copy_func_params.dst_arbPH = destination;
  return Arbitrary(r);
}

PF_Err SimHost::ArbFlatSize(PF_Handle h, A_u_long* size) {
  PF_ArbParamsExtra r{};
  r.which_function = PF_Arbitrary_FLAT_SIZE_FUNC;
  r.u.flat_size_func_params.arbH = h;
  r.u.flat_size_func_params.flat_data_sizePLu = size;
  return Arbitrary(r);
}

PF_Err SimHost::ArbFlatten(PF_Handle h, void* buffer, A_u_long buffer_size) {
  PF_ArbParamsExtra r{};
  r.which_function = PF_Arbitrary_FLATTEN_FUNC;
  r.u.flatten_func_params.arbH = h;
  r.u.flatten_func_params.buf_sizeLu = buffer_size;
  r.u.flatten_func_params.flat_dataPV = buffer;
  return Arbitrary(r);
}

PF_Err SimHost::ArbUnflatten(const void* bytes, A_u_long size, PF_Handle* out) {
  PF_ArbParamsExtra r{};
  r.which_function = PF_Arbitrary_UNFLATTEN_FUNC;
  r.u.unflatten_func_params.buf_sizeLu = size;
  r.u.unflatten_func_params.flat_dataPV = bytes;
  r.u.unflatten_func_params.arbPH = out;
  return Arbitrary(r);
}

// --- Fault injection

void SimHost::InjectFault(FaultPoint where, FaultKind kind, int nth) { faults_.push_back(Fault{where, kind, nth}); }

// Counts down each fault for this point in turn. The first to reach zero is removed before it is
// raised, so it never fires again, and later faults are not counted on that call. Example: nth 2
// lets the first call pass and fires on the second.
void SimHost::MaybeFault(FaultPoint where) {
  for (size_t i = 0; i < faults_.size(); ++i) {
    Fault& f = faults_[i];
    if (f.where != where || --f.countdown > 0) continue;
    FaultKind kind = f.kind;
    faults_.erase(faults_.begin() + long(i));
    Raise(kind);
    return;
  }
}

// Hands over the complaints gathered so far and leaves the list empty.
std::vector<std::string> SimHost::TakeComplaints() {
  std::vector<std::string> out;
  out.swap(complaints_);
  return out;
}

// Returns the folder of the running executable without a trailing separator, or an empty string
// when the path has no separator.
std::wstring ExecutableFolder() {
  wchar_t buffer[MAX_PATH * 2];
  DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
  std::wstring path(buffer, n);
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace fxhost
