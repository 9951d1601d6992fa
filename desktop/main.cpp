// The desktop game: opens the window and runs the library until the player leaves.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "desktop/DesktopHost.h"
#include "engine/director/Director.h"
#include "engine/render/RendererChoice.h"

namespace {

// Turns the command line into host options, starts the host and picks one of two loops. Without a
// frame count the host runs its own loop and its exit code is returned. With one, the loop here
// polls events and steps the frames itself, after which the node tree and the screenshot are
// written. The exit code is 2 for bad arguments and 1 when the start or the screenshot fails.
void usage() {
    std::fprintf(stderr,
                 "usage: ddz [--headless] [--frames N] [--screenshot FILE.png] [--size WxH] [--tree]\n"
                 "           [--renderer auto|accelerated|software]\n"
                 "  --headless    draw into memory instead of a window\n"
                 "  --frames N    stop after N frames (with --screenshot: save the last one;\n"
                 "                with --tree: print the node tree)\n"
                 "  --renderer    what draws the window: the graphics card (accelerated), the processor\n"
                 "                (software), or auto: software where OpenGL has no graphics card\n"
                 "                (default: display.renderer of the settings file, else auto)\n");
}

}  // namespace

int main(int argc, char** argv) {
    DesktopOptions options;
    long frames = -1;
    std::string screenshot;
    bool tree = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (arg == "--tree") {
            tree = true;
        } else if (arg == "--renderer" && i + 1 < argc) {
            // Parsed only to reject an unknown name here; the host gets the text itself.
            eng::RendererChoice choice;
            options.renderer = argv[++i];
            if (!eng::parseRendererChoice(options.renderer, &choice)) {
                usage();
                return 2;
            }
        } else if (arg == "--size" && i + 1 < argc) {
            int w = 0, h = 0;
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 320 || h < 200 || w > 8192 || h > 8192) {
                usage();
                return 2;
            }
            options.width = w;
            options.height = h;
        } else {
            usage();
            return 2;
        }
    }
    DesktopHost host;
    if (!host.start(options)) return 1;
    // This path returns at once, so --tree and --screenshot take effect only together with
    // --frames.
    if (frames < 0) return host.run();
    for (long f = 0; f < frames && !host.ended(); ++f) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) host.handleEvent(event);
        // The step is fixed and not measured, so N frames advance the game by N/60 seconds however
        // long they take to draw.
        host.frame(1.0f / 60);
    }
    if (tree) std::fputs(eng::Director::getInstance()->dumpTree().c_str(), stdout);
    if (!screenshot.empty() && !eng::Director::getInstance()->saveFramePNG(screenshot)) {
        std::fprintf(stderr, "ddz: could not save %s\n", screenshot.c_str());
        return 1;
    }
    return 0;
}
