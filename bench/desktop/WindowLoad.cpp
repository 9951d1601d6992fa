// The desktop game `ddz` in a window on a virtual display (Xvfb: no graphics card), as a new player starts it
// on such a machine: processor time of the whole process (every thread) and resident memory over 10 s at the
// start screen, then over 10 s at the offline table waiting for the player (targets: under 25 % of one core
// and under 150 MB each); and, against the test servers, over 10 s in the hall and 10 s at a Challenge table.
// The game is the real executable, found in this build or named by DDZ_BENCH_EXE (a build of another
// version, to compare); DDZ_BENCH_ARGS adds arguments (e.g. "--renderer accelerated") and DDZ_BENCH_SECONDS
// changes the 10 s; DDZ_BENCH_SHOTS names a folder for pictures (PPM) of the screens as measured,
// DDZ_BENCH_LOG=1 prints the game's whole log (else only its renderer line); DDZ_BENCH_DISPLAY=N runs the
// virtual display as :N (else the first free one). For the offline run its web service is pointed at a
// closed port, so the start screen offers offline play, and the offline button is pressed with the pointer
// of the virtual display; the table must then have replaced the start screen. For the online run the same
// steps are first played headless in this process against servers of its own, which tells where the
// clicks go; the window's game then starts from the settings that run left (the saved ticket, the day's
// task panel seen), against servers started afresh with the same seed, so that it meets the same screens.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: its macros (None, True, Status) would reach the headers above.
#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/director/Director.h"
#include "engine/services/UserDefault.h"
#include "game/lobby/MainScene.h"
#include "game/session/Global.h"
#include "game/ui/widgets/TaskLayer.h"
#include "tests/desktop/ChallengeSteps.h"
#include "tests/desktop/DesktopServices.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// A child process with the environment of this one plus `extra` ("NAME=value"), its output into `log`.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
            const std::string& log) {
    std::vector<std::string> env = extra;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool overridden = false;
        for (const std::string& x : extra) overridden |= x.rfind(name, 0) == 0;
        if (!overridden) env.push_back(entry);
    }
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Ends a child: politely, then for good after two seconds.
void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Processor time of every thread of the process so far, in seconds; -1 once it has gone.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(in, text)) return -1;
    // Fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A line of /proc/<pid>/status ("VmRSS", "Threads") as a number; -1 when absent.
long statusField(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return -1;
}

struct Load {
    double cpuPercent = -1;  // of one core
    double rssMB = -1;       // the largest seen
    long threads = -1;
};

// Over `seconds`: processor time per wall second, and the largest resident memory sampled every 100 ms.
Load measure(pid_t pid, double seconds) {
    Load w;
    const auto t0 = Clock::now();
    const double c0 = cpuSeconds(pid);
    long rss = 0;
    while (std::chrono::duration<double>(Clock::now() - t0).count() < seconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        rss = std::max(rss, statusField(pid, "VmRSS"));
    }
    const double c1 = cpuSeconds(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    if (c0 < 0 || c1 < 0) return w;
    w.cpuPercent = 100.0 * (c1 - c0) / wall;
    w.rssMB = static_cast<double>(rss) / 1024.0;
    w.threads = statusField(pid, "Threads");
    return w;
}

// A port on the loopback address that nothing listens on: bound, then let go.
int closedPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = 9;
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    if (s >= 0) close(s);
    return port;
}

// The game's settings file with the web service moved to a closed port.
bool writeConfig(const std::string& path) {
    std::ifstream in(envOr("DDZ_SOURCE_DIR", DDZ_SOURCE_DIR_DEFAULT) + "/assets/game.conf");
    if (!in) return false;
    std::ofstream out(path);
    std::string line;
    while (std::getline(in, line))
        out << (line.rfind("web.service", 0) == 0
                    ? "web.service = http://127.0.0.1:" + std::to_string(closedPort())
                    : line)
            << "\n";
    return static_cast<bool>(out);
}

