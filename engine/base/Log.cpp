// The engine log and its replaceable sink.
#include "engine/base/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "engine/base/Format.h"

namespace eng {

namespace {
// Sends each line to the installed sink, else to the held list while standard error is silenced,
// else straight to stderr. One mutex guards the sink, the quiet state and the writing. LogCapture
// swaps its own sink in and later puts the previous one back, so captures must end in the reverse
// order of their creation.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

// The quiet standard error (under sinkMutex): how many QuietStderr live, the descriptor it stood for before
// (-1 when it could not be kept, and nothing was silenced), and the log lines held for it.
struct Quiet {
    int depth = 0;
    int saved = -1;
    std::vector<std::string> held;
};
Quiet& quiet() {
    static Quiet q;
    return q;
}
}  // namespace

void logLine(const std::string& line) {
    // The sink runs with this mutex held, so it must not log or change the sink itself: the mutex
    // is not recursive.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink())
        currentSink()(line);
    else if (quiet().saved >= 0)
        quiet().held.push_back(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

QuietStderr::QuietStderr() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    Quiet& q = quiet();
    if (q.depth++ > 0) return;
    // Text already buffered must reach the real standard error before the descriptor is
    // redirected.
    std::fflush(stderr);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    q.saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (q.saved >= 0 && ::dup2(nowhere, STDERR_FILENO) < 0) {
        ::close(q.saved);
        // With -1, logLine keeps writing directly and the destructor has nothing to restore.
        q.saved = -1;
    }
    ::close(nowhere);
}

QuietStderr::~QuietStderr() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    Quiet& q = quiet();
    if (--q.depth > 0 || q.saved < 0) return;
    // Flushed while the descriptor still leads to /dev/null, or silenced text left in the buffer
    // would appear after the restore.
    std::fflush(stderr);
    ::dup2(q.saved, STDERR_FILENO);
    ::close(q.saved);
    q.saved = -1;
    // Written directly, as logLine would lock the mutex already held here.
    for (const std::string& line : q.held) std::fprintf(stderr, "%s\n", line.c_str());
    q.held.clear();
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = boundedVFormat(format, args);
    va_end(args);
    logLine(line);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture() : state_(new State) {
    State* state = state_;
    previous_ = setLogSink([state](const std::string& line) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // The sink goes before the state it writes to. setLogSink waits for a line being logged, so
    // none is still using state_ when it is deleted.
    setLogSink(previous_);
    delete state_;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->lines;
}

int LogCapture::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    int n = 0;
    for (const std::string& line : state_->lines)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace eng
