// A fresh temporary folder per test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

// Creates a uniquely named folder in the constructor and deletes its whole tree in the destructor,
// so each object owns one folder and cannot be copied.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = ::testing::TempDir() + "eng_services_XXXXXX";
        // mkdtemp fills in the X's within pattern itself; on failure path_ stays empty and nothing
        // is removed later.
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
