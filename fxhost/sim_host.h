// The simulated effect host: loads Lumivane.aex, drives its entry point with
// real command sequences and serves the callbacks and suites it uses. It is
// the plug-in's test bench and the engine of the command-line renderer.
//
// After every command the host checks the plug-in's manners: every suite it
// acquired has been released, no handle is left locked, no dead handle was
// touched. Violations are collected as complaints.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/host_api.h"

namespace fxhost {

class SimHost {
 public:
  SimHost();
  ~SimHost();
  SimHost(const SimHost&) = delete;
  SimHost& operator=(const SimHost&) = delete;

  // Loads the plug-in (LoadLibrary) and resolves EntryPointFunc.
  bool Load(const std::wstring& path, std::string* error);
  void Unload();
  bool loaded() const { return entry_ != nullptr; }

  // Sends one command. The host's records are this object's in_data/out_data.
  PF_Err Call(PF_Cmd cmd, void* extra = nullptr, PF_ParamDef** params = nullptr);

  PF_InData& in_data() { return in_data_; }
  PF_OutData& out_data() { return out_data_; }

  // Suites offered to the plug-in, by name and version.
  void OfferSuite(const std::string& name, A_long version, const void* suite);

  // Whether a handle left locked at the end of a command is a complaint
  // (switched off where several hosts share the process's handles).
  void set_check_locks(bool on) { check_locks_ = on; }

  // Number of host callbacks and suite requests the plug-in made.
  int callback_count() const { return callback_count_; }
  void CountCallback() { ++callback_count_; }

  // Complaints gathered since the last call of this function.
  std::vector<std::string> TakeComplaints();

  // Suite requests the host refused (name and version).
  const std::vector<std::pair<std::string, A_long>>& refused_suites() const { return refused_; }

  // The host whose command is running on this thread (callbacks without a
  // reference argument find their host through it).
  static SimHost* Current();

  // Basic-suite plumbing (public for the C callbacks).
  SPErr AcquireSuite(const char* name, A_long version, const void** suite);
  SPErr ReleaseSuite(const char* name, A_long version);

 private:
  void InitRecords();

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
};

// The folder of the running executable (where Lumivane.aex is built).
std::wstring ExecutableFolder();

}  // namespace fxhost
