// A second start of the desktop game on the data folder an earlier run left (its settings file named by
// DDZ_CONFIG): exits 0 once the hall runs with its user logged in by the saved ticket, 1 when the hall does
// not come or a login dialog showed on the way. The desktop hall test runs it as its own process, since the
// application is made once per process.
#include <cstdio>
#include <string>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/services/UserDefault.h"
#include "game/lobby/LoginLayer.h"
#include "game/lobby/MainScene.h"
#include "game/session/Global.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: desktop_resume DATA_FOLDER\n");
        return 2;
    }
    int code = 1;
    {
        DesktopHost host;
        DesktopOptions options;
        options.headless = true;
        options.dataDir = argv[1];
        if (!host.start(options)) {
            std::fprintf(stderr, "resume: the game did not start\n");
            return 1;
        }
        const std::string ticket = eng::UserDefault::getInstance().getStringForKey("Ticket", "");
        DesktopDriver driver(host, 0.05f);
        bool dialog = false;
        const bool reached = driver.stepUntil(
            [&] {
                dialog = dialog || driver.find<LoginLayer>() != nullptr;
                return driver.hall() && Global::instance()->IsLogin();
            },
            3000);
        if (ticket.empty())
            std::fprintf(stderr, "resume: the folder holds no ticket\n");
        else if (!reached)
            std::fprintf(stderr, "resume: the hall with a logged-in user did not come\n");
        else if (dialog)
            std::fprintf(stderr, "resume: a login dialog showed\n");
        else if (Global::instance()->Ticket != ticket)
            std::fprintf(stderr, "resume: logged in with another ticket\n");
        else
            code = 0;
        // A few frames more: the hall's own requests are answered before the game ends.
        int n = 0;
        driver.stepUntil([&] { return ++n > 30; }, 31);
        if (code == 0 && driver.find<LoginLayer>()) {
            std::fprintf(stderr, "resume: a login dialog showed after the hall came\n");
            code = 1;
        }
    }
    return code;
}
