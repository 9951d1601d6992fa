// Tests of search-path resolution, whole-file reads and writes.
#include "engine/services/FileUtils.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/ScratchDir.h"

namespace {

// Checks how eng::FileUtils turns names into paths and how it reads, writes and removes whole
// files. Each test gets its own scratch directory as the resource root, filled through writeFile
// itself, so a failing write ends the setup before any lookup is judged. The name a.plist lies in
// two search directories with different contents, so the text read back tells which directory won.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.setResourceRoot(root.path());
        ASSERT_TRUE(files.writeFile(root.file("plist/a.plist"), std::string("in plist")));
        ASSERT_TRUE(files.writeFile(root.file("game/a.plist"), std::string("in game")));
        ASSERT_TRUE(files.writeFile(root.file("game/b.png"), std::string("b")));
        ASSERT_TRUE(files.writeFile(root.file("strings.xml"), std::string("root")));
        // The setup writes nothing under image, and strings.xml lies in none of the three, so
        // finding it takes the fallback to the root.
        files.setSearchPaths({"plist", "game", "image"});
    }
    ddztest::ScratchDir root;
    eng::FileUtils files;
};

TEST_F(FileUtilsTest, ResolvesThroughSearchPathsInOrderThenTheRoot) {
    EXPECT_EQ(files.fullPathForFilename("a.plist"), root.file("plist/a.plist"));
    EXPECT_EQ(files.fullPathForFilename("b.png"), root.file("game/b.png"));
    EXPECT_EQ(files.fullPathForFilename("strings.xml"), root.file("strings.xml"));
    EXPECT_EQ(files.getStringFromFile("a.plist"), "in plist");

    files.setSearchPaths({"game", "plist"});
    EXPECT_EQ(files.getStringFromFile("a.plist"), "in game");
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{"game", "plist"}));
}

TEST_F(FileUtilsTest, MissingAndUnsafeNamesResolveToNothing) {
    // "game" exists but is a directory, so existing is not enough to resolve; the two names with
    // ".." climb out of the root.
    for (const char* name : {"missing.png", "", "game", "../x", "game/../../etc/passwd", "/no/such/file"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files.fullPathForFilename(name), "");
        EXPECT_FALSE(files.isFileExist(name));
        EXPECT_TRUE(files.getFileData(name).empty());
    }
}

TEST_F(FileUtilsTest, AbsolutePathsAndAbsoluteSearchPathsPassThrough) {
    EXPECT_EQ(files.fullPathForFilename(root.file("game/b.png")), root.file("game/b.png"));
    ddztest::ScratchDir other;
    ASSERT_TRUE(files.writeFile(other.file("c.txt"), std::string("c")));
    // The added directory lies outside the resource root.
    files.addSearchPath(other.path());
    EXPECT_EQ(files.fullPathForFilename("c.txt"), other.file("c.txt"));
}

TEST_F(FileUtilsTest, WritesAnyBytesReplacesWholeFilesAndRemoves) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<unsigned char>(i));
    std::string path = root.file("deep/er/bin.dat");
    ASSERT_TRUE(files.writeFile(path, bytes));
    EXPECT_EQ(files.getFileData(path), bytes);
    // Five bytes over 256: a write that did not truncate would leave 251 old bytes behind the new
    // ones.
    ASSERT_TRUE(files.writeFile(path, std::string("short")));
    EXPECT_EQ(files.getStringFromFile(path), "short");

    EXPECT_TRUE(files.removeFile(path));
    EXPECT_FALSE(files.isFileExist(path));
    // Removing a file that is already gone counts as success.
    EXPECT_TRUE(files.removeFile(path));
    // b.png is a regular file, so no directory of that name can be made to hold the new file.
    EXPECT_FALSE(files.writeFile(root.file("game/b.png/under-a-file"), std::string("x")));
}

TEST_F(FileUtilsTest, WritablePathIsSettableEndsWithSlashAndIsCreated) {
    files.setWritablePath(root.file("w/x"));
    EXPECT_EQ(files.getWritablePath(), root.file("w/x/"));
    EXPECT_TRUE(files.createDirectory(root.file("w/x")));
    EXPECT_TRUE(files.writeFile(files.getWritablePath() + "f", std::string("1")));
}

}  // namespace
