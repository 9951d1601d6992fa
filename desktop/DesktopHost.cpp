// The desktop host: start path, event mapping and the 60 Hz loop.
#include "desktop/DesktopHost.h"

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "desktop/NetworkProbe.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/FontCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/AppEntry.h"
#include "game/config/GameConfig.h"
#include "game/platform/DesktopJavaSettings.h"
#include "game/platform/JniNatives.h"
#include "game/platform/JniUtils.h"
#include "game/platform/PatchResultInfo.h"
#include "game/session/WebService.h"
#include "sdk/javaside/DesktopJavaSide.h"

namespace {

// The desktop's patch answer reaches the game as the phone's does: "NOTIFY_PATCH_RESULT" on the next frame.
void postPatchResult(int result, const std::string& path) {
    eng::MainThreadQueue::shared().post([result, path] {
        PatchResultInfo* info = PatchResultInfo::create();
        info->result = result;
        std::strncpy(info->path, path.c_str(), sizeof(info->path) - 1);
        eng::NotificationCenter::getInstance().postNotification("NOTIFY_PATCH_RESULT", info);
    });
}

bool isDirectory(const std::string& path) {
    return !path.empty() && access(path.c_str(), R_OK | X_OK) == 0;
}

std::string executableDir() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = 0;
    std::string dir(path);
    const std::size_t slash = dir.rfind('/');
    return slash == std::string::npos ? "." : dir.substr(0, slash);
}

}  // namespace

eng::RendererChoice DesktopRendererChoice(const std::string& option, const cfg::GameConfig& config) {
    const std::string value = option.empty() ? config.get("display.renderer", "auto") : option;
    eng::RendererChoice choice = eng::RendererChoice::Auto;
    if (!eng::parseRendererChoice(value, &choice))
        eng::log("desktop: renderer \"%s\" is none of auto, accelerated, software; choosing automatically",
                 value.c_str());
    return choice;
}

DesktopOptions DesktopOptions::offlineHeadless(const std::string& dataDir) {
    DesktopOptions options;
    options.headless = true;
    options.probeWebService = false;
    options.networkReachable = false;
    options.dataDir = dataDir;
    return options;
}

DesktopHost::DesktopHost() = default;

DesktopHost::~DesktopHost() {
    if (started_) {
        // The scenes go with the director; then the caches and the HTTP worker, so the process ends clean.
        eng::Director::destroyInstance();
        eng::SpriteFrameCache::destroyInstance();
        eng::AutoreleasePool::current().drain();
        eng::HttpClient::destroyInstance();
    }
    if (JniUtils_getJavaCaller() == network_.get()) JniUtils_setJavaCaller(nullptr);
}

std::string DesktopHost::defaultResourceRoot() {
    const char* env = getenv("DDZ_RESOURCES");
    if (env && *env) return env;
    const std::string beside = executableDir() + "/res";
    if (isDirectory(beside)) return beside;
#ifdef DDZ_RESOURCE_DIR_DEFAULT
    return DDZ_RESOURCE_DIR_DEFAULT;
#else
    return beside;
#endif
}

