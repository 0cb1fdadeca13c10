#include "fxhost/sim_host.h"

#include <cstring>

#include "fxhost/sim_handles.h"

namespace fxhost {

namespace {

thread_local SimHost* t_current = nullptr;

// A callback that has no host reference finds the running host here; the
// handle table is process-wide, like the real host's memory manager.
void Count() {
  if (SimHost* h = SimHost::Current()) h->CountCallback();
}

PF_Handle CbNewHandle(A_u_longlong size) {
  Count();
  return HandleTable::Instance().New(size);
}
void* CbLockHandle(PF_Handle h) {
  Count();
  return HandleTable::Instance().Lock(h);
}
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
SPBoolean CbIsEqual(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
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
SPErr CbReallocateBlock(void* block, size_t size, void** out) {
  Count();
  *out = std::realloc(block, size ? size : 1);
  return *out ? SPErr(kSPNoError) : SPErr(PF_Err_OUT_OF_MEMORY);
}
SPErr CbUndefined() { return kSPNoError; }

}  // namespace

SimHost* SimHost::Current() { return t_current; }

SimHost::SimHost() { InitRecords(); }

SimHost::~SimHost() { Unload(); }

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

  in_data_ = PF_InData{};
  in_data_.utils = &utils_;
  in_data_.pica_basicP = &basic_;
  in_data_.effect_ref = reinterpret_cast<PF_ProgPtr>(this);
  in_data_.version = PF_SpecVersion{13, 25};
  in_data_.quality = 1;
  in_data_.time_scale = 30;
  in_data_.time_step = 1;
  in_data_.local_time_step = 1;
  in_data_.total_time = 300;
  in_data_.downsample_x = PF_RationalScale{1, 1};
  in_data_.downsample_y = PF_RationalScale{1, 1};
  in_data_.pixel_aspect_ratio = PF_RationalScale{1, 1};
  out_data_ = PF_OutData{};
}

bool SimHost::Load(const std::wstring& path, std::string* error) {
  Unload();
  module_ = LoadLibraryW(path.c_str());
  if (!module_) {
    if (error) *error = "cannot load the plug-in (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  entry_ = reinterpret_cast<PF_EntryPointFunc>(
      reinterpret_cast<void*>(GetProcAddress(module_, "EntryPointFunc")));
  if (!entry_) {
    if (error) *error = "the plug-in has no EntryPointFunc";
    Unload();
    return false;
  }
  return true;
}

void SimHost::Unload() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
  entry_ = nullptr;
}

void SimHost::OfferSuite(const std::string& name, A_long version, const void* suite) {
  suites_[{name, version}] = suite;
}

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
  if (it == acquired_.end() || it->second == 0) {
    complaints_.push_back(std::string("release of a suite not acquired: ") + name);
    return kSPSuiteNotFoundError;
  }
  --it->second;
  return kSPNoError;
}

PF_Err SimHost::Call(PF_Cmd cmd, void* extra, PF_ParamDef** params) {
  if (!entry_) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  SimHost* previous = t_current;
  t_current = this;
  PF_Err err = entry_(cmd, &in_data_, &out_data_, params, nullptr, extra);
  t_current = previous;

  for (auto& a : acquired_)
    if (a.second != 0)
      complaints_.push_back("command " + std::to_string(cmd) + " kept suite \"" + a.first.first +
                            "\" v" + std::to_string(a.first.second) + " acquired");
  acquired_.clear();
  if (check_locks_)
    for (PF_Handle h : HandleTable::Instance().LockedHandles())
      complaints_.push_back("command " + std::to_string(cmd) + " left a handle locked (" +
                            std::to_string(HandleTable::Instance().LockCount(h)) + ")");
  for (const std::string& c : HandleTable::Instance().TakeComplaints())
    complaints_.push_back("command " + std::to_string(cmd) + ": " + c);
  return err;
}

std::vector<std::string> SimHost::TakeComplaints() {
  std::vector<std::string> out;
  out.swap(complaints_);
  return out;
}

std::wstring ExecutableFolder() {
  wchar_t buffer[MAX_PATH * 2];
  DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
  std::wstring path(buffer, n);
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace fxhost
