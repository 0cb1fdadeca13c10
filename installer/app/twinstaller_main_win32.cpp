// twinstaller's entry: the copy the user starts relaunches itself elevated
// and ends; the copy started with "/UAC" runs the wizard.
#include <windows.h>

#include <exception>
#include <string>

#include "installer/app/elevation.h"
#include "installer/app/install_worker.h"
#include "installer/app/wizard/installer_ui.h"
#include "twsdk/ui/core/exception.h"
#include "twsdk/ui/core/text_conversion.h"

namespace {

// Runs the wizard to its end. When its window cannot be made (the toolkit
// throws), the user is told why instead of the program vanishing.
int RunInstaller() {
    try {
        installer::InstallerUI wizard(installer::ProgramInstallSources());
        wizard.run_modal();
    } catch (const twsdk::ui::tw_exception& failure) {
        const std::wstring text = L"The installer could not open its window (" + twsdk::ui::to_utf16(failure.message) +
                                  L").\nPlease contact support if you continue to have trouble.";
        MessageBoxW(nullptr, text.c_str(), twsdk::ui::to_utf16(installer::kWizardTitle).c_str(), MB_OK | MB_ICONERROR);
        return 1;
    }
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return installer::RunEntry(installer::ProgramArguments(), installer::RelaunchElevated, RunInstaller);
}
