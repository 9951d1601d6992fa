// The engine's log: one line per call, to stderr by default or to a sink that tests install.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// printf-style, bounded like boundedFormat. Safe from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink; an empty one restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

// While it lives, what the process writes to its standard error goes nowhere, except the log's own lines
// bound for it, which are held and written when it ends. For a library call that prints errors of its own
// where the caller logs the one line that matters (the sound library without a sound card). Output of other
// threads to the standard error is lost meanwhile, so keep the call short. Nested ones act as the outermost.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
};

// Records every line logged while it lives (and still passes none to stderr); restores the
// previous sink when destroyed.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // How many recorded lines contain the text.
    int count(const std::string& text) const;
    bool contains(const std::string& text) const { return count(text) > 0; }

private:
    struct State;
    State* state_;
    LogSink previous_;
};

}  // namespace eng
