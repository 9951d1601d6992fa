// Runs a Python test game server as a child process and talks to it over its stdin and stdout.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ScratchDir.h"

namespace nettest {

// A temporary settings file with the given cipher key and any further settings lines, removed with
// the object.
class KeyConfig {
public:
    explicit KeyConfig(const std::string& keyHex, const std::string& moreLines = "")
        : path_(dir_.file("settings.conf")) {
        std::ofstream(path_) << "tcp.cipher_key = " << keyHex << "\n" << moreLines;
    }
    const std::string& path() const { return path_; }

private:
    const ddztest::ScratchDir dir_{"ddz_net_key"};
    const std::string path_;
};

class PeerProcess {
public:
    // Starts the game server game_peer.py; port() is 0 when it did not come up.
    explicit PeerProcess(const std::string& configPath, bool echo = false)
        : PeerProcess("game_peer.py", configPath,
                      echo ? std::vector<std::string>{"--echo"} : std::vector<std::string>{}) {}

    // Starts the peer `script` of tests/peers with "--config configPath" and `args`.
    PeerProcess(const std::string& script, const std::string& configPath,
                const std::vector<std::string>& args) {
        const char* py = std::getenv("DDZ_PYTHON");
        const char* src = std::getenv("DDZ_SOURCE_DIR");
        std::string python = py ? py : "/usr/bin/python3";
        // Else the source tree compiled into every test and benchmark program.
#ifdef DDZ_SOURCE_DIR_DEFAULT
        if (!src) src = DDZ_SOURCE_DIR_DEFAULT;
#endif
        std::string path = std::string(src ? src : ".") + "/tests/peers/" + script;
        // Close-on-exec: a peer started later must not hold this one's stdin open.
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        std::vector<const char*> argv = {python.c_str(), path.c_str(), "--config", configPath.c_str()};
        for (const std::string& a : args) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            execv(python.c_str(), const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toPeer_ = in[1];
        fromPeer_ = out[0];
        std::string line = readLine(10000);
        if (line.rfind("PORT ", 0) == 0) port_ = std::atoi(line.c_str() + 5);
    }

    ~PeerProcess() {
        if (toPeer_ >= 0) close(toPeer_);
        if (pid_ > 0) {
            // Closing stdin ends the peer; a stuck one is stopped after a bound.
            for (int i = 0; i < 200; ++i) {
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = -1;
                    break;
                }
                usleep(10000);
            }
            if (pid_ > 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        if (fromPeer_ >= 0) close(fromPeer_);
    }

    int port() const {
        return port_;
    }
    std::string portText() const {
        return std::to_string(port_);
    }

    // Sends one command and returns the peer's one-line answer ("" after the bound).
    std::string command(const std::string& line, int timeoutMs = 10000) {
        std::string text = line + "\n";
        if (write(toPeer_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return "";
        return readLine(timeoutMs);
    }

    std::string readLine(int timeoutMs) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            std::string::size_type nl = buffered_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffered_.substr(0, nl);
                buffered_.erase(0, nl + 1);
                return line;
            }
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            deadline - std::chrono::steady_clock::now())
                                            .count());
            if (left <= 0) return "";
            pollfd p = {fromPeer_, POLLIN, 0};
            if (poll(&p, 1, left) <= 0) continue;
            char chunk[4096];
            ssize_t n = read(fromPeer_, chunk, sizeof(chunk));
            if (n <= 0) return "";
            buffered_.append(chunk, static_cast<size_t>(n));
        }
    }

private:
    pid_t pid_ = -1;
    int toPeer_ = -1;
    int fromPeer_ = -1;
    int port_ = 0;
    std::string buffered_;
};

inline std::string toHex(const void* data, size_t n) {
    static const char d[] = "0123456789abcdef";
    std::string s;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

inline std::vector<unsigned char> fromHex(const std::string& h) {
    std::vector<unsigned char> out;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return out;
}

}  // namespace nettest
