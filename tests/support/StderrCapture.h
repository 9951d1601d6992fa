// What the process writes to its standard error (the descriptor, so C libraries' prints too) while a test
// runs.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/ScratchDir.h"

namespace ddztest {

// From construction to text(): the standard error goes to a file of its own, and back when text() or the
// destructor runs. No GoogleTest in here (its own failure output must reach the terminal after text()).
class StderrCapture {
public:
    StderrCapture() : dir_("ddz_stderr") {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int file = ::open(dir_.file("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (saved_ >= 0 && file >= 0) ::dup2(file, STDERR_FILENO);
        if (file >= 0) ::close(file);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture and answers what was written.
    std::string text() {
        restore();
        std::ifstream in(dir_.file("stderr"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    ScratchDir dir_;
    int saved_ = -1;
};

}  // namespace ddztest
