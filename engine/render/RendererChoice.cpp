// Asking OpenGL for its renderer in a child process, so that nothing of it stays, and reading the answer.
#include "engine/render/RendererChoice.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>

namespace eng {

namespace {
// OpenGL's answer is a line of text; a driver gets this long to give it.
constexpr std::size_t kMaxAnswer = 1024;
constexpr int kSecondsToAnswer = 10;
}  // namespace

bool parseRendererChoice(const std::string& text, RendererChoice* choice) {
    for (RendererChoice c : {RendererChoice::Auto, RendererChoice::Accelerated, RendererChoice::Software})
        if (text == rendererChoiceName(c)) {
            *choice = c;
            return true;
        }
    return false;
}

const char* rendererChoiceName(RendererChoice choice) {
    switch (choice) {
        case RendererChoice::Accelerated:
            return "accelerated";
        case RendererChoice::Software:
            return "software";
        case RendererChoice::Auto:
            break;
    }
    return "auto";
}

namespace {

// The question itself, in this process.
std::string askOpenGL() {
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return "";
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
        using GetString = const unsigned char* (*)(unsigned int);
        const unsigned int kRenderer = 0x1F01;  // GL_RENDERER
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* text = getString ? getString(kRenderer) : nullptr;
        if (text) name = reinterpret_cast<const char*>(text);
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    return name;
}

}  // namespace

std::string probeOpenGLRenderer() {
    // With SDL's video up, a child would share this process's display connection: ask here.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return askOpenGL();
    int fds[2];
    if (pipe(fds) != 0) return "";
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return "";
    }
    if (child == 0) {
        close(fds[0]);
        std::string name;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) name = askOpenGL();
        const char* at = name.data();
        for (std::size_t left = std::min<std::size_t>(name.size(), kMaxAnswer); left > 0;) {
            const ssize_t n = write(fds[1], at, left);
            if (n <= 0) break;
            at += n;
            left -= static_cast<std::size_t>(n);
        }
        // Nothing of this copy of the process is to run down: no destructors, no exit handlers.
        _exit(0);
    }
    close(fds[1]);
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSecondsToAnswer);
    bool finished = false;
    while (!finished) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&p, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buf[512];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0 && answer.size() < kMaxAnswer)
            answer.append(buf, static_cast<std::size_t>(n));
        else if (n <= 0)
            finished = true;
    }
    close(fds[0]);
    // A driver that hangs gets no more time than this; its answer is then "none".
    if (!finished) {
        kill(child, SIGKILL);
        answer.clear();
    }
    waitpid(child, nullptr, 0);
    answer.resize(std::min(answer.size(), kMaxAnswer));
    // It goes into the log: no control bytes.
    for (char& c : answer)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return answer;
}

bool drawsOnProcessor(const std::string& glRenderer) {
    std::string lower = glRenderer;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find_first_not_of(" \t") == std::string::npos) return true;
    // Mesa's rasterisers and its old name for them, and the one Windows lends a Linux guest that has no
    // graphics card ("D3D12 (Microsoft Basic Render Driver)").
    for (const char* software :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "basic render driver"})
        if (lower.find(software) != std::string::npos) return true;
    return false;
}

}  // namespace eng
