// fxhost: the command-line host of Lumivane.aex.
//
//   fxhost info [--plugin FILE]   show the plug-in's property list and drive
//                                 its set-up and set-down commands
//   fxhost options IN OUT [--plugin FILE]
//                                 read IN as a project's "Options" data through
//                                 the plug-in and write what it stores back to
//                                 OUT: shows whether a flare survives
//   fxhost render --out FILE.png [options] [--plugin FILE]
//                                 render one frame of the effect into a PNG
//                                 (fxhost/render_command.h)
//   fxhost edit [options] [--plugin FILE]
//                                 open the flare editor from the effect
//                                 controls (fxhost/edit_command.h)
//   fxhost about [options] [--plugin FILE]
//                                 show the About window, and System Info
//                                 from it (fxhost/about_command.h)
// Each command takes --data-folder DIR: a user's data folder instead of
// fxhost's own (fxhost/plugin_session.h).
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fxhost/about_command.h"
#include "fxhost/edit_command.h"
#include "fxhost/pipl_module.h"
#include "fxhost/render_command.h"
#include "fxhost/sim_host.h"
#include "twsdk/ui/core/text_conversion.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: fxhost info [--plugin FILE]\n"
               "       fxhost options IN OUT [--plugin FILE]\n"
               "%s"
               "%s"
               "%s"
               "  info      show the plug-in's property list and run its set-up commands\n"
               "  options   pass IN through the \"Options\" data callbacks (unflatten, then\n"
               "            flatten) and write the stored bytes to OUT\n"
               "  Every command also takes --data-folder DIR: the plug-in runs on a user's\n"
               "  data folder (DIR is Tarnwell\\Lumivane inside their Documents) as on their\n"
               "  machine, with its textures, presets and preferences file, which fxhost\n"
               "  leaves as they are. Without it the plug-in gets fxhost's own Documents\n"
               "  folder, laid out as the installer lays out a user's.\n",
               fxhost::kRenderUsage, fxhost::kEditUsage, fxhost::kAboutUsage);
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
      value = fxhost::VersionText(p.AsVersion());
    else {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%X", p.AsU32());
      value = hex;
    }
    std::printf("  %s %s = %s\n", p.vendor.c_str(), p.key.c_str(), value.c_str());
  }
}

int Info(const fxhost::PluginFiles& plugin) {
  std::vector<fxhost::PiplProperty> props;
  std::string error;
  if (!fxhost::ReadPiplFromFile(plugin.plugin, &props, &error)) {
    std::fprintf(stderr, "fxhost: %s\n", error.c_str());
    return 1;
  }
  std::printf("property list:\n");
  PrintPipl(props);

  fxhost::SimHost host;
  error = fxhost::LoadPlugin(host, plugin);
  if (!error.empty()) return fxhost::Fail(error);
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

bool ReadFile(const std::wstring& path, std::vector<char>* bytes) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFile(const std::wstring& path, const std::vector<char>& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out.flush());
}

// The host's side of storing a project: the stored bytes come back through
// unflatten, and what the plug-in then flattens is what would be saved.
int Options(const fxhost::PluginFiles& plugin, const std::wstring& in_path, const std::wstring& out_path) {
  std::vector<char> input;
  if (!ReadFile(in_path, &input)) {
    std::fprintf(stderr, "fxhost: cannot read the input file\n");
    return 1;
  }
  if (input.size() > 0xFFFFFFFFu) {
    std::fprintf(stderr, "fxhost: the input file is too large for the host's data\n");
    return 1;
  }
  fxhost::SimHost host;
  const std::string error = fxhost::LoadPlugin(host, plugin);
  if (!error.empty()) return fxhost::Fail(error);
  PF_Handle flare = nullptr;
  PF_Err err = host.ArbUnflatten(input.data(), A_u_long(input.size()), &flare);
  std::printf("unflatten %zu bytes -> %d\n", input.size(), int(err));
  int failures = err ? 1 : 0;
  if (flare) {
    A_u_long size = 0;
    PF_Err size_err = host.ArbFlatSize(flare, &size);
    std::vector<char> output(size);
    PF_Err flat_err = size_err ? size_err : host.ArbFlatten(flare, output.data(), size);
    std::printf("flatten %lu bytes -> %d\n", static_cast<unsigned long>(size), int(flat_err));
    if (flat_err) {
      ++failures;
    } else if (!WriteFile(out_path, output)) {
      std::fprintf(stderr, "fxhost: cannot write the output file\n");
      ++failures;
    }
    host.ArbDispose(flare);
  }
  for (const std::string& c : host.TakeComplaints()) {
    std::fprintf(stderr, "fxhost: host check failed: %s\n", c.c_str());
    ++failures;
  }
  return failures ? 1 : 0;
}