// Where the start screen's offline button is, in pixels of a 1280 x 720 view: from the node tree the game
// prints headless (a menu item holds the button's picture; its parents are placed at their origins).
bool offlineButton(const std::string& exe, const std::vector<std::string>& env, const std::string& dir,
                   int* x, int* y) {
    const std::string tree = dir + "/tree.txt";
    pid_t pid = spawn(
        {exe, "--headless", "--frames", "90", "--tree"},
        [&] {
            auto e = env;
            e.push_back("SDL_VIDEODRIVER=dummy");
            return e;
        }(),
        tree);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return false;
    std::ifstream in(tree);
    std::vector<std::pair<std::size_t, std::string>> path;  // (indent, line) of the open ancestors
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) continue;
        while (!path.empty() && path.back().first >= indent) path.pop_back();
        if (line.find("\"all_gooffline_0.png\"") != std::string::npos) {
            float px = 0, py = 0;
            for (const auto& node : path) {
                float nx = 0, ny = 0;
                const std::size_t at = node.second.find("pos=(");
                if (at != std::string::npos &&
                    std::sscanf(node.second.c_str() + at, "pos=(%f,%f)", &nx, &ny) == 2) {
                    px += nx;
                    py += ny;
                }
            }
            *x = static_cast<int>(px);
            *y = 720 - static_cast<int>(py);
            return true;
        }
        path.emplace_back(indent, line);
    }
    return false;
}

// The game's window: the one viewable window on the display's screen, or None.
Window gameWindow(Display* d) {
    Window rootRet = 0, parent = 0, found = None;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &rootRet, &parent, &children, &n)) return None;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// A press and its release sent to the game's window: the event filled by fill for each (press first).
template <typename Fill>
bool sendPair(Display* d, Window window, int pressType, long pressMask, int releaseType, long releaseMask,
              Fill fill) {
    bool sent = true;
    for (int type : {pressType, releaseType}) {
        XEvent e{};
        fill(e, type);
        sent = XSendEvent(d, window, True, type == pressType ? pressMask : releaseMask, &e) != 0 && sent;
        XSync(d, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return sent;
}

// A left click at (x, y) of the game's window: the display's pointer moved there, then the button pressed and
// let go there.
bool click(const std::string& display, int x, int y) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    const Window window = gameWindow(d);
    bool sent = false;
    if (window != None) {
        XWarpPointer(d, None, window, 0, 0, 0, 0, x, y);
        XSync(d, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        int rx = 0, ry = 0;
        Window ignored = 0;
        XTranslateCoordinates(d, window, DefaultRootWindow(d), x, y, &rx, &ry, &ignored);
        sent = sendPair(d, window, ButtonPress, ButtonPressMask, ButtonRelease, ButtonReleaseMask,
                        [&](XEvent& e, int type) {
                            e.xbutton.type = type;
                            e.xbutton.display = d;
                            e.xbutton.window = window;
                            e.xbutton.root = DefaultRootWindow(d);
                            e.xbutton.subwindow = None;
                            e.xbutton.time = CurrentTime;
                            e.xbutton.x = x;
                            e.xbutton.y = y;
                            e.xbutton.x_root = rx;
                            e.xbutton.y_root = ry;
                            e.xbutton.same_screen = True;
                            e.xbutton.button = Button1;
                            e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
                        });
    }
    XCloseDisplay(d);
    return sent;
}

// The back key pressed and let go in the game's window.
bool pressBack(const std::string& display) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    const Window window = gameWindow(d);
    const bool sent = window != None && sendPair(d, window, KeyPress, KeyPressMask, KeyRelease,
                                                 KeyReleaseMask, [&](XEvent& e, int type) {
                                                     e.xkey.type = type;
                                                     e.xkey.display = d;
                                                     e.xkey.window = window;
                                                     e.xkey.root = DefaultRootWindow(d);
                                                     e.xkey.subwindow = None;
                                                     e.xkey.time = CurrentTime;
                                                     e.xkey.same_screen = True;
                                                     e.xkey.keycode = XKeysymToKeycode(d, XK_Escape);
                                                 });
    XCloseDisplay(d);
    return sent;
}

// The screen's pixels (0xRRGGBB, row by row); empty when it cannot be read.
std::vector<unsigned long> screenPixels(const std::string& display) {
    std::vector<unsigned long> px;
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return px;
    XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, 1280, 720, AllPlanes, ZPixmap);
    if (image) {
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) px.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
    }
    XCloseDisplay(d);
    return px;
}

