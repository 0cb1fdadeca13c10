// The wizard's run as the program's entry makes it: a failure of the
// toolkit (its window, its drawing) or any other exception that reaches the
// top is told, never a silent end.
#include <exception>
#include <string>

#include "installer/app/wizard/installer_ui.h"
#include "twsdk/ui/core/exception.h"

namespace installer {

int RunGuarded(const std::function<void()>& run, const std::function<void(const std::string& text)>& tell) {
    std::string what;
    try {
        run();
        return 0;
    } catch (const twsdk::ui::tw_exception& failure) {
        what = failure.message;
    } catch (const std::exception& failure) {
        what = failure.what();
    }
    tell("The installer could not open its window (" + what +
         ").\nPlease contact support if you continue to have trouble.");
    return 1;
}

}  // namespace installer
