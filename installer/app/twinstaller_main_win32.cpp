// twinstaller's entry: the copy the user starts relaunches itself elevated
// and ends; the copy started with "/UAC" runs the wizard.
#include <windows.h>

#include <string>

#include "installer/app/elevation.h"
#include "installer/app/install_worker.h"
#include "installer/app/wizard/installer_ui.h"
#include "twsdk/ui/core/text_conversion.h"

namespace {

// Runs the wizard to its end. When its window cannot be made or drawn (the
// toolkit throws), the user is told why instead of the program vanishing.
int RunInstaller() {
    return installer::RunGuarded(
        [] {
            installer::InstallerUI wizard(installer::ProgramInstallSources());
            wizard.run_modal();
        },
        [](const std::string& text) {
            MessageBoxW(nullptr, twsdk::ui::to_utf16(text).c_str(),
                        twsdk::ui::to_utf16(installer::kWizardTitle).c_str(), MB_OK | MB_ICONERROR);
        });
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return installer::RunEntry(installer::ProgramArguments(), installer::RelaunchElevated, RunInstaller);
}
