#include "installer/app/elevation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace installer;

// The switch counts only as a whole argument, in its own case; the entry
// relaunches without it and runs the wizard with it.
TEST(ElevationTest, SwitchAndEntry) {
    struct Case {
        std::vector<std::wstring> arguments;
        bool relaunch_succeeds;
        int exit_code;
        int relaunches;
        int wizard_runs;
    };
    const Case cases[] = {
        {{}, true, 0, 1, 0},
        {{}, false, 1, 1, 0},  // the prompt declined: nothing shown
        {{L"/UAC"}, true, 0, 0, 1},
        {{L"-x", L"/UAC"}, false, 0, 0, 1},
        {{L"/UACX"}, true, 0, 1, 0},
        {{L"x/UAC"}, true, 0, 1, 0},
        {{L"/uac"}, false, 1, 1, 0},
        {{L"/UAC "}, true, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        int relaunches = 0, wizard_runs = 0;
        const int code = RunEntry(
            c.arguments,
            [&] {
                ++relaunches;
                return c.relaunch_succeeds;
            },
            [&] {
                ++wizard_runs;
                return 0;
            });
        EXPECT_EQ(code, c.exit_code);
        EXPECT_EQ(relaunches, c.relaunches);
        EXPECT_EQ(wizard_runs, c.wizard_runs);
    }
}

}  // namespace
