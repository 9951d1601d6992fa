// libFuzzer target: the device-id file; the ids a first run keeps read back the same in the next run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "sdk/javaside/DesktopJavaSide.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Order matters: the checks below take the system id by its place, index 4.
const char* const kNames[] = {"deviceId", "imei",  "imsi",       "simSerial", "systemId",
                              "mac",      "line1", "systemIdQK", "imeiQK"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = false;
    // The sink is set on the first input only; setting DDZ_FUZZ_LOG in the environment leaves the
    // log output on.
    if (!quiet && !std::getenv("DDZ_FUZZ_LOG")) eng::setLogSink([](const std::string&) {});
    quiet = true;
    // Must come before the write, so that nothing kept from the previous input feeds this one.
    fuzz::emptyScratch();
    const std::string& dir = fuzz::scratchDir();
    const std::string path = fuzz::scratchFile("device_ids.txt");
    fuzz::check(fuzz::writeFile(path, data, size), "the id file is written");

    jside::DesktopJavaSide first(jside::DesktopSettings(), dir);
    std::string ids[sizeof(kNames) / sizeof(kNames[0])];
    for (size_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i) ids[i] = first.deviceValue(kNames[i]);
    fuzz::check(!ids[4].empty(), "the device has a system id");
    // The remembered accounts are enciphered with the system id: one that was read is kept.
    std::string file(reinterpret_cast<const char*>(data), size), readId;
    int idLines = 0;
    // The bound is <= so that text after the last newline is read too: "a\n" gives "a" at 0 and an
    // empty line at 2, then at becomes 3 and the loop ends.
    for (size_t at = 0; at <= file.size();) {
        size_t end = file.find('\n', at);
        if (end == std::string::npos) end = file.size();
        std::string line = file.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The '=' keeps systemIdQK out, and a line under nine characters compares unequal, so
        // substr(9) stays in range.
        if (line.compare(0, 9, "systemId=") == 0) {
            ++idLines;
            readId = line.substr(9);
        }
        at = end + 1;
    }
    bool wellFormed =
        readId.size() == 16 && readId.find_first_not_of("0123456789abcdef") == std::string::npos;
    // With repeated lines or another form of id, only the non-empty check above applies.
    if (idLines == 1 && wellFormed) fuzz::check(ids[4] == readId, "a system id read is kept");

    // The first object is still alive, so ids saved only by its destructor would be missed here.
    jside::DesktopJavaSide second(jside::DesktopSettings(), dir);
    for (size_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i)
        fuzz::check(second.deviceValue(kNames[i]) == ids[i], "a kept id reads back the same");
    return 0;
}
