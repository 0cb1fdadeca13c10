// The simulated effect host: loads Lumivane.aex (or takes an entry point
// linked into the test itself), drives its entry point with real command
// sequences and serves the callbacks and suites it uses. It is the
// plug-in's test bench and the engine of the command-line tool.
//
// It behaves like a demanding host, so faults show in every test rather than
// in the field: unlocked handles move between commands and between host
// calls (sim_handles.h); values asked for at a time are the values at that
// time; output worlds are fenced by guard bytes, checked after every
// render, and input worlds are read-only (sim_world.h).
//
// After every command the host checks the plug-in's manners: every suite it
// acquired has been released, no handle is left locked, no dead handle was
// touched, every parameter checked out was checked in, every stream and
// effect reference was disposed, each given back once and only what was
// handed out. Violations are collected as complaints.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fxhost/sim_comp.h"
#include "fxhost/sim_holdings.h"
#include "fxhost/user_files.h"
#include "fxhost/sim_ui_services.h"
#include "fxhost/sim_world.h"
#include "sdk/host_api.h"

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
  AEGP_LayerIDVal layer = 0;  // layer parameters: the chosen layer, 0 for none
  // When set, the value at a time (the effect's layer time, in the input
  // record's time units): called on a copy of `def` at every check-out and
  // stream read.
  std::function<void(A_long time, PF_ParamDef* value)> animation;
  // Layer parameters: when set, the layer chosen at a time (as above).
  std::function<AEGP_LayerIDVal(A_long time)> layer_animation;
};

// One render request: a frame of the effect at one time and depth.
struct RenderJob {
  int16_t depth = 8;        // bits per channel
  A_long time = 0;          // the effect's time, in the composition's time units
  PF_LRect rect{0, 0, 0, 0};  // what is asked of the output; empty: the whole layer
  // Extra bytes at the end of every row of every world; the output's are
  // guard bytes that must stay untouched.
  A_long row_padding = 12;
  // The resolution: pixels of the worlds per layer pixel (1/2: half).
  PF_RationalScale downsample_x{1, 1}, downsample_y{1, 1};
  // The layer's pixel aspect ratio as the input record reports it.
  PF_RationalScale pixel_aspect{1, 1};
};

// A layer the effect asked for in pre-render.
struct LayerCheckout {
  PF_ParamIndex index;
  A_long checkout_id;
  PF_LRect requested;
  A_long time;
  PF_LRect result;
  AEGP_LayerIDVal layer;  // 0: no layer chosen
};

struct RenderOutcome {
  PF_Err pre_render = PF_Err_NONE;
  PF_Err render = PF_Err_NONE;
  PF_PreRenderOutput pre_output{};
  std::vector<LayerCheckout> checkouts;
  std::unique_ptr<SimWorld> output;  // what the effect rendered (null when pre-render failed)
};

// What the host saw during the last render, for tests.
struct RenderLog {
  struct ParamRead {
    PF_ParamIndex index;
    A_long time;
  };
  std::vector<ParamRead> param_reads;               // every parameter check-out
  std::vector<std::pair<A_long, A_long>> progress;  // (current, total) of every progress report
};

class SimHost {
 public:
  SimHost();
  ~SimHost();
  SimHost(const SimHost&) = delete;
  SimHost& operator=(const SimHost&) = delete;

  // Reads the plug-in's property list as data and refuses a plug-in this
  // host cannot run (fxhost/pipl.h); prepares the user's files in a
  // Documents folder of its own, or takes a user's data folder
  // (user_files()), and fails when the plug-in could not be shown that
  // Documents folder; then loads the plug-in (LoadLibrary) and resolves the
  // entry point the property list names.
  bool Load(const std::wstring& path, std::string* error);
  // The user's files Load prepares (set before Load).
  UserFiles& user_files() { return user_files_; }
  // The Documents folder the plug-in sees from global set-up on (null
  // before Load).
  const PrivateDocuments* documents() const { return documents_.get(); }
  // Uses an entry point linked into this program instead.
  void Attach(PF_EntryPointFunc entry);
  void Unload();
  bool loaded() const { return entry_ != nullptr; }

