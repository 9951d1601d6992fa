// The scratch folder: made under the temporary directory the environment names, one per object, gone
// with everything in it when the object goes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ScratchDir.h"

namespace {

// Sets an environment variable for one scope and puts the old value back.
class EnvFor {
public:
    EnvFor(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~EnvFor() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(ScratchDir, LivesUnderTmpdirAndGoesWithItsFilesAndFolders) {
    const ddztest::ScratchDir outer("outer");
    EnvFor unsetTest("TEST_TMPDIR", "");
    EnvFor tmpdir("TMPDIR", outer.path());  // no trailing slash: one is added
    std::string path;
    {
        const ddztest::ScratchDir dir("inner");
        path = dir.path();
        EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(outer.path()));
        EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("inner_", 0), 0u) << path;
        EXPECT_TRUE(std::filesystem::is_directory(path));
        EXPECT_EQ(dir.file("a.txt"), path + "/a.txt");
        std::filesystem::create_directories(dir.file("sub/deeper"));
        std::ofstream(dir.file("sub/deeper/b.txt")) << "b";
        std::ofstream(dir.file("a.txt")) << "a";
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(outer.path()));
}

TEST(ScratchDir, TwoAtOnceNeverShareAFolder) {
    const ddztest::ScratchDir a("same"), b("same");
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(std::filesystem::is_directory(a.path()));
    EXPECT_TRUE(std::filesystem::is_directory(b.path()));
}

TEST(ScratchDir, TestTmpdirComesBeforeTmpdir) {
    const ddztest::ScratchDir first("first"), second("second");
    EnvFor test("TEST_TMPDIR", first.path() + "/");
    EnvFor tmpdir("TMPDIR", second.path());
    const ddztest::ScratchDir dir;
    EXPECT_EQ(std::filesystem::path(dir.path()).parent_path(), std::filesystem::path(first.path()));
}

}  // namespace
