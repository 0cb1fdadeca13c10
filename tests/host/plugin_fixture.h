// A simulated host with Lumivane.aex loaded from beside the test program.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "fxhost/sim_host.h"

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(host.Load(PluginPath(), &error)) << error;
  }
  void TearDown() override {
    for (const std::string& c : host.TakeComplaints()) ADD_FAILURE() << "host check: " << c;
  }
  static std::wstring PluginPath() { return fxhost::ExecutableFolder() + L"\\Lumivane.aex"; }

  fxhost::SimHost host;
};
