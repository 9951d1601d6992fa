// Reading the deployment settings: comments, trimming, malformed lines, integer fallbacks.
#include "game/config/GameConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/ScratchDir.h"

TEST(GameConfig, ReadsKeyValueLines) {
    cfg::GameConfig c;
    c.loadText("# comment\n a = 1 \nname=hello world\r\nbroken line\n= no key\nempty =\n");
    EXPECT_EQ(c.get("a"), "1");
    EXPECT_EQ(c.get("name"), "hello world");
    EXPECT_TRUE(c.has("empty"));
    EXPECT_EQ(c.get("empty", "x"), "");
    EXPECT_FALSE(c.has("broken line"));
    EXPECT_EQ(c.get("missing", "fallback"), "fallback");
}

TEST(GameConfig, IntegersFallBackOnBadText) {
    cfg::GameConfig c;
    c.loadText("n = 42\nbad = 4x\nhuge = 99999999999\n");
    EXPECT_EQ(c.getInt("n", -1), 42);
    EXPECT_EQ(c.getInt("bad", -1), -1);
    EXPECT_EQ(c.getInt("huge", -1), -1);
    EXPECT_EQ(c.getInt("missing", 7), 7);
}

TEST(GameConfig, MissingFileChangesNothing) {
    cfg::GameConfig c;
    c.set("k", "v");
    EXPECT_FALSE(c.loadFile("/nonexistent/dir/game.conf"));
    EXPECT_EQ(c.get("k"), "v");

    const ddztest::ScratchDir dir("ddz_config");
    const std::string path = dir.file("game.conf");
    std::ofstream(path) << "k = w\n";
    EXPECT_TRUE(c.loadFile(path));
    EXPECT_EQ(c.get("k"), "w");
    EXPECT_EQ(c.source(), path);
}

TEST(GameConfig, SharedFindsTheRepositorySettings) {
    EXPECT_FALSE(cfg::GameConfig::shared().source().empty());
    EXPECT_TRUE(cfg::GameConfig::shared().has("web.service"));
}

TEST(TestEnvironment, NamesTheTreesAndTheInterpreter) {
    const char* python = std::getenv("DDZ_PYTHON");
    ASSERT_NE(python, nullptr);
    EXPECT_EQ(std::string(python), "/usr/bin/python3");
    for (const char* dir : {DDZ_SOURCE_DIR_DEFAULT, DDZ_BINARY_DIR_DEFAULT}) {
        EXPECT_EQ(std::string(dir).find(';'), std::string::npos) << dir;
        EXPECT_EQ(dir[0], '/') << dir;
    }
}
