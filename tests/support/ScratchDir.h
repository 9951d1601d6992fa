// A fresh folder under the system's temporary directory, removed with everything in it afterwards.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace ddztest {

// Made in TEST_TMPDIR or TMPDIR when set, else the C library's P_tmpdir, under a name of its own, so that
// runs of two builds (or two checkouts) at once never share one. Hold one per test, or a static one where a
// whole program needs the same folder (the engine's settings store keeps the first path it read); it goes
// with the object. No GoogleTest in here: benchmarks that start the test peers use it too.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix = "ddz") {
        std::string pattern = base() + prefix + "_XXXXXX";
        if (char* made = ::mkdtemp(pattern.data())) {
            path_ = made;
        } else {
            // Nothing can run without its folder, and a relative path would write where it must not.
            std::fprintf(stderr, "cannot make a scratch folder %s\n", pattern.c_str());
            std::abort();
        }
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // No trailing slash.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    static std::string base() {
        for (const char* name : {"TEST_TMPDIR", "TMPDIR"}) {
            const char* dir = std::getenv(name);
            if (dir && *dir) return std::string(dir) + (dir[std::strlen(dir) - 1] == '/' ? "" : "/");
        }
        return std::string(P_tmpdir) + "/";  // the C library's own, /tmp
    }

    std::string path_;
};

}  // namespace ddztest