// The share of pixels that differ between two screens.
double changed(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b) {
    if (a.empty() || a.size() != b.size()) return 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return static_cast<double>(n) / static_cast<double>(a.size());
}

// A screen as a binary PPM picture, for a look at what was measured.
void savePicture(const std::vector<unsigned long>& px, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n1280 720\n255\n";
    for (unsigned long p : px)
        out << static_cast<char>(p >> 16) << static_cast<char>(p >> 8) << static_cast<char>(p);
}

// A virtual display of the window's size; its number, or -1.
int startDisplay(const std::string& log, pid_t* pid) {
    const std::string fixed = envOr("DDZ_BENCH_DISPLAY", "");
    if (!fixed.empty()) {
        *pid = spawn({"Xvfb", ":" + fixed, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {}, log);
        for (int i = 0; i < 100 && *pid > 0; ++i) {
            if (Display* d = XOpenDisplay((":" + fixed).c_str())) {
                XCloseDisplay(d);
                return std::atoi(fixed.c_str());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    int fds[2];
    if (pipe(fds) != 0) return -1;
    *pid = spawn(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {},
        log);
    close(fds[1]);
    char buf[16] = {};
    ssize_t n = *pid > 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
    close(fds[0]);
    return n > 0 ? std::atoi(buf) : -1;
}

void BM_DesktopWindow(benchmark::State& state) {
    const std::string exe = envOr("DDZ_BENCH_EXE", DDZ_EXE_DEFAULT);
    const double seconds = std::stod(envOr("DDZ_BENCH_SECONDS", "10"));
    char dirTemplate[] = "/tmp/ddz_window_benchXXXXXX";
    if (!mkdtemp(dirTemplate)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string dir = dirTemplate;
    pid_t xvfb = -1, game = -1;
    int display = startDisplay(dir + "/xvfb.log", &xvfb);
    const std::vector<std::string> env = {"HOME=" + dir, "XDG_DATA_HOME=" + dir,
                                          "DDZ_CONFIG=" + dir + "/game.conf", "SDL_AUDIODRIVER=dummy"};
    int bx = 0, by = 0;
    for (auto _ : state) {
        if (display < 0) {
            state.SkipWithError("Xvfb did not start (scripts/setup installs it)");
            break;
        }
        if (!writeConfig(dir + "/game.conf") || !offlineButton(exe, env, dir, &bx, &by)) {
            state.SkipWithError("the start screen's offline button was not found");
            break;
        }
        std::vector<std::string> argv = {exe};
        std::istringstream extra(envOr("DDZ_BENCH_ARGS", ""));
        for (std::string a; extra >> a;) argv.push_back(a);
        const std::string name = ":" + std::to_string(display);
        auto e = env;
        e.push_back("DISPLAY=" + name);
        e.push_back("SDL_VIDEODRIVER=x11");
        game = spawn(argv, e, dir + "/ddz.log");
        // The start screen, once it has come up and asked for the web service.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        const Load start = measure(game, seconds);
        const std::vector<unsigned long> startScreen = screenPixels(name);
        if (!click(name, bx, by)) {
            state.SkipWithError("the offline button could not be pressed");
            break;
        }
        // The scene's transition, the table's art and the deal.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        const Load table = measure(game, seconds);
        const std::vector<unsigned long> tableScreen = screenPixels(name);
        const std::string shots = envOr("DDZ_BENCH_SHOTS", "");
        if (!shots.empty()) {
            savePicture(startScreen, shots + "/window_start.ppm");
            savePicture(tableScreen, shots + "/window_table.ppm");
        }
        if (start.cpuPercent < 0 || table.cpuPercent < 0) {
            state.SkipWithError("the game ended early (see its log)");
            break;
        }
        // The table replaces nearly every pixel of the start screen.
        if (changed(startScreen, tableScreen) < 0.5) {
            state.SkipWithError("the offline table did not come after the click");
            break;
        }
        state.counters["start_cpu_pct"] = start.cpuPercent;
        state.counters["start_rss_MB"] = start.rssMB;
        state.counters["table_cpu_pct"] = table.cpuPercent;
        state.counters["table_rss_MB"] = table.rssMB;
        state.counters["threads"] = static_cast<double>(table.threads);
    }
    int status = 0;
    const bool ended = game > 0 && waitpid(game, &status, WNOHANG) == game;
    if (ended) std::fprintf(stderr, "ddz ended early (status %d)\n", status);
    if (!ended) stop(game);
    stop(xvfb);
    // What the game said about its renderer, for the reader of the figures; all of it when asked for or when
    // something went wrong.
    const bool all = std::getenv("DDZ_BENCH_LOG") || state.error_occurred();
    std::ifstream log(dir + "/ddz.log");
    for (std::string line; std::getline(log, line);)
        if (all || line.find("renderer") != std::string::npos)
            std::fprintf(stderr, "ddz: %s\n", line.c_str());
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
BENCHMARK(BM_DesktopWindow)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The Challenge server deals from this seed in both runs.
constexpr int kSeed = 7;

// Where the online run's clicks go, in the window's pixels.
struct OnlineClicks {
    int challengeX = 0, challengeY = 0;  // the hall's Challenge entry
    int startX = 0, startY = 0;    // the room's quick start, or the first visit's guide button before it
    int panels = 0;                // the panels over the hall that the back key closed, one key each
    int guideX = -1, guideY = -1;  // the table's first-visit guide, closed by a touch on its board (-1: none)
};

// The centre of a node in the window's pixels (the headless frame has the window's size).
void pixelsOf(eng::Node* node, int* x, int* y) {
    const eng::Size size = node->getContentSize();
    const eng::Point p = eng::Director::getInstance()->pointsToPixels(
        node->convertToWorldSpace(eng::Point(size.width / 2, size.height / 2)));
    *x = static_cast<int>(p.x);
    *y = static_cast<int>(p.y);
}

bool missed(const char* step) {
    std::fprintf(stderr, "bench: headless, %s did not come\n", step);
    return false;
}

// The hall from the saved ticket with the day's task panel closed, the Challenge entry, the room and its
// start, played headless here against servers of its own (in scratch): where the two clicks went, and the
// user's settings that run left copied into dataOut. False (and a line on stderr) when a step did not come.
bool probeOnline(const std::string& scratch, const std::string& dataOut, OnlineClicks* out) {
    fs::create_directories(scratch);
    ddztest::DesktopServices services(scratch, ddztest::ModeServers().challenge(kSeed));
    if (!services.running()) return missed("the test servers");
    const std::string data = scratch + "/data";
    bool ok = false;
    {
        DesktopHost host;
        if (!services.startGame(host, data)) return missed("the game's start");
        // The test web service's session ticket, as a player who logged in before has it.
        eng::UserDefault::getInstance().setStringForKey("Ticket", "ticket-abc+/=");
        eng::UserDefault::getInstance().flush();
        DesktopDriver d(host, 0.05f);
        ok = [&] {
            if (!d.stepUntil([&] { return d.hall() && Global::instance()->IsLogin() && d.find<TaskLayer>(); },
                             4000))
                return missed("the hall with the day's task panel");
            // The day's panels (sign-in, tasks) close by the back key, one each, as the window's run closes
            // them.
            for (int tries = 0; tries < 5 && !d.hall()->getStack().empty(); ++tries) {
                d.settle(30);
                const std::size_t before = d.hall()->getStack().size();
                d.pressKey(SDLK_ESCAPE);
                d.settle(20);
                if (!d.hall() || d.hall()->getStack().size() >= before)
                    return missed("a panel the back key closes");
                ++out->panels;
            }
            if (!d.hall()->getStack().empty()) return missed("the hall without panels");
            eng::Node* entry = d.hall()->getEntryPicture(MainScene::kTargetChallenge);
            if (!entry) return missed("the Challenge entry");
            pixelsOf(entry, &out->challengeX, &out->challengeY);
            d.click(entry);
            GameTZ::CRoomSceneEx* room = nullptr;
            if (!d.stepUntil([&] { return (room = ddztest::roomShown(d)) != nullptr; }, 2000))
                return missed("the Challenge room");
            d.settle(60);
            eng::Node* start = room->MenuItem(GameTZ::CRoomSceneEx::kTagQuickStart);
            if (auto* guide = d.find<GuideLayer>())
                start = guide->getCircleButton() ? guide->getCircleButton() : guide->getLeftButton();
            if (!start) return missed("the room's start button");
            pixelsOf(start, &out->startX, &out->startY);
            if (!ddztest::quickStart(d, room)) return missed("a pressable start");
            if (!d.stepUntil([&] { return d.table() != nullptr; }, 600)) return missed("the Challenge table");
            // The table's first visit shows a guide over it, whose pointer never rests: closed by a touch,
            // so that the table is measured as a player waits at it.
            GuideLayer* guide = nullptr;
            d.stepUntil([&] { return (guide = d.find<GuideLayer>()) != nullptr && guide->getBoard(); }, 200);
            if (!guide || !guide->getBoard()) return true;
            d.settle(40);
            pixelsOf(guide->getBoard(), &out->guideX, &out->guideY);
            d.click(guide->getBoard());
            return d.stepUntil([&] { return d.find<GuideLayer>() == nullptr; }, 200) ||
                   missed("the guide's close");
        }();
        eng::UserDefault::getInstance().flush();
    }
    services.stop();
    std::error_code failed;
    fs::create_directories(dataOut, failed);
    fs::copy(data, dataOut, fs::copy_options::recursive | fs::copy_options::overwrite_existing, failed);
    return ok && !failed;
}

void BM_DesktopWindowHallAndChallenge(benchmark::State& state) {
    const std::string exe = envOr("DDZ_BENCH_EXE", DDZ_EXE_DEFAULT);
    const double seconds = std::stod(envOr("DDZ_BENCH_SECONDS", "10"));
    char dirTemplate[] = "/tmp/ddz_window_onlineXXXXXX";
    if (!mkdtemp(dirTemplate)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string dir = dirTemplate;
    // The headless run in this process draws into memory and plays no sound.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pid_t xvfb = -1, game = -1;
    int display = startDisplay(dir + "/xvfb.log", &xvfb);
    std::unique_ptr<ddztest::DesktopServices> services;
    OnlineClicks at;
    for (auto _ : state) {
        if (display < 0) {
            state.SkipWithError("Xvfb did not start (scripts/setup installs it)");
            break;
        }
        if (!probeOnline(dir + "/probe", dir + "/ddz", &at)) {
            state.SkipWithError("the headless run did not reach a Challenge table");
            break;
        }
        fs::create_directories(dir + "/servers");
        services = std::make_unique<ddztest::DesktopServices>(dir + "/servers",
                                                              ddztest::ModeServers().challenge(kSeed));
        if (!services->running()) {
            state.SkipWithError("the test servers did not start");
            break;
        }
        std::vector<std::string> argv = {exe};
        std::istringstream extra(envOr("DDZ_BENCH_ARGS", ""));
        for (std::string a; extra >> a;) argv.push_back(a);
        const std::string name = ":" + std::to_string(display);
        game = spawn(argv,
                     {"HOME=" + dir, "XDG_DATA_HOME=" + dir, "DDZ_CONFIG=" + services->config(),
                      "SDL_AUDIODRIVER=dummy", "DISPLAY=" + name, "SDL_VIDEODRIVER=x11"},
                     dir + "/ddz.log");
        // The start screen, the login by the saved ticket and the hall's slide; then the day's panels closed
        // as the headless run closed them.
        std::this_thread::sleep_for(std::chrono::seconds(6));
        bool closed = true;
        for (int i = 0; i < at.panels && closed; ++i) {
            closed = pressBack(name);
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        }
        if (!closed) {
            state.SkipWithError("the back key could not be pressed");
            break;
        }
        const Load hall = measure(game, seconds);
        // At once: a later step that does not come must not take the hall's figures with it.
        std::fprintf(stderr, "bench: hall %.2f %% of a core, %.1f MB\n", hall.cpuPercent, hall.rssMB);
        const std::vector<unsigned long> hallScreen = screenPixels(name);
        if (!click(name, at.challengeX, at.challengeY)) {
            state.SkipWithError("the Challenge entry could not be pressed");
            break;
        }
        // The room's slide, its login and its level cards.
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const std::vector<unsigned long> roomScreen = screenPixels(name);
        if (!click(name, at.startX, at.startY)) {
            state.SkipWithError("the room's start could not be pressed");
            break;
        }
        // The table's entrance and the deal; its guide closed as the headless run closed it.
        std::this_thread::sleep_for(std::chrono::seconds(6));
        if (at.guideX >= 0) {
            if (!click(name, at.guideX, at.guideY)) {
                state.SkipWithError("the table's guide could not be touched");
                break;
            }
            std::this_thread::sleep_for(std::chrono::seconds(2));
        }
        const Load table = measure(game, seconds);
        const std::vector<unsigned long> tableScreen = screenPixels(name);
        const std::string shots = envOr("DDZ_BENCH_SHOTS", "");
        if (!shots.empty()) {
            savePicture(hallScreen, shots + "/window_hall.ppm");
            savePicture(roomScreen, shots + "/window_room.ppm");
            savePicture(tableScreen, shots + "/window_challenge_table.ppm");
        }
        if (hall.cpuPercent < 0 || table.cpuPercent < 0) {
            state.SkipWithError("the game ended early (see its log)");
            break;
        }
        // Each screen replaces most pixels of the one before.
        if (changed(hallScreen, roomScreen) < 0.3 || changed(roomScreen, tableScreen) < 0.3) {
            state.SkipWithError("the room or the Challenge table did not come after the clicks");
            break;
        }
        state.counters["hall_cpu_pct"] = hall.cpuPercent;
        state.counters["hall_rss_MB"] = hall.rssMB;
        state.counters["challenge_table_cpu_pct"] = table.cpuPercent;
        state.counters["challenge_table_rss_MB"] = table.rssMB;
    }
    int status = 0;
    const bool ended = game > 0 && waitpid(game, &status, WNOHANG) == game;
    if (ended) std::fprintf(stderr, "ddz ended early (status %d)\n", status);
    if (!ended) stop(game);
    stop(xvfb);
    if (services) services->stop();
    const bool all = std::getenv("DDZ_BENCH_LOG") || state.error_occurred();
    std::ifstream log(dir + "/ddz.log");
    for (std::string line; std::getline(log, line);)
        if (all || line.find("renderer") != std::string::npos)
            std::fprintf(stderr, "ddz: %s\n", line.c_str());
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
BENCHMARK(BM_DesktopWindowHallAndChallenge)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