// What fxhost prints is UTF-8 (the paths it names): a file or a pipe takes
// the bytes as they are, and a console shows them as written while its
// output code page is UTF-8. The console belongs to whoever started fxhost
// (a shell keeps it after fxhost ends), so its code page is given back as
// it was: at the end of the run, and also when the console ends the run
// (Ctrl+C, Ctrl+Break, the console closed, log-off, shut-down), which ends
// the process without unwinding wmain. Such an event runs the console's
// handlers on a thread of its own, the last installed first: ours is
// installed before the code page changes and answers FALSE, so whatever was
// installed before it and then the system's default (ending the process)
// still follow. A handler installed later that answers TRUE keeps the run
// going, and the end of the run gives the page back. Whichever comes first,
// the event or the end, gives it back; the other finds nothing left to do.
std::atomic<UINT> g_code_page_to_restore{0};

void RestoreConsoleCodePage() {
  const UINT was = g_code_page_to_restore.exchange(0);
  if (was) SetConsoleOutputCP(was);
}

BOOL WINAPI RestoreCodePageOnConsoleEvent(DWORD) {
  RestoreConsoleCodePage();
  return FALSE;
}

class ConsoleInUtf8 {
 public:
  ConsoleInUtf8() {
    const UINT was = GetConsoleOutputCP();  // 0 without a console
    if (!was) return;
    g_code_page_to_restore = was;
    handler_ = SetConsoleCtrlHandler(RestoreCodePageOnConsoleEvent, TRUE) != 0;
    SetConsoleOutputCP(CP_UTF8);
  }
  ~ConsoleInUtf8() {
    RestoreConsoleCodePage();
    if (handler_) SetConsoleCtrlHandler(RestoreCodePageOnConsoleEvent, FALSE);
  }
  ConsoleInUtf8(const ConsoleInUtf8&) = delete;
  ConsoleInUtf8& operator=(const ConsoleInUtf8&) = delete;

 private:
  bool handler_ = false;
};

}  // namespace

// Windows gives a program its command line as UTF-16; the narrow arguments
// of `main` are that line in the ANSI code page, which cannot name every
// file (a user's "山田" becomes "??"). Every argument is taken wide and
// carried as UTF-8, the encoding of every path inside fxhost.
int wmain(int argc, wchar_t** wide_argv) {
  std::vector<std::string> argv;
  for (int i = 0; i < argc; ++i) argv.push_back(twsdk::ui::to_utf8(wide_argv[i]));
  ConsoleInUtf8 console;
  if (argc < 2) {
    Usage();
    return 2;
  }
  std::string command = argv[1];
  fxhost::PluginFiles plugin;
  plugin.plugin = fxhost::ExecutableFolder() + L"\\Lumivane.aex";
  std::vector<std::wstring> operands;
  std::vector<std::string> command_args;
  for (int i = 2; i < argc; ++i) {
    const std::string& a = argv[i];
    if (a == "--plugin" && i + 1 < argc) {
      plugin.plugin = twsdk::ui::to_utf16(argv[++i]);
    } else if (a == "--data-folder" && i + 1 < argc) {
      plugin.data_folder = twsdk::ui::to_utf16(argv[++i]);
    } else if (command == "render" || command == "edit" || command == "about") {
      command_args.push_back(a);
    } else if (command == "options" && !a.empty() && a[0] != '-') {
      operands.push_back(twsdk::ui::to_utf16(a));
    } else {
      std::fprintf(stderr, "fxhost: unknown option '%s'\n", a.c_str());
      Usage();
      return 2;
    }
  }
  if (command == "info") return Info(plugin);
  if (command == "render") {
    const int status = fxhost::RenderCommand(plugin, command_args);
    if (status == 2) Usage();
    return status;
  }
  if (command == "edit") {
    const int status = fxhost::EditCommand(plugin, command_args);
    if (status == 2) Usage();
    return status;
  }
  if (command == "about") {
    const int status = fxhost::AboutCommand(plugin, command_args);
    if (status == 2) Usage();
    return status;
  }
  if (command == "options") {
    if (operands.size() != 2) {
      Usage();
      return 2;
    }
    return Options(plugin, operands[0], operands[1]);
  }
  std::fprintf(stderr, "fxhost: unknown command '%s'\n", command.c_str());
  Usage();
  return 2;
}
