// Starts the local test web server (tests/peers/http_test_server.py) and stops it with the test.
#pragma once

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

class HttpPeer {
public:
    // The port is 0 when the server did not come up within a few seconds.
    HttpPeer() {
        const char* python = std::getenv("DDZ_PYTHON");
        const char* source = std::getenv("DDZ_SOURCE_DIR");
        if (!python) python = "/usr/bin/python3";
#ifdef DDZ_TEST_SOURCE_DIR
        if (!source) source = DDZ_TEST_SOURCE_DIR;
#endif
        if (!source) return;
        std::string script = std::string(source) + "/tests/peers/http_test_server.py";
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
        char* argv[] = {const_cast<char*>(python), const_cast<char*>(script.c_str()), nullptr};
        if (posix_spawn(&pid_, python, &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        if (pid_ > 0) port_ = readPort(out[0]);
        ::close(out[0]);
    }
    ~HttpPeer() {
        if (stdin_ >= 0) ::close(stdin_);  // the server ends when its stdin closes
        if (pid_ <= 0) return;
        for (int i = 0; i < 200; ++i) {  // at most 2 s, then force it
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            struct timespec pause = {0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    int port() const {
        return port_;
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    static int readPort(int fd) {
        std::string line;
        for (int waited = 0; waited < 100 && line.find('\n') == std::string::npos; ++waited) {
            struct pollfd p = {fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buffer[64];
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        if (line.compare(0, 5, "PORT ") != 0) return 0;
        return std::atoi(line.c_str() + 5);
    }

    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};
