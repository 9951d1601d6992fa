// libFuzzer target: the device-id file; the ids a first run keeps read back the same in the next run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "sdk/javaside/DesktopJavaSide.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const char* const kNames[] = {"deviceId", "imei",  "imsi",       "simSerial", "systemId",
                              "mac",      "line1", "systemIdQK", "imeiQK"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = false;
    if (!quiet && !std::getenv("DDZ_FUZZ_LOG")) eng::setLogSink([](const std::string&) {});
    quiet = true;
    const std::string& dir = fuzz::scratchDir();
    const std::string path = fuzz::scratchFile("device_ids.txt");
    fuzz::check(fuzz::writeFile(path, data, size), "the id file is written");

    jside::DesktopJavaSide first(jside::DesktopSettings(), dir);
    std::string ids[sizeof(kNames) / sizeof(kNames[0])];
    for (size_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i) ids[i] = first.deviceValue(kNames[i]);
    fuzz::check(!ids[4].empty(), "the device has a system id");
    // enabled when the device-id reader keeps a system id it read: a "systemId=..." line of the
    // file must then come back as the system id, whatever else the file holds.

    jside::DesktopJavaSide second(jside::DesktopSettings(), dir);
    for (size_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i)
        fuzz::check(second.deviceValue(kNames[i]) == ids[i], "a kept id reads back the same");
    unlink(path.c_str());
    return 0;
}