bool DesktopHost::start(const DesktopOptions& options) {
    if (started_) return false;
    // Once per run: the table's shuffles draw from the process generator.
    srand48(static_cast<long>(time(nullptr)));

    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setResourceRoot(options.resourceRoot.empty() ? defaultResourceRoot() : options.resourceRoot);
    if (!options.dataDir.empty()) files.setWritablePath(options.dataDir);

    // The load hook: no Java VM on a desktop, so the bridge gets the desktop's own answers instead.
    JNI_OnLoad(nullptr, nullptr);
    const cfg::GameConfig& config = cfg::GameConfig::shared();
    java_ = std::make_unique<jside::DesktopJavaSide>(DesktopJavaSettings(config), files.getWritablePath());
    java_->setExitHandler([](int) { Java_com_tolvo_mobile_Common_nativeExitApp(nullptr, nullptr); });
    java_->setPatchHandler(postPatchResult);
    const bool reachable =
        options.probeWebService ? WebServiceReachable(web::address(), 1500) : options.networkReachable;
    if (!reachable) eng::log("desktop: the web service at the configured address does not answer");
    network_ = std::make_unique<ReachabilityJavaSide>(java_.get(), reachable);
    JniUtils_setJavaCaller(network_.get());

    eng::Director* director = eng::Director::getInstance();
    const bool view = options.headless
                          ? director->initHeadless(options.width, options.height)
                          : director->initWindow(options.title, options.width, options.height,
                                                 DesktopRendererChoice(options.renderer, config));
    if (!view) {
        eng::log("desktop: no %s could be opened", options.headless ? "frame" : "window");
        return false;
    }
    if (!options.headless && director->sdlWindow()) SDL_SetWindowResizable(director->sdlWindow(), SDL_TRUE);
    // A window keeps its last frame on the screen: a step that would draw the same pixels again only costs
    // the processor. Headless frames are read by tests and pictures, and stay drawn every step.
    if (!options.headless) director->setSkipUnchangedFrames(true);
    // The renderer's start callback: the application object, its launch (which installs the network
    // clients' scheduler) and the first scene.
    Java_com_tolvo_mobile_CommonRenderer_nativeInit(nullptr, nullptr, options.width, options.height);
    started_ = true;
    if (SDL_Window* window = director->sdlWindow()) {
        windowSize_ = {options.width, options.height};
        const eng::Size design = director->getDesignResolutionSize();
        SDL_SetWindowMinimumSize(
            window, kSmallestWindowWidth,
            static_cast<int>(kSmallestWindowWidth * design.height / design.width + 0.5f));
    }
    return AppEntry_application() != nullptr;
}

void DesktopHost::toBackground() {
    if (background_ || !AppEntry_application()) return;
    background_ = true;
    AppEntry_application()->applicationDidEnterBackground();
}

void DesktopHost::toForeground() {
    if (!background_ || !AppEntry_application()) return;
    background_ = false;
    AppEntry_application()->applicationWillEnterForeground();
}

void DesktopHost::requestExit() {
    JniUtils_exitTip(0);
}

void DesktopHost::keepShape(WindowSize asked) {
    eng::Director* director = eng::Director::getInstance();
    SDL_Window* window = director->sdlWindow();
    if (!window) return;
    if (asked == corrected_) {
        // The window manager answered the correction with the size it had corrected (a tiled or maximised
        // window): asking again would only make the two take turns, so the scene crops to this one.
        eng::log("desktop: the window manager keeps the window at %d x %d, another shape than the scene's",
                 asked.width, asked.height);
        corrected_ = WindowSize{};
        windowSize_ = asked;
        return;
    }
    // The room the screen has for the window's inside: its usable area less the window's frame.
    WindowSize bound;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable) == 0) {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
            top = left = bottom = right = 0;
        bound = {usable.w - left - right, usable.h - top - bottom};
    }
    const eng::Size design = director->getDesignResolutionSize();
    const WindowSize shape{static_cast<int>(design.width), static_cast<int>(design.height)};
    const WindowSize kept = KeptWindowSize(windowSize_, asked, shape, bound);
    windowSize_ = kept;
    corrected_ = kept == asked ? WindowSize{} : asked;
    if (kept != asked) SDL_SetWindowSize(window, kept.width, kept.height);
}

void DesktopHost::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        requestExit();
        return;
    }
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                requestExit();
                return;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                toBackground();
                return;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                toForeground();
                return;
            case SDL_WINDOWEVENT_RESIZED:
                keepShape({event.window.data1, event.window.data2});
                break;
            default:
                break;
        }
    }
    if (eng::Director::hasInstance()) eng::Director::getInstance()->handleEvent(event);
}

void DesktopHost::frame(float dt) {
    if (eng::Director::hasInstance()) eng::Director::getInstance()->step(dt);
}

bool DesktopHost::ended() const {
    return !eng::Director::hasInstance() || eng::Director::getInstance()->isEnded();
}

int DesktopHost::run() {
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(16667);
    auto next = clock::now();
    while (!ended()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handleEvent(event);
        frame(1.0f / 60);
        next += period;
        const auto now = clock::now();
        if (next > now)
            std::this_thread::sleep_for(next - now);
        else
            next = now;  // a long frame is not caught up with a burst of short ones
    }
    return 0;
}
