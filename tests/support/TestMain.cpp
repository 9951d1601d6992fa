// The main of every test program: GoogleTest, with the engine's default writable folder in a scratch folder
// of the program's own, so that a test that never names one writes nothing into the user's game data.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "tests/support/ScratchDir.h"

int main(int argc, char** argv) {
    // The engine's default folder is $XDG_DATA_HOME/ddz; fixtures that set a folder of their own still do.
    const ddztest::ScratchDir data("ddz_data");
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
