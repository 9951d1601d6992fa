// The main of every test program: GoogleTest, with the engine's default writable folder in a scratch folder
// of the program's own, so that a test that never names one writes nothing into the user's game data, and
// with the game's settings pointing the web service where nothing answers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/NoService.h"
#include "tests/support/ScratchDir.h"

namespace {

// The repository's settings with "web.service" replaced: a test that starts no web service of its own
// must never reach one a developer runs on the shipped address (scripts/services), whose accounts and logs
// it would change and whose answers would decide its result. The other settings (the cipher key, the
// texts) stay those the game ships with.
std::string testSettings() {
    const char* env = std::getenv("DDZ_SOURCE_DIR");
    const std::string source = std::string(env && *env ? env : DDZ_SOURCE_DIR_DEFAULT) + "/assets/game.conf";
    std::ifstream in(source, std::ios::binary);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        const std::string::size_type key = line.find_first_not_of(" \t");
        if (key != std::string::npos && line.compare(key, 11, "web.service") == 0 &&
            line.find_first_not_of(" \t", key + 11) == line.find('=', key))
            continue;
        out << line << '\n';
    }
    out << "web.service = " << ddztest::kNoServiceUrl << '\n';
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    // The engine's default folder is $XDG_DATA_HOME/ddz; fixtures that set a folder of their own still do.
    const ddztest::ScratchDir data("ddz_data");
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    // Read on the settings' first use; a test that runs services of its own names them itself (its own
    // DDZ_CONFIG or GameConfig::set), as before.
    const ddztest::ScratchDir config("ddz_config");
    const std::string settings = config.file("game.conf");
    std::ofstream(settings, std::ios::binary) << testSettings();
    setenv("DDZ_CONFIG", settings.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
