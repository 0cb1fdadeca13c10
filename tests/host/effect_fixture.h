// The plug-in loaded, set up globally and with its parameters registered,
// as a host has it before it applies the effect to a layer.
#pragma once

#include "fxhost/sim_handles.h"
#include "plugin_fixture.h"

class EffectTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(host.Call(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
    ASSERT_EQ(host.Call(PF_Cmd_PARAMS_SETUP), PF_Err_NONE);
  }
  void TearDown() override {
    host.ClearParams();
    if (host.in_data().sequence_data) host.Call(PF_Cmd_SEQUENCE_SETDOWN);
    host.Call(PF_Cmd_GLOBAL_SETDOWN);
    PluginTest::TearDown();
  }

  PF_ParamDef& Param(A_long id) {
    PF_ParamDef* p = host.ParamById(id);
    if (!p) {
      ADD_FAILURE() << "no parameter with id " << id;
      static PF_ParamDef none{};
      return none;
    }
    return *p;
  }
  int IndexOf(A_long id) {
    for (size_t i = 1; i < host.params().size(); ++i)
      if (host.params()[i]->def.uu.id == id) return int(i);
    return -1;
  }
};
