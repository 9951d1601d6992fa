// Property lists of the generated resources cut short, in a scratch folder searched before the
// generated ones: the pictures stay whole, the sheets and animation files named here no longer read.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/FileUtils.h"
#include "tests/support/ScratchDir.h"
#include "tests/ui/UiFixture.h"

namespace uitest {

class DamagedResources {
public:
    // Every .plist of the generated tree when `only` is empty, else the files it names.
    explicit DamagedResources(const std::vector<std::string>& only = {}) {
        namespace fs = std::filesystem;
        const fs::path plists = envOr("DDZ_BINARY_DIR", DDZ_BINARY_DIR_DEFAULT) + std::string("/res/plist");
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(plists, error)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".plist") continue;
            if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
            const fs::path copy = fs::path(scratch_.path()) / name;
            fs::copy_file(entry.path(), copy, error);
            // Half of it: the end of its frames and every closing element are gone.
            fs::resize_file(copy, fs::file_size(entry.path()) / 2, error);
            if (!error) damaged_.push_back(name);
        }
    }

    // Searched first; the fixture's own paths after it.
    void install() const {
        eng::FileUtils& files = eng::FileUtils::getInstance();
        std::vector<std::string> paths = files.getSearchPaths();
        paths.insert(paths.begin(), scratch_.path());
        files.setSearchPaths(paths);
    }

    const std::vector<std::string>& files() const { return damaged_; }

private:
    ddztest::ScratchDir scratch_{"ddz_damaged"};
    std::vector<std::string> damaged_;
};

}  // namespace uitest
