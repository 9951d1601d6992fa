// A virtual X display (Xvfb) started by a test and ended with it, for drawing into a real window, and the
// pixels of a window read back from the display.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// Last: its macros (None, Status, Bool) would reach the headers above.
#include <X11/Xutil.h>

extern char** environ;

namespace ddztest {

class VirtualDisplay {
public:
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    VirtualDisplay() = default;
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    // Xvfb on the search path, or empty.
    static std::string findServer() {
        const char* path = std::getenv("PATH");
        std::istringstream dirs(path ? path : "/usr/bin:/bin");
        for (std::string dir; std::getline(dirs, dir, ':');) {
            const std::string candidate = (dir.empty() ? "." : dir) + "/Xvfb";
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        return "";
    }

    // A screen of width x height at 24 bits on a display number the server picks itself; false (with the
    // reason) when it does not come up within ten seconds.
    bool start(int width, int height, std::string* why) {
        const std::string server = findServer();
        if (server.empty()) {
            *why = "Xvfb is not on the search path";
            return false;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            *why = "no pipe";
            return false;
        }
        const std::string fd = std::to_string(fds[1]),
                          screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::vector<std::string> args = {server, "-displayfd", fd,          "-screen",
                                         "0",    screen,       "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&pid_, server.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            pid_ = -1;
            close(fds[0]);
            *why = "Xvfb could not be started";
            return false;
        }
        // The server writes its display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) == 1) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            *why = "Xvfb gave no display number within ten seconds";
            return false;
        }
        name_ = ":" + number;
        return true;
    }

    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// What the display shows of an SDL window, as a 32-bit ARGB surface (opaque), read from the X server after
// everything sent to it was done; null when the window is not an X window. The caller frees it.
inline SDL_Surface* readWindow(SDL_Window* window) {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!window || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    XSync(wm.info.x11.display, False);
    XImage* image = XGetImage(wm.info.x11.display, wm.info.x11.window, 0, 0, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; out && y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) row[x] = 0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFFu);
    }
    XDestroyImage(image);
    return out;
}

}  // namespace ddztest

// SDL's X11 video leaves allocations of the libraries it loads for the display and unloads again (D-Bus for
// input methods, X extensions), which no call frees and whose stacks the leak check cannot read once they are
// unloaded: a test executable that opens windows on the display turns the leak check at exit off with this
// (the same drawing is leak-checked headless). Define it in one file of the executable.
#define DDZTEST_NO_LEAK_CHECK_AT_EXIT       \
    extern "C" int __lsan_is_turned_off() { \
        return 1;                           \
    }
