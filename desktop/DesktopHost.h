// The desktop game's host: the library's start path, window events mapped to the life cycle, the exit path.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "desktop/WindowShape.h"
#include "engine/render/RendererChoice.h"

namespace cfg {
class GameConfig;
}
namespace jside {
class DesktopJavaSide;
}
class ReachabilityJavaSide;

struct DesktopOptions {
    bool headless = false;  // the software renderer on a surface: tests and screenshots
    int width = 1280;
    int height = 720;
    std::string title = "斗地主";
    // Empty: the resource tree beside the executable ("res"), else the build's generated tree.
    std::string resourceRoot;
    // Without the check of the web service's address the network state is networkReachable (tests).
    bool probeWebService = true;
    bool networkReachable = true;
    // Empty: the user's data directory; else the folder for the settings, the accounts and the logs.
    std::string dataDir;
    // Which renderer draws the window: "auto", "accelerated" or "software"; empty: the settings file's
    // display.renderer, else auto.
    std::string renderer;

    // Drawn into memory, no web service asked or reachable, the data in dataDir: the game as the tests and
    // the benchmarks run it.
    static DesktopOptions offlineHeadless(const std::string& dataDir);
};

// The renderer a window gets: the option when given, else the settings file's display.renderer, else auto; a
// value none of them knows is logged and taken as auto.
eng::RendererChoice DesktopRendererChoice(const std::string& option, const cfg::GameConfig& config);

// Start order, as on a phone: the load hook, the Java side, the network client's scheduler, the window, then
// the renderer's start callback, which launches the application and runs the first scene.
class DesktopHost {
public:
    DesktopHost();
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    bool start(const DesktopOptions& options);
    // Focus loss and minimising send the application to the background, focus and restoring bring it back
    // (each once); closing the window takes the exit path; a window resized to another shape than the scene's
    // is given the size of its shape that KeptWindowSize answers; everything else is input for the director.
    void handleEvent(const SDL_Event& event);
    // One frame.
    void frame(float dt);
    // Polls events and steps at 60 frames per second until the director has ended; answers the exit code.
    int run();
    bool ended() const;
    bool inBackground() const { return background_; }

    // The close button's path: the Java side is told to exit, which ends the library through its native
    // exit entry at the next frame.
    void requestExit();

    jside::DesktopJavaSide* javaSide() const { return java_.get(); }
    ReachabilityJavaSide* network() const { return network_.get(); }
    static std::string defaultResourceRoot();

private:
    void toBackground();
    void toForeground();
    void keepShape(WindowSize asked);

    std::unique_ptr<jside::DesktopJavaSide> java_;
    std::unique_ptr<ReachabilityJavaSide> network_;
    bool started_ = false;
    bool background_ = false;
    WindowSize windowSize_;  // the size the window was last given or kept
    WindowSize corrected_;   // the size the window was last asked for and given another: 0 x 0 when none
};
