// A Python test peer as a child process: lines to its stdin, lines from its stdout, stopped with the test.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

class ScriptPeer {
public:
    // `script` is relative to the source tree and gets `args` after its name; the peer is not
    // running when pid() is not positive.
    explicit ScriptPeer(const std::string& script, const std::vector<std::string>& args = {}) {
        const char* python = std::getenv("DDZ_PYTHON");
        if (!python) python = "/usr/bin/python3";
        std::string path = sourceDir() + "/" + script;
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<char*> argv = {const_cast<char*>(python), const_cast<char*>(path.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, python, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        toPeer_ = in[1];
        fromPeer_ = out[0];
    }
    ~ScriptPeer() {
        if (toPeer_ >= 0) ::close(toPeer_);  // the peer ends when its stdin closes
        if (fromPeer_ >= 0) ::close(fromPeer_);
        if (pid_ <= 0) return;
        for (int i = 0; i < 200; ++i) {  // at most 2 s, then force it
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            struct timespec pause = {0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ScriptPeer(const ScriptPeer&) = delete;
    ScriptPeer& operator=(const ScriptPeer&) = delete;

    static std::string sourceDir() {
        const char* source = std::getenv("DDZ_SOURCE_DIR");
#ifdef DDZ_SOURCE_DIR_DEFAULT
        if (!source) source = DDZ_SOURCE_DIR_DEFAULT;
#endif
        return source ? source : ".";
    }

    pid_t pid() const {
        return pid_;
    }

    // Sends the signal and waits for the end: the exit status, or -1 when the peer did not end
    // by itself within the bound (it is killed then) or was not running.
    int stop(int signal, int timeoutMs = 5000) {
        if (pid_ <= 0) return -1;
        ::kill(pid_, signal);
        int status = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (::waitpid(pid_, &status, WNOHANG) != pid_) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                pid_ = -1;
                return -1;
            }
            struct timespec pause = {0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The peer's "PORT <n>" line, or 0 when it did not come within the bound.
    int readPort(int timeoutMs = 10000) {
        if (pid_ <= 0) return 0;
        std::string line = readLine(timeoutMs);
        if (line.compare(0, 5, "PORT ") != 0) return 0;
        return std::atoi(line.c_str() + 5);
    }
    bool writeLine(const std::string& text) {
        std::string line = text + "\n";
        return ::write(toPeer_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }
    // One line without its newline; whatever arrived when the bound passes.
    std::string readLine(int timeoutMs) {
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            struct pollfd p = {fromPeer_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char c;
            if (::read(fromPeer_, &c, 1) != 1) break;
            line.push_back(c);
        }
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }

private:
    pid_t pid_ = -1;
    int toPeer_ = -1;
    int fromPeer_ = -1;
};
