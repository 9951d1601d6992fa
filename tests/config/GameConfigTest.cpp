// Reading the deployment settings: comments, trimming, malformed lines, integer fallbacks.
#include "game/config/GameConfig.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/NoService.h"
#include "tests/support/ScratchDir.h"

// Feeds small texts and a scratch file to separate config objects, then checks the shared instance
// and the environment that test programs run in. Text and file loading fill the same kind of key
// table, and a getter takes a fallback for keys that are absent or unusable. The environment tests
// compare the shared settings with the shipped file and try a real socket.
TEST(GameConfig, ReadsKeyValueLines) {
    cfg::GameConfig c;
    c.loadText("# comment\n a = 1 \nname=hello world\r\nbroken line\n= no key\nempty =\n");
    EXPECT_EQ(c.get("a"), "1");
    EXPECT_EQ(c.get("name"), "hello world");
    EXPECT_TRUE(c.has("empty"));
    // A key with nothing after the equals sign is present with an empty value, so the fallback is
    // not used.
    EXPECT_EQ(c.get("empty", "x"), "");
    EXPECT_FALSE(c.has("broken line"));
    EXPECT_EQ(c.get("missing", "fallback"), "fallback");
}

TEST(GameConfig, IntegersFallBackOnBadText) {
    cfg::GameConfig c;
    c.loadText("n = 42\nbad = 4x\nhuge = 99999999999\n");
    EXPECT_EQ(c.getInt("n", -1), 42);
    // The whole text must be a number: 4x is not read as 4, and 99999999999 exceeds the 2147483647
    // a 32-bit int can hold.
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
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // loadFile reads it.
    std::ofstream(path) << "k = w\n";
    EXPECT_TRUE(c.loadFile(path));
    EXPECT_EQ(c.get("k"), "w");
    EXPECT_EQ(c.source(), path);
}

TEST(GameConfig, SharedFindsTheRepositorySettings) {
    EXPECT_FALSE(cfg::GameConfig::shared().source().empty());
    EXPECT_TRUE(cfg::GameConfig::shared().has("web.service"));
}

// Every test program reads the shipped settings but for the web service, which points where nothing answers:
// a test that starts no service of its own never reaches the one a local try runs on the shipped address.
TEST(TestEnvironment, TheWebServiceIsWhereNothingAnswers) {
    cfg::GameConfig shipped;
    ASSERT_TRUE(shipped.loadFile(std::string(DDZ_SOURCE_DIR_DEFAULT) + "/assets/game.conf"));
    const cfg::GameConfig& shared = cfg::GameConfig::shared();
    EXPECT_NE(shared.get("web.service"), shipped.get("web.service"));
    EXPECT_EQ(shared.get("web.service"), ddztest::kNoServiceUrl);
    for (const char* key : {"tcp.cipher_key", "app.version.name", "app.client.channel", "about.disclaimer"})
        EXPECT_EQ(shared.get(key), shipped.get(key)) << key;

    // Refused at once, so a request there fails as a missing service does.
    const std::string hostPort = ddztest::kNoServiceHostPort;
    const std::string::size_type colon = hostPort.rfind(':');
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(std::stoi(hostPort.substr(colon + 1))));
    ASSERT_EQ(inet_pton(AF_INET, hostPort.substr(0, colon).c_str(), &at.sin_addr), 1);
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    const int linked = connect(fd, reinterpret_cast<const sockaddr*>(&at), sizeof(at));
    // Kept before close, which may overwrite errno.
    const int error = errno;
    close(fd);
    EXPECT_EQ(linked, -1);
    // Refusal is an immediate answer; a silent address would hold a request until it times out.
    EXPECT_EQ(error, ECONNREFUSED);
}

TEST(TestEnvironment, NamesTheTreesAndTheInterpreter) {
    const char* python = std::getenv("DDZ_PYTHON");
    ASSERT_NE(python, nullptr);
    EXPECT_EQ(std::string(python), "/usr/bin/python3");
    for (const char* dir : {DDZ_SOURCE_DIR_DEFAULT, DDZ_BINARY_DIR_DEFAULT}) {
        // CMake joins lists with semicolons, so one here would mean several paths in one string.
        EXPECT_EQ(std::string(dir).find(';'), std::string::npos) << dir;
        // Absolute, so the trees are found from any working directory.
        EXPECT_EQ(dir[0], '/') << dir;
    }
}
