// The simulated effect host: loads Lumivane.aex (or takes an entry point
// linked into the test itself), drives its entry point with real command
// sequences and serves the callbacks and suites it uses. It is the
// plug-in's test bench and the engine of the command-line tool.
//
// After every command the host checks the plug-in's manners: every suite it
// acquired has been released, no handle is left locked, no dead handle was
// touched, every parameter checked out was checked in, every stream and
// effect reference was disposed. Violations are collected as complaints.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/host_api.h"

namespace fxhost {

// Where an injected fault strikes: inside a host callback, so it is raised
// within the plug-in's command (and its guard).
enum class FaultPoint {
  kNewHandle,
  kLockHandle,
  kAddParam,
  kCheckoutParam,
  kSetStreamFlag,
};
enum class FaultKind { kAccessViolation, kDivideByZero, kStackOverflow };

// One parameter as the plug-in defined it, with the texts its pointers named
// copied into the host's own storage.
struct SimParam {
  PF_ParamDef def{};
  std::string choices;   // popup labels
  std::string label;     // checkbox label
};

class SimHost {
 public:
  SimHost();
  ~SimHost();
  SimHost(const SimHost&) = delete;
  SimHost& operator=(const SimHost&) = delete;

  // Loads the plug-in (LoadLibrary) and resolves EntryPointFunc.
  bool Load(const std::wstring& path, std::string* error);
  // Uses an entry point linked into this program instead.
  void Attach(PF_EntryPointFunc entry);
  void Unload();
  bool loaded() const { return entry_ != nullptr; }

  // Sends one command. The host's records are this object's in_data/out_data;
  // without `params` the parameter store is passed once parameters exist.
  // After sequence set-up the new record becomes the input record's, as a
  // host keeps it; after parameter set-up the count goes into the input record.
  PF_Err Call(PF_Cmd cmd, void* extra = nullptr, PF_ParamDef** params = nullptr);

  PF_InData& in_data() { return in_data_; }
  PF_OutData& out_data() { return out_data_; }

  // Suites offered to the plug-in, by name and version. The standard ones
  // (the plug-in's set-up and parameter-interface suites) are offered from
  // the start; WithdrawSuite takes one away.
  void OfferSuite(const std::string& name, A_long version, const void* suite);
  void WithdrawSuite(const std::string& name, A_long version);

  // Whether a handle left locked at the end of a command is a complaint
  // (switched off where several hosts share the process's handles).
  void set_check_locks(bool on) { check_locks_ = on; }

  // Number of host callbacks and suite requests the plug-in made.
  int callback_count() const { return callback_count_; }
  void CountCallback() { ++callback_count_; }

  // Complaints gathered since the last call of this function.
  std::vector<std::string> TakeComplaints();
  void Complain(const std::string& what) { complaints_.push_back(what); }

  // Suite requests the host refused (name and version).
  const std::vector<std::pair<std::string, A_long>>& refused_suites() const { return refused_; }

  // --- What the standard suites saw and answer
  struct SuiteState {
    bool render_engine = false;
    A_Err register_result = 0;
    int registrations = 0;
    std::string registered_name;
    AEGP_PluginID plugin_id = 0x4C56;
    std::map<int, bool> hidden;      // host parameter index -> hidden flag last set
    int hidden_calls = 0;
    std::map<uintptr_t, int> live_streams;  // stream -> parameter index
    int live_effects = 0;
    int released_drawbot_objects = 0;
    uintptr_t next_ref = 1;
  };
  SuiteState& suite_state() { return suite_state_; }

  // The window the host reports as its main window.
  HWND main_window();

  // --- Parameters
  // Index 0 is the input layer; the rest are the plug-in's definitions in
  // add order. Values start at the defaults.
  const std::vector<std::unique_ptr<SimParam>>& params() const { return params_; }
  PF_ParamDef* ParamById(A_long id);
  const PF_CustomUIInfo* registered_ui() const { return has_ui_ ? &ui_ : nullptr; }
  int register_ui_calls() const { return register_ui_calls_; }
  // Forgets every parameter; arbitrary-data defaults go back to the plug-in.
  void ClearParams();

  // --- Arbitrary-data requests for the "Options" parameter
  PF_Err ArbNew(PF_Handle* out);
  PF_Err ArbDispose(PF_Handle h);
  PF_Err ArbCopy(PF_Handle source, PF_Handle* destination);
  PF_Err ArbFlatSize(PF_Handle h, A_u_long* size);
  PF_Err ArbFlatten(PF_Handle h, void* buffer, A_u_long buffer_size);
  PF_Err ArbUnflatten(const void* bytes, A_u_long size, PF_Handle* out);

  // --- Fault injection: the nth use (1 = the next) of the callback at
  // `where` raises `kind` inside the plug-in's command.
  void InjectFault(FaultPoint where, FaultKind kind, int nth = 1);
  void MaybeFault(FaultPoint where);

  // The host whose command is running on this thread (callbacks without a
  // reference argument find their host through it).
  static SimHost* Current();

  // Plumbing for the C callbacks.
  SPErr AcquireSuite(const char* name, A_long version, const void** suite);
  SPErr ReleaseSuite(const char* name, A_long version);
  PF_Err AddParam(PF_ParamIndex index, const PF_ParamDef* def);
  PF_Err CheckoutParam(PF_ParamIndex index, PF_ParamDef* param);
  PF_Err CheckinParam(PF_ParamDef* param);
  PF_Err RegisterUi(const PF_CustomUIInfo* info);

 private:
  void InitRecords();
  void OfferStandardSuites();
  void CheckManners(PF_Cmd cmd);
  PF_Err Arbitrary(PF_ArbParamsExtra& request);

  HMODULE module_ = nullptr;
  PF_EntryPointFunc entry_ = nullptr;
  PF_InData in_data_{};
  PF_OutData out_data_{};
  PF_UtilCallbacks utils_{};
  SPBasicSuite basic_{};
  std::map<std::pair<std::string, A_long>, const void*> suites_;
  std::map<std::pair<std::string, A_long>, int> acquired_;
  std::vector<std::pair<std::string, A_long>> refused_;
  std::vector<std::string> complaints_;
  int callback_count_ = 0;
  bool check_locks_ = true;

  SuiteState suite_state_;
  HWND main_window_ = nullptr;

  std::vector<std::unique_ptr<SimParam>> params_;
  std::vector<PF_ParamDef*> param_array_;
  PF_CustomUIInfo ui_{};
  bool has_ui_ = false;
  int register_ui_calls_ = 0;
  int checked_out_ = 0;

  struct Fault {
    FaultPoint where;
    FaultKind kind;
    int countdown;
  };
  std::vector<Fault> faults_;
};

// The folder of the running executable (where Lumivane.aex is built).
std::wstring ExecutableFolder();

}  // namespace fxhost