  // Sends one command. The host's records are this object's in_data/out_data;
  // without `params` the parameter store is passed once parameters exist.
  // After sequence set-up the new record becomes the input record's, as a
  // host keeps it; after parameter set-up the count goes into the input record.
  PF_Err Call(PF_Cmd cmd, void* extra = nullptr, PF_ParamDef** params = nullptr);
  // Runs `body` as the plug-in's code runs inside a command (code linked
  // into a test that uses the host's records): its suite calls find this
  // host, and the host's manners are checked afterwards.
  void RunAsCommand(PF_Cmd cmd, const std::function<void()>& body);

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
  // Every host call the plug-in makes comes through here: it is counted,
  // and the unlocked handles of this host's commands move, as a host may
  // move them whenever it has control.
  void CountCallback();
  // Within every host call, makes this OpenGL context current (as a host
  // that draws with OpenGL itself does); null contexts switch it off.
  void SwitchContextInCalls(HDC dc, HGLRC context) {
    switch_dc_ = dc;
    switch_context_ = context;
  }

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
    int released_drawbot_objects = 0;
    uintptr_t next_ref = 1;
    // The colour picker's scripted answer: its result (0 picks `picked`,
    // PF_Interrupt_CANCEL is the user's cancel, anything else a failure),
    // and what the last call asked with.
    struct ColorPicker {
      PF_Err result = PF_Err_NONE;
      PF_PixelFloat picked{1, 1, 1, 1};
      int calls = 0;
      std::string title;
      PF_PixelFloat start{};
    } color_picker;
  };
  SuiteState& suite_state() { return suite_state_; }

  // The window the host reports as its main window.
  HWND main_window();

  // The custom controls' drawing, item renders and stream writes
  // (sim_ui_services.h).
  SimUiServices& ui_services() { return ui_services_; }

  // --- Parameters
  // Index 0 is the input layer; the rest are the plug-in's definitions in
  // add order. Values start at the defaults.
  const std::vector<std::unique_ptr<SimParam>>& params() const { return params_; }
  PF_ParamDef* ParamById(A_long id);
  const PF_CustomUIInfo* registered_ui() const { return has_ui_ ? &ui_ : nullptr; }
  int register_ui_calls() const { return register_ui_calls_; }
  // Forgets every parameter; arbitrary-data defaults go back to the plug-in.
  void ClearParams();

  // --- The composition and rendering
  SimComp& comp() { return comp_; }
  // What a host does when the effect is applied to the composition's effect
  // layer: point parameters go from their percentage defaults to that
  // layer's pixels, and "Options" gets its own copy of its default (through
  // the plug-in). Call after parameter set-up and SimComp::Reset.
  PF_Err ApplyEffect();
  // Chooses the layer of a layer parameter (0: none).
  void SetLayerParam(A_long id, AEGP_LayerIDVal layer);
  AEGP_LayerIDVal LayerParamValue(PF_ParamIndex index) const;
  // Makes a parameter vary over time (see SimParam::animation).
  void AnimateParam(A_long id, std::function<void(A_long time, PF_ParamDef* value)> animation);
  void AnimateLayerParam(A_long id, std::function<AEGP_LayerIDVal(A_long time)> animation);
  // A parameter's value at the effect's time `time` (input record units),
  // and the layer a layer parameter chooses then.
  PF_ParamDef ParamValueAt(PF_ParamIndex index, A_long time) const;
  AEGP_LayerIDVal LayerParamValueAt(PF_ParamIndex index, A_long time) const;
  // The effect's time (input record units) at a composition time.
  A_long EffectTimeOf(const A_Time& comp_time);
  // Replaces the "Options" value, which the host owns from now on.
  void SetOptions(PF_Handle flare);

  // Pre-render, then render, as the host does for one frame. Returns the
  // first nonzero result.
  PF_Err Render(const RenderJob& job, RenderOutcome* outcome);
  RenderLog& render_log() { return render_log_; }
  // The n-th progress report from now answers "cancelled" (0: never).
  void CancelAtProgress(int nth) { cancel_countdown_ = nth; }
  // The render's check-outs of the input's or the output's pixels yield none.
  void WithholdInput(bool on) { withhold_input_ = on; }
  void WithholdOutput(bool on) { withhold_output_ = on; }
  // Called at every progress report (the command-line tool prints them).
  std::function<void(A_long current, A_long total)> on_progress;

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
  PF_Err CheckoutParam(PF_ParamIndex index, A_long time, A_u_long time_scale, PF_ParamDef* param);
  PF_Err CheckinParam(PF_ParamDef* param);
  PF_Err RegisterUi(const PF_CustomUIInfo* info);
  PF_Err CheckoutLayer(PF_ParamIndex index, A_long checkout_id, const PF_RenderRequest* request, A_long time,
                       PF_CheckoutResult* result);
  PF_Err CheckoutLayerPixels(A_long checkout_id, PF_EffectWorld** pixels);
  PF_Err CheckoutOutput(PF_EffectWorld** output);
  PF_Err Progress(A_long current, A_long total);
  // The depth of a world this host handed out (8 for one it does not know).
  int16_t DepthOf(const PF_EffectWorld* world) const;
  // What the plug-in holds of the host's; each command must give it back.
  Holdings& holdings() { return holdings_; }

 private:
  void InitRecords();
  void OfferStandardSuites();
  void CheckManners(PF_Cmd cmd);
  PF_Err Arbitrary(PF_ArbParamsExtra& request);

  HMODULE module_ = nullptr;
  PF_EntryPointFunc entry_ = nullptr;
  UserFiles user_files_;
  std::unique_ptr<PrivateDocuments> documents_;
  PF_InData in_data_{};
  PF_OutData out_data_{};
  PF_UtilCallbacks utils_{};
  SPBasicSuite basic_{};
  std::map<std::pair<std::string, A_long>, const void*> suites_;
  std::map<std::pair<std::string, A_long>, int> acquired_;
  std::vector<std::pair<std::string, A_long>> refused_;
  std::vector<std::string> complaints_;
  int callback_count_ = 0;
  int call_depth_ = 0;
  bool check_locks_ = true;
  SimUiServices ui_services_;

  SuiteState suite_state_;
  HWND main_window_ = nullptr;

  std::vector<std::unique_ptr<SimParam>> params_;
  std::vector<PF_ParamDef*> param_array_;
  PF_CustomUIInfo ui_{};
  bool has_ui_ = false;
  int register_ui_calls_ = 0;
  Holdings holdings_;
  HDC switch_dc_ = nullptr;
  HGLRC switch_context_ = nullptr;

  SimComp comp_;
  RenderLog render_log_;
  int cancel_countdown_ = 0;
  bool withhold_input_ = false, withhold_output_ = false;
  // The render in progress: its job, what pre-render checked out, and the
  // worlds handed out.
  RenderJob job_;
  RenderOutcome* outcome_ = nullptr;
  std::vector<std::unique_ptr<SimWorld>> worlds_;
  std::unique_ptr<SimWorld> output_;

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
