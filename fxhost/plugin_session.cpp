/*
 * Starts and finishes a plug-in session on a SimHost: LoadPlugin chooses the user files and loads
 * the module, StartPlugin adds global and parameter set-up, and FinishPlugin undoes them in
 * reverse order and reports the host's complaints.
 */
#include "fxhost/plugin_session.h"

#include <cstdio>

#include "fxhost/sim_host.h"

namespace fxhost {

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "fxhost: %s\n", message.c_str());
  return status;
}

std::string LoadPlugin(SimHost& host, const PluginFiles& files) {
  UserFiles& user = host.user_files();
  // Without a data folder, the stock assets beside the program are used; with one, options that
  // would write fxhost's own preferences are refused.
  if (files.data_folder.empty()) {
    user.stock_assets = StockAssetsBesideProgram();
  } else {
    if (!user.presets_folder.empty() || user.gpu_self_test)
      return "--presets and --gpu-self-test write fxhost's own preferences file; a user's data folder keeps its own";
    user.data_folder = files.data_folder;
  }
  std::string error;
  host.Load(files.plugin, &error);
  return error;
}

std::string StartPlugin(SimHost& host, const PluginFiles& files) {
  std::string error = LoadPlugin(host, files);
  if (!error.empty()) return error;
  PF_Err err = host.Call(PF_Cmd_GLOBAL_SETUP);
  // Parameter set-up runs only when global set-up succeeded.
  if (!err) err = host.Call(PF_Cmd_PARAMS_SETUP);
  if (err) return "the plug-in did not set up (error " + std::to_string(err) + ")";
  return "";
}

int FinishPlugin(SimHost& host) {
  if (host.in_data().sequence_data) host.Call(PF_Cmd_SEQUENCE_SETDOWN);
  host.ClearParams();
  host.Call(PF_Cmd_GLOBAL_SETDOWN);
  int failures = 0;
  // Fail returns 1 by default, so each complaint adds one.
  for (const std::string& c : host.TakeComplaints()) failures += Fail("host check failed: " + c);
  return failures;
}

}  // namespace fxhost
