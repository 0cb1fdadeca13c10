// fxhost: the command-line host of Lumivane.aex.
//
//   fxhost info [--plugin FILE]   show the plug-in's property list and drive
//                                 its set-up and set-down commands
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fxhost/pipl.h"
#include "fxhost/sim_host.h"

namespace {

std::wstring Widen(const std::string& s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
  std::wstring w(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
  return w;
}

void Usage() {
  std::fprintf(stderr,
               "usage: fxhost info [--plugin FILE]\n"
               "  info   show the plug-in's property list and run its set-up commands\n");
}

void PrintPipl(const std::vector<fxhost::PiplProperty>& props) {
  for (const auto& p : props) {
    std::string value;
    if (p.key == "name" || p.key == "catg" || p.key == "eMNA")
      value = "\"" + p.AsPascal() + "\"";
    else if (p.key == "8664")
      value = "\"" + p.AsCString() + "\"";
    else if (p.key == "kind")
      value = p.AsFourCC();
    else if (p.key == "ePVR" || p.key == "eSVR")
      value = std::to_string(p.AsU32() >> 16) + "." + std::to_string(p.AsU32() & 0xFFFF);
    else {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%X", p.AsU32());
      value = hex;
    }
    std::printf("  %s %s = %s\n", p.vendor.c_str(), p.key.c_str(), value.c_str());
  }
}

int Info(const std::wstring& plugin) {
  std::vector<fxhost::PiplProperty> props;
  std::string error;
  if (!fxhost::ReadPiplFromFile(plugin, &props, &error)) {
    std::fprintf(stderr, "fxhost: %s\n", error.c_str());
    return 1;
  }
  std::printf("property list:\n");
  PrintPipl(props);

  fxhost::SimHost host;
  if (!host.Load(plugin, &error)) {
    std::fprintf(stderr, "fxhost: %s\n", error.c_str());
    return 1;
  }
  struct Step {
    const char* name;
    PF_Cmd cmd;
  } steps[] = {{"global set-up", PF_Cmd_GLOBAL_SETUP},
               {"parameter set-up", PF_Cmd_PARAMS_SETUP},
               {"sequence set-up", PF_Cmd_SEQUENCE_SETUP},
               {"sequence set-down", PF_Cmd_SEQUENCE_SETDOWN},
               {"global set-down", PF_Cmd_GLOBAL_SETDOWN}};
  int failures = 0;
  for (const Step& s : steps) {
    PF_Err err = host.Call(s.cmd);
    std::printf("%-18s -> %d\n", s.name, int(err));
    if (err) ++failures;
  }
  std::printf("version word 0x%X, out flags 0x%08X, out flags 2 0x%08X\n",
              unsigned(host.out_data().my_version), unsigned(host.out_data().out_flags),
              unsigned(host.out_data().out_flags2));
  for (const std::string& c : host.TakeComplaints()) {
    std::fprintf(stderr, "fxhost: host check failed: %s\n", c.c_str());
    ++failures;
  }
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    Usage();
    return 2;
  }
  std::string command = argv[1];
  std::wstring plugin = fxhost::ExecutableFolder() + L"\\Lumivane.aex";
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--plugin" && i + 1 < argc) {
      plugin = Widen(argv[++i]);
    } else {
      std::fprintf(stderr, "fxhost: unknown option '%s'\n", a.c_str());
      Usage();
      return 2;
    }
  }
  if (command == "info") return Info(plugin);
  std::fprintf(stderr, "fxhost: unknown command '%s'\n", command.c_str());
  Usage();
  return 2;
}
